/*
 * Supplies a stable device id: an id already in memory is returned first, then a well-formed one
 * from the data folder, then a new random one. The new id goes back to the file unless the folder
 * is unset or the file was refused. Reading, checking and making the id happen on the first call.
 */
#include "platform/simulated/FileDeviceId.h"

#include <fmt/format.h>

#include <cctype>
#include <fstream>
#include <random>

#include "common/BoundedFile.h"
#include "common/Log.h"

namespace Ostrelle::Platform {

using namespace Common;

namespace {
// Form check only: 36 characters, dashes at exactly the four group borders, hex digits of either
// case elsewhere.
bool LooksLikeId(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (s[i] == '-')) return false;
        if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}
}  // namespace

std::string FileDeviceId::MakeId() {
    // Not the game's generator: the id must differ between machines and must not shift the game's draws.
    std::random_device device;
    std::mt19937_64 rng((std::uint64_t(device()) << 32) ^ device());
    const std::uint64_t a = rng(), b = rng();
    // The masks fix two digits: the third group starts with 4, the fourth with 8, 9, a or b.
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", std::uint32_t(a >> 32),
                       std::uint32_t(a >> 16) & 0xFFFF, (std::uint32_t(a) & 0x0FFF) | 0x4000,
                       (std::uint32_t(b >> 48) & 0x3FFF) | 0x8000, b & 0xFFFFFFFFFFFFull);
}

std::optional<std::string> FileDeviceId::DeviceUniqueIdentifier() {
    if (!id_.empty()) return id_;
    const std::filesystem::path file = dir_ / "device_id";
    bool keep = !dir_.empty();
    if (keep) {
        BoundedFile kept = BoundedFile::Read(file, kMaxFileBytes);
        std::string& text = kept.text;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        // Text of another form falls through with keep still set, so the new id below overwrites
        // it.
        if (kept.Ok() && LooksLikeId(text)) return id_ = text;
        // Not ours to replace: this run reports a device of its own.
        if (kept.Refused()) {
            if (BoundedFile::FirstReport(kept.Line(file)))
                Log::Warn("{}; this run uses a new device id and keeps it nowhere", kept.Line(file));
            keep = false;
        }
    }
    id_ = MakeId();
    if (keep) {
        std::ofstream out(file, std::ios::trunc);
        out << id_ << '\n';
        if (!out) Log::Warn("the device id could not be kept in {}", file.string());
    }
    return id_;
}

}  // namespace Ostrelle::Platform
