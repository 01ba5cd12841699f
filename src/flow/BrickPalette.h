// The brick palettes a player can choose: the standard one (the scene's cellColors) and one chosen for
// colour-blind players, whose neighbouring counts stay apart with protanopia, deuteranopia and tritanopia
// and whose colours all keep the white numbers at 4.5:1. The choice is kept in the store under "Palette",
// applied at start, and a change from the settings panel recolours the bricks on the playfield at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Component.h"
#include "common/Math.h"

namespace Ostrelle::Tarvix {

class GameManager;

class BrickPalette : public Common::Component {
public:
    enum class Kind { Standard, ColourBlind };

    static constexpr const char* kStoreKey = "Palette";
    static inline BrickPalette* instance = nullptr;

    static const std::vector<Common::Rgba>& ColourBlind();
    // "standard" / "colour_blind", as the settings file and the store spell them.
    static std::string_view Name(Kind k);
    static std::optional<Kind> FromName(std::string_view name);

    // The player's stored choice (standard when none or unknown).
    static Kind Stored();
    static void Store(Kind k);
    // The colours for a choice: standard gives the scene's own.
    static const std::vector<Common::Rgba>& Colours(Kind k, const std::vector<Common::Rgba>& standard);

    // On the controller's object, with the scene's own colours; gm's palette becomes the one for kind.
    static BrickPalette* Attach(GameManager& gm, const std::vector<Common::Rgba>& standard, Kind kind);

    ~BrickPalette() override;
    void Awake() override;

    Kind Current() const { return kind_; }
    // The player's choice: stored, and every brick on the playfield takes its colour from it now.
    void Choose(Kind k);

private:
    GameManager* gm_ = nullptr;
    std::vector<Common::Rgba> standard_;
    Kind kind_ = Kind::Standard;
};

}  // namespace Ostrelle::Tarvix
