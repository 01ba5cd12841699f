// A decoded picture: 8-bit RGBA (straight alpha), rows from the top, no padding. Immutable once loaded, so
// the painter may keep its own copy on the graphics card for as long as the picture lives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ostrelle::Common {

struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4

    bool Empty() const {
        return width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * height * 4;
    }
};

}  // namespace Ostrelle::Common
