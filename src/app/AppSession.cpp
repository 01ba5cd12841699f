#include "app/AppSession.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>

#include "app/AppServices.h"
#include "app/GameScene.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/SceneJson.h"
#include "common/Log.h"
#include "common/Random.h"
#include "common/Services.h"
#include "common/Time.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlLinkOpener.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlUiPainter.h"
#include "screens/FastForward.h"
#include "screens/QuitDialog.h"
#include "screens/TransManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
// Read while the program's statics are made, before main: only the exec and the loading of the shared
// libraries come before it.
const auto kProgramStart = std::chrono::steady_clock::now();
bool firstFrameShown = false;
}  // namespace

AppSession::AppSession(Platform::SdlApp& app, const AppOptions& options, AppHooks& hooks, bool last)
    : app_(app),
      o_(options),
      hooks_(hooks),
      headless_(app.Headless()),
      last_(last),
      wantShot_(last && !options.screenshot.empty()),
      pacer_(options.fixedStep) {}

AppSession::~AppSession() {
    if (!ended_ && scene_) End();
}

std::unique_ptr<AppSession> AppSession::Start(Platform::SdlApp& app, const AppOptions& o, AppHooks& hooks,
                                              std::shared_ptr<IKeyValueStore> store,
                                              const std::string& dataDir, std::uint64_t seed, bool last,
                                              SessionResult& failed) {
    std::unique_ptr<AppSession> s(new AppSession(app, o, hooks, last));
    Random::Seed(seed);
    Log::Info("seed {}", seed);

    const std::string recordPath =
        !o.recordDir.empty()
            ? (std::filesystem::path(o.recordDir) / fmt::format("game-{}.jsonl", o.firstGame)).string()
            : o.recordFile;
    if (!recordPath.empty()) {
        ReplayHeader header;
        header.program = "tarvix " TARVIX_VERSION;
        header.seed = seed;
        header.width = app.Width();
        header.height = app.Height();
        header.game = o.firstGame;
        header.settings = o.settingsText;
        std::string error;
        s->recorder_ = ReplayRecorder::Open(recordPath, header, &error);
        if (!s->recorder_) {
            std::cerr << "tarvix: " << error << "\n";
            failed = SessionResult{};
            failed.code = 1;
            return nullptr;
        }
        store = s->recorder_->Wrap(std::move(store));
    }
    if (o.replay) s->player_ = std::make_unique<ReplayPlayer>(*o.replay, std::cout);
    // The back key asks first; closing the window ends the run at once. A playback takes the recorded ones.
    const auto back = [] {
        if (QuitDialog::instance) QuitDialog::instance->Back();
    };
    if (s->player_)
        s->player_->SetBackAction(back);
    else
        app.SetBackHandler(back);

    Services::Set<IKeyValueStore>(store);
    s->audio_ = InstallAudio(s->headless_);
    InstallPhoneServices(o, s->headless_, dataDir, app.Renderer());
    if (!s->headless_ && !o.replay) Services::Set<ILinkOpener>(std::make_shared<Platform::SdlLinkOpener>());
    // The ad network draws from its own stream salted from this session's seed and waits in game time
    // (the fixed frames of a recording or playback), so a replay sees the same fills, delays and rewards.
    InstallSimulatedServices(o, dataDir, seed);

    s->scene_ = std::make_unique<Scene>();
    Scene& scene = *s->scene_;
    if (o.replay)
        scene.camera.Resize(o.replay->header.width, o.replay->header.height);
    else
        scene.camera.Resize(app.Width(), app.Height());
    BuildGameScene(scene, o.settings);
    if (SceneObject* picker = scene.Find("TransManager"))
        picker->GetComponent<Plus::TransManager>()->RunLanguage = o.language;
    InstallAutoplay(o, hooks);
    InstallOpenDialog(o, hooks);
    if (s->recorder_) s->recorder_->Attach(scene, app);
    // The screen layout is painted over the world, in the same pass.
    s->uiPainter_ = std::make_unique<Platform::SdlUiPainter>(app.Renderer());
    AppSession* self = s.get();
    app.Renderer().SetOverlay(
        [self](SDL_Renderer*, int w, int h) { self->uiPainter_->Paint(*self->scene_, w, h); });
    scene.SetRenderHook([self] {
        if (self->renderThis_) self->app_.Render(*self->scene_);
    });
    return s;
}

