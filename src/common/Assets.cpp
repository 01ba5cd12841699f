/*
 * Reads the environment afresh on each call, so a changed variable takes effect at the next
 * lookup.
 */
#include "common/Assets.h"

#include <cstdlib>

#ifndef TARVIX_ASSET_DIR
#define TARVIX_ASSET_DIR "assets"
#endif

namespace Ostrelle::Common {

std::filesystem::path Assets::Dir() {
    if (const char* env = std::getenv("TARVIX_ASSET_DIR"); env && *env) return env;
    return TARVIX_ASSET_DIR;
}

}  // namespace Ostrelle::Common
