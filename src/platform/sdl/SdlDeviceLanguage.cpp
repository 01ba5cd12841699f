#include "platform/sdl/SdlDeviceLanguage.h"

#include <SDL.h>

namespace Ostrelle::Platform {

std::string SdlDeviceLanguage::Locale() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string locale;
    if (locales[0].language) {
        locale = locales[0].language;
        if (locales[0].country) locale += std::string("_") + locales[0].country;
    }
    SDL_free(locales);
    return locale;
}

}  // namespace Ostrelle::Platform
