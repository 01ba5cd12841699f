/*
 * Bounds-checked pixel lookup and PNG export for a tightly packed RGBA frame; both turn an empty
 * image away before touching the pixels.
 */
#include "platform/sdl/RgbaImage.h"

#include "common/Log.h"
#include "platform/sdl/PngFile.h"

namespace Ostrelle::Platform {

std::array<std::uint8_t, 4> RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || Empty()) return {0, 0, 0, 0};
    // Widened before multiplying, so large frames do not overflow int; at width 450, pixel (2, 1)
    // starts at byte (450 + 2) * 4 = 1808.
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

bool RgbaImage::SavePng(const std::string& path) const {
    if (Empty()) {
        Common::Log::Error("no frame to save as {}", path);
        return false;
    }
    std::string why;
    const bool ok = PngFile::Write(path, width, height, pixels.data(), width * 4, true, &why);
    if (!ok) Common::Log::Error("could not save {}: {}", path, why);
    return ok;
}

}  // namespace Ostrelle::Platform
