// The browser's main loop: the same AppRun as the desktop's loop, one Frame() per animation frame. No
// Asyncify: main returns after the set-up and the browser calls back.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "app/AppRunner.h"
#include "common/SlicedWork.h"
#include "platform/sdl/SdlApp.h"

namespace Ostrelle::Tarvix {

namespace {

// What a frame leaves of its 16.7 ms for work spread over frames (the music's synthesis).
constexpr auto kSliceBudget = std::chrono::milliseconds(4);

void OneFrame(void* arg) {
    auto* run = static_cast<AppRun*>(arg);
    if (run->Frame()) {
        Common::SlicedWork::Run(kSliceBudget);
        return;
    }
    emscripten_cancel_main_loop();
    const int code = run->End();
    delete run;
    Platform::SdlApp::ShutdownSdl();
    std::printf("tarvix: the run ended (exit code %d)\n", code);
    std::fflush(stdout);
}

}  // namespace

int RunInBrowser(const AppOptions& options) {
    auto* run = new AppRun(options);
    // 0 frames per second: the browser's own pace. No simulated infinite loop: main returns and the
    // runtime stays up for the callbacks.
    emscripten_set_main_loop_arg(OneFrame, run, 0, false);
    return 0;
}

}  // namespace Ostrelle::Tarvix

#endif
