// Opens links in the system's handler through SDL_OpenURL (no shell involved).
#pragma once

#include "common/LinkOpener.h"

namespace Ostrelle::Platform {

class SdlLinkOpener : public Common::ILinkOpener {
public:
    void OpenURL(const std::string& url) override;
};

}  // namespace Ostrelle::Platform
