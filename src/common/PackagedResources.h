// Resources packaged with the app: text files and images, each by name.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/Assets.h"
#include "common/BoundedFile.h"
#include "common/Log.h"
#include "common/Texture2D.h"

namespace Ostrelle::Common {

class AssetTextsOnly;

class IPackagedResources {
public:
    using Silent = AssetTextsOnly;
    virtual ~IPackagedResources() = default;
    // The whole text file of this name (a path below the asset folder, "apps.tsv"); none when missing or
    // when it is not a regular file of at most kMaxTextBytes (said once per name).
    virtual std::optional<std::string> LoadText(std::string_view name) = 0;
    // The image resource of this name (no folder, no extension: "ic_skyhop"); nullptr when there is none.
    // Its pixels may wait for the first Texture2D::Decoded().
    virtual std::shared_ptr<const Texture2D> LoadImage(std::string_view name) = 0;
};

// Until the platform sets its loader: texts straight from the asset folder, no images (nothing decodes them).
class AssetTextsOnly : public IPackagedResources {
public:
    // The packaged texts are lists of a few kilobytes (apps.tsv holds 2 KB).
    static constexpr std::size_t kMaxTextBytes = 64 * 1024;

    std::optional<std::string> LoadText(std::string_view name) override {
        const std::filesystem::path path = Assets::Path(name);
        BoundedFile file = BoundedFile::Read(path, kMaxTextBytes);
        if (file.Ok()) return std::move(file.text);
        // Several screens ask for the same list: one line for all of them.
        if (file.Refused() && BoundedFile::FirstReport(file.Line(path)))
            Log::Error("{}; it is not used", file.Line(path));
        return std::nullopt;
    }
    std::shared_ptr<const Texture2D> LoadImage(std::string_view) override { return nullptr; }
};

}  // namespace Ostrelle::Common
