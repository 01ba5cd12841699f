// A frame read back from the renderer: 8-bit RGBA, rows from the top, no padding.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Ostrelle::Platform {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
    // (x, y) with y from the top; out-of-range reads give transparent black.
    std::array<std::uint8_t, 4> At(int x, int y) const;
    // Writes a PNG; returns false (and logs) on failure.
    bool SavePng(const std::string& path) const;
};

}  // namespace Ostrelle::Platform
