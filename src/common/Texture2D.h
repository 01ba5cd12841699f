// A picture: 8-bit RGBA (straight alpha), rows from the top, no padding. A loader may leave the decoding to
// the first draw (a session shows few of the icons it loads): whoever reads the size or the pixels asks
// Decoded() first. Immutable once decoded, so the painter may keep its own copy on the graphics card for as
// long as the picture lives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ostrelle::Common {

struct Texture2D {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4
    // Fills the fields above, once, at the first Decoded(); none when they are filled already.
    mutable std::function<void(Texture2D&)> decoder;

    const Texture2D& Decoded() const {
        if (decoder) {
            const auto decode = std::move(decoder);
            decoder = nullptr;
            decode(const_cast<Texture2D&>(*this));  // only a loader sets one, on a picture it made
        }
        return *this;
    }

    bool Empty() const {
        return width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * height * 4;
    }
};

}  // namespace Ostrelle::Common
