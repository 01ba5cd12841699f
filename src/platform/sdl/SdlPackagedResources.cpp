#include "platform/sdl/SdlPackagedResources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cctype>
#include <cstring>

#include "common/Assets.h"
#include "common/Log.h"

namespace Ostrelle::Platform {

using namespace Common;

bool SdlPackagedResources::PlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

std::shared_ptr<const Texture2D> SdlPackagedResources::LoadImage(std::string_view name) {
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    std::shared_ptr<Texture2D> image;
    if (!PlainName(name)) {
        Log::Warn("image resource \"{}\": not a plain name", name);
    } else {
        const std::string path = (Assets::Dir() / "icons" / (std::string(name) + ".png")).string();
        SDL_Surface* loaded = IMG_Load(path.c_str());
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (!rgba) {
            Log::Warn("image resource \"{}\" cannot be read from {}: {}", name, path, IMG_GetError());
        } else {
            image = std::make_shared<Texture2D>();
            image->name = name;
            image->width = rgba->w;
            image->height = rgba->h;
            image->pixels.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
            SDL_LockSurface(rgba);
            for (int y = 0; y < rgba->h; ++y)
                std::memcpy(image->pixels.data() + std::size_t(y) * std::size_t(rgba->w) * 4,
                            static_cast<const std::uint8_t*>(rgba->pixels) +
                                std::size_t(y) * std::size_t(rgba->pitch),
                            std::size_t(rgba->w) * 4);
            SDL_UnlockSurface(rgba);
        }
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(loaded);
    }
    // A missing one is remembered too, so it is looked for (and reported) once.
    images_.emplace(std::string(name), image);
    return image;
}

}  // namespace Ostrelle::Platform
