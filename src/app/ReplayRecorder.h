// Records one run: the header, the first reads of the store, every pointer event as the scene takes it from
// its queue, the app's pauses, resizes and back key, a check of the game state every kCheckEvery frames and
// at every new turn, the game lines, and the end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/GameStateCheck.h"
#include "app/ReplayFile.h"
#include "common/KeyValueStore.h"
#include "common/Scene.h"

namespace Ostrelle::Platform {
class SdlApp;
}

namespace Ostrelle::Tarvix {

class ReplayRecorder {
public:
    static constexpr std::uint64_t kCheckEvery = ReplayFile::kCheckEvery;

    // nullptr (and error) when the file cannot be written.
    static std::unique_ptr<ReplayRecorder> Open(const std::string& path, const ReplayHeader& header,
                                                std::string* error);
    ~ReplayRecorder();

    // The store the run should use: store, with its first reads recorded.
    std::shared_ptr<Common::IKeyValueStore> Wrap(std::shared_ptr<Common::IKeyValueStore> store);
    // Listens to the scene's pointer queue and the app's events until Finish.
    void Attach(Common::Scene& scene, Platform::SdlApp& app);
    // Once after every frame.
    void AfterFrame();
    // The run is over: the last check and the end record.
    void Finish();

private:
    explicit ReplayRecorder(int firstGame) : watch_(firstGame) {}

    ReplayWriter writer_;
    GameOverWatch watch_;
    Common::Scene* scene_ = nullptr;
    Platform::SdlApp* app_ = nullptr;
    std::uint64_t frame_ = 0;    // the frame running now (frames done so far)
    std::uint64_t checked_ = 0;  // 1 + the frame last checked (0: none)
    int lastTurn_ = -1;
    bool finished_ = false;
};

}  // namespace Ostrelle::Tarvix
