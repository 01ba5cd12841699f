/*
 * Writes down a live run as it happens, with frame_ as the one clock that stamps the records. Open
 * writes the header before anything else can be recorded, Wrap and Attach install callbacks that
 * write as events occur, and AfterFrame adds checks and game lines before it advances frame_.
 * Finish closes the record and detaches the callbacks.
 */
#include "app/ReplayRecorder.h"

#include "app/RecordingStore.h"
#include "platform/sdl/SdlApp.h"

namespace Ostrelle::Tarvix {

using Platform::AppEvent;

std::unique_ptr<ReplayRecorder> ReplayRecorder::Open(const std::string& path, const ReplayHeader& header,
                                                     std::string* error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<ReplayRecorder> r(new ReplayRecorder(header.game));
    if (!r->writer_.Open(path, error)) return nullptr;
    r->writer_.Header(header);
    return r;
}

// The observers capture this and must not outlive it. Without a Finish before, the scene and the
// app must still exist here, and no end record is written.
ReplayRecorder::~ReplayRecorder() {
    if (scene_) scene_->input.SetObserver(nullptr);
    if (app_) app_->SetEventObserver(nullptr);
}

std::shared_ptr<Common::IKeyValueStore> ReplayRecorder::Wrap(std::shared_ptr<Common::IKeyValueStore> store) {
    // The callback captures this, so the recorder must outlive the use of the returned store.
    return std::make_shared<RecordingStore>(std::move(store), [this](ReplayStoreRead r) {
        r.frame = frame_;
        writer_.StoreRead(r);
    });
}

void ReplayRecorder::Attach(Common::Scene& scene, Platform::SdlApp& app) {
    scene_ = &scene;
    app_ = &app;
    scene.input.SetObserver([this](const Common::PointerEvent& e) {
        ReplayInput in;
        in.frame = frame_;
        in.at = e.pos;
        in.kind = e.kind == Common::PointerEvent::Kind::Down   ? ReplayInput::Kind::Down
                  : e.kind == Common::PointerEvent::Kind::Move ? ReplayInput::Kind::Move
                                                               : ReplayInput::Kind::Up;
        writer_.Input(in);
    });
    app.SetEventObserver([this](const AppEvent& e) {
        ReplayInput in;
        // An event that arrives after frame 4's AfterFrame gets frame 5, the frame before which a
        // playback hands it over.
        in.frame = frame_;
        switch (e.kind) {
            case AppEvent::Kind::Back:
                in.kind = ReplayInput::Kind::Back;
                break;
            case AppEvent::Kind::Pause:
                in.kind = ReplayInput::Kind::Pause;
                break;
            case AppEvent::Kind::Resume:
                in.kind = ReplayInput::Kind::Resume;
                break;
            case AppEvent::Kind::Resize:
                in.kind = ReplayInput::Kind::Resize;
                in.width = e.width;
                in.height = e.height;
                break;
        }
        writer_.Input(in);
    });
}

void ReplayRecorder::AfterFrame() {
    const ReplayCheck check = GameStateCheck::Take(frame_);
    // If the turn changes in frame 47, checks fall on frames 30, 47 and 60. Frame 0 is checked
    // too, as 0 % 30 is 0.
    if (frame_ % kCheckEvery == 0 || check.turn != lastTurn_) {
        writer_.Check(check);
        checked_ = frame_ + 1;
    }
    lastTurn_ = check.turn;
    if (auto line = watch_.Poll()) writer_.Line({frame_, *line});
    ++frame_;
}

void ReplayRecorder::Finish() {
    if (finished_) return;
    finished_ = true;
    // After frames 0 to 64 with the last check at 60, frame_ is 65 and checked_ is 61, so frame 64
    // is checked now. The game state must still be as that frame left it.
    if (frame_ > 0 && checked_ != frame_) writer_.Check(GameStateCheck::Take(frame_ - 1));
    writer_.End(frame_);
    if (scene_) scene_->input.SetObserver(nullptr);
    if (app_) app_->SetEventObserver(nullptr);
    // Cleared so that the destructor leaves the scene and the app alone; they may be gone by then.
    scene_ = nullptr;
    app_ = nullptr;
}

}  // namespace Ostrelle::Tarvix
