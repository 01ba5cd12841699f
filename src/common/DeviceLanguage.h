// The device's language setting, as the platform reports it.
#pragma once

#include <string>

namespace Ostrelle::Common {

class FixedDeviceLanguage;

class IDeviceLanguage {
public:
    using Silent = FixedDeviceLanguage;
    virtual ~IDeviceLanguage() = default;
    // The player's most preferred locale as "language[_COUNTRY]" ("fr", "pt_BR", "zh_TW"); empty when the
    // platform does not say.
    virtual std::string Locale() = 0;
};

// A device that always reports the same locale: nothing at all until the platform sets its own (tests set
// the one they need).
class FixedDeviceLanguage final : public IDeviceLanguage {
public:
    FixedDeviceLanguage() = default;
    explicit FixedDeviceLanguage(std::string locale) : locale_(std::move(locale)) {}
    std::string Locale() override { return locale_; }

private:
    std::string locale_;
};

}  // namespace Ostrelle::Common
