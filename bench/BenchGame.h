// The game as `tarvix --headless` builds it, for benchmarks: a fresh in-memory store, seed 7, SDL's
// software surface, the game scene with its screens, and the screen-layout painter. Nothing is drawn
// until a benchmark asks for it (DrawEveryFrame). With sound, the sound bank is made as the window makes it,
// played on SDL's dummy audio driver (no sound card).
#pragma once

#include <memory>

#include "common/Scene.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlUiPainter.h"

namespace Ostrelle::Bench {

class BenchGame {
public:
    // nullptr when SDL gives no surface.
    static std::unique_ptr<BenchGame> Open(int width = 450, int height = 800, bool sound = false);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    // Every frame from now on renders the world and the layout onto the surface, as the window does.
    void DrawEveryFrame();

    Platform::SdlApp& App() { return *app_; }
    Common::Scene& GetScene() { return *scene_; }
    // nullptr without sound.
    Platform::SdlAudio* Audio() { return audio_.get(); }

private:
    BenchGame() = default;
    std::shared_ptr<Platform::SdlAudio> audio_;
    std::unique_ptr<Platform::SdlApp> app_;
    std::unique_ptr<Common::Scene> scene_;
    std::unique_ptr<Platform::SdlUiPainter> painter_;
};

}  // namespace Ostrelle::Bench
