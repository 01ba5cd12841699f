// The device id stand-in: a random identifier made on first use and kept in the data folder ("device_id"),
// so every run on this machine reports the same user. Without a data folder it lives for the run only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/DeviceUniqueId.h"

namespace Ostrelle::Platform {

class FileDeviceId final : public Common::IDeviceUniqueId {
public:
    // The kept id and its line break; a longer file is not one the game wrote.
    static constexpr std::size_t kMaxFileBytes = 64;

    explicit FileDeviceId(std::filesystem::path dataDir) : dir_(std::move(dataDir)) {}
    std::optional<std::string> DeviceUniqueIdentifier() override;

    // A fresh random identifier in the 8-4-4-4-12 hex form.
    static std::string MakeId();

private:
    std::filesystem::path dir_;
    std::string id_;
};

}  // namespace Ostrelle::Platform
