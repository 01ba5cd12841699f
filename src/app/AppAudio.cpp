#include "app/AppServices.h"
#include "common/Services.h"
#include "platform/sdl/SdlAudio.h"

namespace Ostrelle::Tarvix {

std::shared_ptr<Platform::SdlAudio> InstallAudio(bool headless) {
    // Headless runs stay on the silent device: no sound card is needed or touched.
    if (headless) return nullptr;
    auto device = Platform::SdlAudio::Unopened();
    Common::Services::Set<Common::IAudioDevice>(device);
    return device;
}

}  // namespace Ostrelle::Tarvix
