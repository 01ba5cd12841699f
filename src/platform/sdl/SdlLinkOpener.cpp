/*
 * Hands a link to SDL and logs the attempt and any failure; callers get no result back, so the log
 * alone tells them apart.
 */
#include "platform/sdl/SdlLinkOpener.h"

#include <SDL.h>

#include "common/Log.h"

namespace Ostrelle::Platform {

void SdlLinkOpener::OpenURL(const std::string& url) {
    if (url.empty()) {
        Common::Log::Warn("no link to open");
        return;
    }
    Common::Log::Info("open link {}", url);
    if (SDL_OpenURL(url.c_str()) != 0) Common::Log::Error("could not open {}: {}", url, SDL_GetError());
}

}  // namespace Ostrelle::Platform
