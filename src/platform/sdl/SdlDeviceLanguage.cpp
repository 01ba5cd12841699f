#include "platform/sdl/SdlDeviceLanguage.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "common/Language.h"

namespace Ostrelle::Platform {

namespace {
// "C", "POSIX" and their encodings ("C.UTF-8") are what a system without a chosen language says.
bool NamesALocale(const char* value) {
    if (!value || !*value) return false;
    std::string_view v(value);
    v = v.substr(0, v.find_first_of(".@"));
    return v != "C" && v != "POSIX";
}
}  // namespace

std::string SdlDeviceLanguage::Locale() {
    // The order the C library itself follows for messages; SDL reads LANG alone on a desktop.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); NamesALocale(value)) return value;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    // The player's first preference the game speaks; else the first preference.
    std::string first, spoken;
    for (const SDL_Locale* l = locales; l->language && spoken.empty(); ++l) {
        std::string code = l->language;
        if (l->country) code += std::string("_") + l->country;
        if (first.empty()) first = code;
        if (Common::LanguageForLocale(code)) spoken = code;
    }
    SDL_free(locales);
    return spoken.empty() ? first : spoken;
}

}  // namespace Ostrelle::Platform
