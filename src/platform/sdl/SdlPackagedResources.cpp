#include "platform/sdl/SdlPackagedResources.h"

#include <cctype>
#include <filesystem>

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
    if (auto it = images_.find(name); it != images_.end()) return it->second;
    std::shared_ptr<Texture2D> image;
    if (!PlainName(name)) {
        Log::Warn("image resource \"{}\": not a plain name", TomlText::OneLine(name));
    } else {
        std::string path = (Assets::Dir() / "icons" / (std::string(name) + ".png")).string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            Log::Warn("image resource \"{}\" cannot be read from {}: no such file", name, path);
        } else {
            auto loaded = std::make_shared<Texture2D>();
            loaded->name = name;
            // Decoded at its first draw; a file that does not decode then is said once and draws nothing.
            loaded->decoder = [path = std::move(path)](Texture2D& image) {
                std::string why;
                if (!PngFile::Read(path, image.width, image.height, image.pixels, &why))
                    Log::Warn("image resource \"{}\" cannot be read from {}: {}", image.name, path, why);
            };
            image = std::move(loaded);
        }
    }
    // A missing one is remembered too, so it is looked for (and reported) once.
    images_.emplace(std::string(name), image);
    return image;
}

}  // namespace Ostrelle::Platform
