#include "app/AppServices.h"
#include "common/Log.h"

namespace Ostrelle::Tarvix {

// ---- TO BE WIRED: the autoplay bot (pointer presses, drags and releases through scene.input). -------------
// Until then --autoplay only says so; a headless run with nothing else to end it stops at once rather
// than spinning forever.
void InstallAutoplay(const AppOptions& options, AppHooks& hooks) {
    if (!options.autoplay) return;
    Common::Log::Warn("autoplay is not wired yet: no bot plays ({} game(s) asked for)", options.games);
    if (options.headless && !options.frames) hooks.shouldQuit = true;
}

}  // namespace Ostrelle::Tarvix
