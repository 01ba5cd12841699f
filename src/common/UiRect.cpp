/*
 * Turns anchor-based placements into concrete rectangles and builds the common ones. The builders
 * pick anchors and pivot first, since SetOffsets reads the pivot to derive sizeDelta and
 * anchoredPosition from edge distances; Resolve later applies all five fields to a parent.
 */
#include "common/UiRect.h"

namespace Ostrelle::Common {

FloatRect UiPlacement::Resolve(const FloatRect& parent) const {
    const float minX = parent.x + anchorMin.x * parent.width, maxX = parent.x + anchorMax.x * parent.width;
    const float minY = parent.y + anchorMin.y * parent.height, maxY = parent.y + anchorMax.y * parent.height;
    const float w = (maxX - minX) + sizeDelta.x;
    const float h = (maxY - minY) + sizeDelta.y;
    // For Anchored({0.5f, 1}, {0, -40}, {600, 120}) in a 1000 by 2000 parent at the origin, the
    // pivot lands at (500, 1960) and the result is {200, 1840, 600, 120}.
    const float pivotX = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
    const float pivotY = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
    return {pivotX - w * pivot.x, pivotY - h * pivot.y, w, h};
}

void UiPlacement::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    // Comes first because the position is computed from it. Insets make it negative: Stretch(10,
    // 20, 30, 40) gives {-40, -60}.
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

UiPlacement UiPlacement::Anchored(Vec2 anchor, Vec2 position, Vec2 size) {
    UiPlacement p;
    p.anchorMin = p.anchorMax = p.pivot = anchor;
    p.anchoredPosition = position;
    p.sizeDelta = size;
    return p;
}

UiPlacement UiPlacement::Stretch(float left, float bottom, float right, float top) {
    UiPlacement p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 1};
    p.SetOffsets({left, bottom}, {-right, -top});
    return p;
}

UiPlacement UiPlacement::TopBand(float height, float fromTop, float sideMargin) {
    UiPlacement p;
    p.anchorMin = {0, 1};
    p.anchorMax = {1, 1};
    p.pivot = {0.5f, 1};
    p.SetOffsets({sideMargin, -fromTop - height}, {-sideMargin, -fromTop});
    return p;
}

UiPlacement UiPlacement::BottomBand(float height, float fromBottom, float sideMargin) {
    UiPlacement p;
    p.anchorMin = {0, 0};
    p.anchorMax = {1, 0};
    p.pivot = {0.5f, 0};
    p.SetOffsets({sideMargin, fromBottom}, {-sideMargin, fromBottom + height});
    return p;
}

}  // namespace Ostrelle::Common
