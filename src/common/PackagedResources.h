// Resources packaged with the app: text files and images, each by name.
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "common/Assets.h"
#include "common/Texture2D.h"

namespace Ostrelle::Common {

class AssetTextsOnly;

class IPackagedResources {
public:
    using Silent = AssetTextsOnly;
    virtual ~IPackagedResources() = default;
    // The whole text file of this name (a path below the asset folder, "apps.tsv"); none when missing.
    virtual std::optional<std::string> LoadText(std::string_view name) = 0;
    // The image resource of this name (no folder, no extension: "ic_skyhop"); nullptr when there is none.
    virtual std::shared_ptr<const Texture2D> LoadImage(std::string_view name) = 0;
};

// Until the platform sets its loader: texts straight from the asset folder, no images (nothing decodes them).
class AssetTextsOnly : public IPackagedResources {
public:
    std::optional<std::string> LoadText(std::string_view name) override {
        std::ifstream in(Assets::Path(name), std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::shared_ptr<const Texture2D> LoadImage(std::string_view) override { return nullptr; }
};

}  // namespace Ostrelle::Common
