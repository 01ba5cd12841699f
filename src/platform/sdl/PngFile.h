// PNG files through libpng (which FreeType loads anyway), for the icons, screenshots and shared pictures.
// Reads every colour type to 8-bit RGBA with straight alpha, values as stored (no gamma conversion);
// writes 8-bit RGB or RGBA.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Ostrelle::Platform {

class PngFile {
public:
    // False (and error, if given) when the file cannot be read as a PNG; then the outputs are unchanged.
    static bool Read(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& rgba,
                     std::string* error = nullptr);
    // pixels holds height rows of stride bytes, each starting with width pixels of 4 bytes (RGBA) or,
    // without alpha, 3 (RGB).
    static bool Write(const std::string& path, int width, int height, const std::uint8_t* pixels, int stride,
                      bool alpha, std::string* error = nullptr);
};

}  // namespace Ostrelle::Platform
