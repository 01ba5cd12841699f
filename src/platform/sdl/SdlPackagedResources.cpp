/*
 * Loads named icons as textures and answers repeated requests from a map, so a name leads to the
 * disk at most once in the object's lifetime. A name has to pass the character check before it
 * becomes part of a path. Both a refused name and an unreadable file end as a null pointer, which
 * callers must expect.
 */
#include "platform/sdl/SdlPackagedResources.h"

#include <cctype>

#include "common/Assets.h"
#include "common/Log.h"
#include "common/TomlText.h"
#include "platform/sdl/PngFile.h"

namespace Ostrelle::Platform {

using namespace Common;

bool SdlPackagedResources::PlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    // The cast is needed because isalnum is undefined for negative values, which non-ASCII bytes
    // have where char is signed.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

std::shared_ptr<const Texture2D> SdlPackagedResources::LoadImage(std::string_view name) {
    // The map's transparent comparison lets a hit be found without building a string.
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    std::shared_ptr<Texture2D> image;
    if (!PlainName(name)) {
        Log::Warn("image resource \"{}\": not a plain name", TomlText::OneLine(name));
    } else {
        const std::string path = (Assets::Dir() / "icons" / (std::string(name) + ".png")).string();
        auto loaded = std::make_shared<Texture2D>();
        std::string why;
        if (!PngFile::Read(path, loaded->width, loaded->height, loaded->pixels, &why)) {
            Log::Warn("image resource \"{}\" cannot be read from {}: {}", name, path, why);
        } else {
            loaded->name = name;
            image = std::move(loaded);
        }
    }
    // A missing one is remembered too, so it is looked for (and reported) once.
    images_.emplace(std::string(name), image);
    return image;
}

}  // namespace Ostrelle::Platform
