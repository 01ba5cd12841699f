// The layout rectangle of a screen-layout object, with the usual mobile-layout semantics. All values are in
// canvas units, y up. Anchors are fractions of the parent's rectangle; the rectangle's size is the anchors'
// span plus sizeDelta; the pivot (fractions of the own rectangle) sits at anchoredPosition from the point
// between the anchors that the pivot selects. Point anchors (min == max) give a fixed-size rectangle, spread
// anchors a rectangle that stretches with the parent.
#pragma once

#include "common/Component.h"
#include "common/Math.h"

namespace Ostrelle::Common {

struct UiPlacement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The rectangle inside parent (both in the same units). Pure.
    FloatRect Resolve(const FloatRect& parent) const;

    // Edges relative to the anchor corners, as a layout editor shows them for stretched rectangles.
    Vec2 OffsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vec2 OffsetMax() const {
        return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
    }
    // Keeps the anchors and pivot; moves the edges.
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    // Fixed size, the pivot at the anchor: Anchored({0.5f, 1}, {0, -40}, {600, 120}) hangs 40 below the top.
    static UiPlacement Anchored(Vec2 anchor, Vec2 position, Vec2 size);
    static UiPlacement Center(Vec2 position, Vec2 size) { return Anchored({0.5f, 0.5f}, position, size); }
    // Fills the parent less the margins (left, bottom, right, top).
    static UiPlacement Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Full width less the side margins, fixed height, hanging from the top / standing on the bottom.
    static UiPlacement TopBand(float height, float fromTop = 0, float sideMargin = 0);
    static UiPlacement BottomBand(float height, float fromBottom = 0, float sideMargin = 0);
};

class UiRect : public Component, public UiPlacement {
public:
    UiRect() = default;
    explicit UiRect(const UiPlacement& p) : UiPlacement(p) {}
    void Set(const UiPlacement& p) { static_cast<UiPlacement&>(*this) = p; }
    const UiPlacement& Placement() const { return *this; }
};

}  // namespace Ostrelle::Common
