// The brick palettes a player can choose: the standard one (the scene's cellColors) and one chosen for
// colour-blind players, whose neighbouring counts stay apart with protanopia, deuteranopia and tritanopia
// and whose colours all keep the white numbers at 4.5:1. The choice is kept in the store under "Palette"
// and applied at start.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Math.h"

namespace Ostrelle::Tarvix {

class BrickPalette {
public:
    enum class Kind { Standard, ColourBlind };

    static constexpr const char* kStoreKey = "Palette";

    static const std::vector<Common::Rgba>& ColourBlind();
    // "standard" / "colour_blind", as the settings file and the store spell them.
    static std::string_view Name(Kind k);
    static std::optional<Kind> FromName(std::string_view name);

    // The player's stored choice (standard when none or unknown).
    static Kind Stored();
    static void Store(Kind k);
    // The colours for a choice: standard gives the scene's own.
    static const std::vector<Common::Rgba>& Colours(Kind k, const std::vector<Common::Rgba>& standard);
};

}  // namespace Ostrelle::Tarvix
