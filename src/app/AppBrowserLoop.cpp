// The browser's main loop: the same AppRun as the desktop's loop, one Frame() per animation frame. No
// Asyncify: main returns after the set-up and the browser calls back.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "app/AppRunner.h"
#include "common/SlicedWork.h"
#include "platform/sdl/SdlApp.h"

namespace Ostrelle::Tarvix {

namespace {

// What a frame leaves of its 16.7 ms for work spread over frames (the music's synthesis).
constexpr auto kSliceBudget = std::chrono::milliseconds(4);
// The bot's games step a fixed 1/60 s a frame whatever the clock says, so they need not wait for the
// browser's frames: kBotFramesShown game frames per frame drawn, and as many of those as fit in
// kBotBudget per animation frame (the desktop's headless bot runs flat out the same way).
constexpr int kBotFramesShown = 8;
constexpr auto kBotBudget = std::chrono::milliseconds(12);

struct BrowserRun {
    std::unique_ptr<AppRun> run;
    bool flatOut = false;
};

void OneFrame(void* arg) {
    auto* b = static_cast<BrowserRun*>(arg);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + kBotBudget;
    bool goesOn = b->run->Frame();
    while (goesOn && b->flatOut && Clock::now() < until) goesOn = b->run->Frame();
    if (goesOn) {
        Common::SlicedWork::Run(kSliceBudget);
        return;
    }
    emscripten_cancel_main_loop();
    const int code = b->run->End();
    delete b;
    Platform::SdlApp::ShutdownSdl();
    std::printf("tarvix: the run ended (exit code %d)\n", code);
    std::fflush(stdout);
}

}  // namespace

int RunInBrowser(const AppOptions& options) {
    AppOptions o = options;
    if (o.autoplay && !o.replay) o.replaySpeed = std::max(o.replaySpeed, kBotFramesShown);
    auto* b = new BrowserRun{std::make_unique<AppRun>(o), o.autoplay};
    // 0 frames per second: the browser's own pace. No simulated infinite loop: main returns and the
    // runtime stays up for the callbacks.
    emscripten_set_main_loop_arg(OneFrame, b, 0, false);
    return 0;
}

}  // namespace Ostrelle::Tarvix

#endif
