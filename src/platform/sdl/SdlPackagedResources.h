// Packaged resources on SDL: text files from the asset folder, images from assets/icons/<name>.png, decoded
// when first drawn. An image is kept and handed out again for the same name.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "common/PackagedResources.h"

namespace Ostrelle::Platform {

class SdlPackagedResources final : public Common::AssetTextsOnly {
public:
    std::shared_ptr<const Common::Texture2D> LoadImage(std::string_view name) override;

    // Resource names are plain: letters, digits, '_' and '-' (no folders, no dots).
    static bool PlainName(std::string_view name);

private:
    std::map<std::string, std::shared_ptr<const Common::Texture2D>, std::less<>> images_;
};

}  // namespace Ostrelle::Platform
