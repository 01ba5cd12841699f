#include "platform/sdl/RgbaImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include "common/Log.h"

namespace Ostrelle::Platform {

std::array<std::uint8_t, 4> RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || Empty()) return {0, 0, 0, 0};
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

namespace {
// A surface over the image's own bytes; freed by the caller, the bytes stay with the image.
SDL_Surface* Wrap(const RgbaImage& img) {
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(img.pixels.data()), img.width,
                                              img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
}
}  // namespace

bool RgbaImage::SavePng(const std::string& path) const {
    if (Empty()) {
        Common::Log::Error("no frame to save as {}", path);
        return false;
    }
    SDL_Surface* s = Wrap(*this);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Common::Log::Error("could not save {}: {}", path, IMG_GetError());
    if (s) SDL_FreeSurface(s);
    return ok;
}

}  // namespace Ostrelle::Platform
