// What the game's screens share in look beyond the runtime's theme: the muted caption colour, the gem that
// stands for diamonds, and a short name for an anchored placement.
#pragma once

#include "common/Math.h"
#include "common/UiBuilder.h"
#include "common/UiRect.h"

namespace Ostrelle::Common {
class UiImage;
}

namespace Ostrelle::Tarvix::ScreenLook {

inline constexpr Common::Rgba Muted = Common::Rgba::Hex(0xA9B1CC);

inline Common::UiPlacement At(Common::Vec2 anchor, Common::Vec2 position, Common::Vec2 size) {
    return Common::UiPlacement::Anchored(anchor, position, size);
}

// A cut gem: the diamond with a lighter facet, as the pickup looks in the playfield.
Common::UiImage* Gem(Common::UiBuilder& ui, const Common::UiPlacement& placement);

}  // namespace Ostrelle::Tarvix::ScreenLook
