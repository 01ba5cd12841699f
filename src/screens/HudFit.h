// Fits the HUD into the strip above the playfield, again whenever the screen changes. The band runs from the
// top of the playfield (the top wall's upper edge, or the backdrop's where it rises higher) to the top of the
// screen (never lower than the top third, where the swipe input
// starts), over the bars of a letterboxed view too. The content has two arrangements designed at fixed
// sizes: a tall one (two rows of buttons beside the score) and a wide one (everything in one row) for short,
// wide bands. The one whose buttons come out larger wins; it is scaled to fit the band and the playfield's
// width (the framed area on a wide window, not the bars beside it) and widened to that width.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Physics2D.h"
#include "common/SceneObject.h"
#include "common/UiRect.h"

namespace Ostrelle::Tarvix {

class HudFit : public Common::Component {
public:
    struct Slot {
        Common::UiRect* rect;
        Common::UiPlacement tall, wide;
    };

    const Common::BoxCollider2D* topWall = nullptr;   // nullptr: the band is the top third
    const Common::SceneObject* background = nullptr;  // the playfield's backdrop, which rises past the wall
    Common::SceneObject* content = nullptr;           // a child of this object with a centred UiRect
    Common::Vec2 tallSize{1080, 340};                 // canvas units at scale 1; the widths are the least
    Common::Vec2 wideSize{1620, 236};
    std::vector<Slot> slots;  // elements of the content that move between arrangements
    float maxScale = 1.15f;
    // How much taller the wide arrangement's buttons are than the tall one's at the same scale: the
    // arrangement with the larger buttons on screen wins.
    float wideButtonGain = 1.0f;

    void Update() override;
    // The band's lower edge as a fraction of the screen height (0 bottom, 1 top).
    float BandBottom() const;
    bool Wide() const { return wide_; }

private:
    bool wide_ = false;
};

}  // namespace Ostrelle::Tarvix
