// Where packaged resources live: the build's asset folder, or the folder named by TARVIX_ASSET_DIR at run
// time.
#pragma once

#include <filesystem>
#include <string_view>

namespace Ostrelle::Common {

class Assets {
public:
    // The environment variable wins when it is set and not empty, so an installed binary can be pointed
    // elsewhere.
    static std::filesystem::path Dir();
    static std::filesystem::path Path(std::string_view relative) { return Dir() / relative; }
};

}  // namespace Ostrelle::Common
