#include "app/AppServices.h"
#include "common/Services.h"
#include "platform/sdl/SdlAudio.h"

namespace Ostrelle::Tarvix {

void InstallAudio(bool headless) {
    // Headless runs stay on the silent device: no sound card is needed or touched.
    if (!headless) Common::Services::Set<Common::IAudioDevice>(Platform::SdlAudio::Open());
}

}  // namespace Ostrelle::Tarvix
