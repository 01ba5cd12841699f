// The device's language from the system locale: on a desktop the first of LC_ALL, LC_MESSAGES and LANG that
// names a locale ("C" and "POSIX" name none), else SDL's preferred locales (on a phone, the system
// settings).
#pragma once

#include "common/DeviceLanguage.h"

namespace Ostrelle::Platform {

class SdlDeviceLanguage final : public Common::IDeviceLanguage {
public:
    std::string Locale() override;
};

}  // namespace Ostrelle::Platform