bool AppSession::GoesOn() const { return !stop_ && !(o_.frames && result_.frames >= *o_.frames); }

bool AppSession::Frame() {
    if (ended_ || !GoesOn()) return false;
    Scene& scene = *scene_;
    if (!app_.PumpEvents(scene)) {
        stop_ = true;
        return false;
    }
    const std::uint64_t done = result_.frames;
    const bool knownLast = o_.frames && done + 1 == *o_.frames;
    const double dt = pacer_.NextDelta();
    // A sped-up volley (or a playback at 2x or 3x) runs two or three whole frames of the same length per
    // frame shown; only the last is drawn, and every hook sees each of them.
    const int n = std::max(FastForward::FramesPerShownFrame(), o_.replaySpeed);
    int ran = 0;
    for (; ran < n; ++ran) {
        if (hooks_.perFrameHook) hooks_.perFrameHook(scene);
        if (player_ && !player_->BeforeFrame(scene)) hooks_.shouldQuit = true;
        if (hooks_.shouldQuit) break;
        Services::Audio().Pump();
        renderThis_ = ran + 1 == n && (!headless_ || (wantShot_ && knownLast));
        // What the ad network and analytics owe the game arrives before the frame that sees it.
        TickSimulatedServices(dt);
        scene.RunFrame(dt);
        lastRendered_ = renderThis_;
        if (recorder_) recorder_->AfterFrame();
        if (player_) player_->AfterFrame();
        if (hooks_.afterFrameHook) hooks_.afterFrameHook(scene);
    }
    if (ran < n) stop_ = true;
    if (ran == 0) return false;
    result_.frames = done + 1;
    result_.left = QuitDialog::instance && QuitDialog::instance->QuitChosen();
    if (result_.left) stop_ = true;
    // A window's back buffer is gone after Present; without a known last frame keep each one.
    if (!headless_ && wantShot_ && (knownLast || !o_.frames)) shot_ = app_.ReadFrame();
    if (!headless_) {
        app_.Present();
        // How soon a player sees the playfield: the first frame drawn and shown in the window.
        if (lastRendered_ && !firstFrameShown) {
            firstFrameShown = true;
            const std::chrono::duration<double, std::milli> since =
                std::chrono::steady_clock::now() - kProgramStart;
            Log::Info("first frame with the playfield shown {:.1f} ms after the program started", since.count());
        }
        // Sound starts once the playfield is on screen: the mixer's libraries take milliseconds to load.
        if (audio_ && lastRendered_) {
            audio_->OpenCard();
            audio_.reset();
        }
#ifndef __EMSCRIPTEN__
        // The browser calls each frame from its own frame clock; a native window sleeps to its slot.
        pacer_.Wait(Time::targetFrameRate());
#endif
    }
    return GoesOn();
}

SessionResult AppSession::End() {
    ended_ = true;
    Scene& scene = *scene_;
    Log::Info("ran {} frame(s), game time {:.3f} s", result_.frames, Time::time());
    if (recorder_) recorder_->Finish();
    if (player_ && player_->Diverged()) {
        std::cerr << "tarvix: " << *player_->Divergence() << "\n";
        result_.code = 3;
    }
    result_.gameDone = hooks_.gamesDone > 0;

    if (wantShot_) {
        if (headless_ || shot_.Empty()) {
            if (!lastRendered_ || !headless_) app_.Render(scene);
            shot_ = app_.ReadFrame();
        }
        if (shot_.SavePng(o_.screenshot))
            Log::Info("saved {} ({}x{})", o_.screenshot, shot_.width, shot_.height);
        else if (result_.code == 0)
            result_.code = 1;
    }
    if (o_.dumpScene && last_) std::cout << SceneJson::Write(scene) << std::flush;
    scene.SetRenderHook(nullptr);
    app_.Renderer().SetOverlay(nullptr);
    app_.SetBackHandler(nullptr);
    uiPainter_.reset();
    audio_.reset();
    scene_.reset();
    DropSimulatedServices();
    Services::Reset();
    return result_;
}

}  // namespace Ostrelle::Tarvix
