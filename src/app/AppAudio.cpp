#include "app/AppServices.h"
#include "common/Log.h"

namespace Ostrelle::Tarvix {

// ---- TO BE WIRED: the SDL_mixer device. -------------------------------------------------------------------
// Until then the locator's silent device plays everything, windowed or headless.
void InstallAudio(bool headless) {
    Common::Log::Debug("audio is not wired yet: the {} run is silent", headless ? "headless" : "windowed");
}

}  // namespace Ostrelle::Tarvix
