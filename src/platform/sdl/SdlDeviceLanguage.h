// The device's language from the system locale (SDL's preferred locales, which read LANG and friends on a
// desktop).
#pragma once

#include "common/DeviceLanguage.h"

namespace Ostrelle::Platform {

class SdlDeviceLanguage final : public Common::IDeviceLanguage {
public:
    std::string Locale() override;
};

}  // namespace Ostrelle::Platform
