// The device's unique identifier, as the platform reports it.
#pragma once

#include <optional>
#include <string>

namespace Ostrelle::Common {

class UnknownDeviceId;

class IDeviceUniqueId {
public:
    using Silent = UnknownDeviceId;
    virtual ~IDeviceUniqueId() = default;
    // None when the platform could not read it this time.
    virtual std::optional<std::string> DeviceUniqueIdentifier() = 0;
};

// No identifier on this platform.
class UnknownDeviceId final : public IDeviceUniqueId {
public:
    std::optional<std::string> DeviceUniqueIdentifier() override { return std::nullopt; }
};

}  // namespace Ostrelle::Common
