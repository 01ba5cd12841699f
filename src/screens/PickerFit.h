// Lays out the language picker's list for the screen it is shown on: every entry a finger's size with a
// finger's gap to the next, in pixels whatever the canvas's scale, in as few columns as keep the whole list on
// the card and the card on the screen (three on a phone; more on a landscape window, where the card may be
// wider than the playfield). Laid out again when the screen's size changes.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/UiRect.h"

namespace Ostrelle::Plus {

class PickerFit : public Common::Component {
public:
    Common::UiRect* card = nullptr;
    std::vector<Common::UiRect*> entries;  // in list order

    static constexpr float kTargetPx = 44.5f;  // a finger's target, and the gap between two, with room to round
    static constexpr float kGapPx = 8.5f;
    static constexpr Common::Vec2 kEntry{306, 108};  // the smallest entry, in canvas units
    static constexpr float kColumnGap = 24, kRowGap = 16;
    // Below the title's band, and above the card's bottom: the close button's band.
    static constexpr float kListTop = 196, kListBottom = 154, kSideMargin = 30;

    void Start() override;
    void Update() override;
    // The columns and entry size for a canvas of this many units at k pixels per unit. Pure.
    struct Grid {
        int columns = 3;
        Common::Vec2 entry = kEntry;
        float rowStep = 0;
        Common::Vec2 card;
    };
    static Grid Plan(int count, Common::Vec2 canvasUnits, float k);

private:
    void Fit();
    Common::Vec2 fittedFor_;
};

}  // namespace Ostrelle::Plus
