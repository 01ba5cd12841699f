/*
 * Sizes the card and sets its entries out as a grid in canvas units. Fit turns the screen's pixels
 * into units, has Plan choose the grid and writes it to the rectangles; Update repeats this only
 * when the screen's size differs from the last one fitted.
 */
#include "screens/PickerFit.h"

#include <algorithm>
#include <cmath>

#include "common/Canvas.h"
#include "common/SceneObject.h"
#include "common/Screen.h"

namespace Ostrelle::Plus {

using namespace Common;

// At k 0.25 an entry is 178 units high with gaps of 34, so ten entries make four rows of 212 on a
// card 1080 by 1198.
PickerFit::Grid PickerFit::Plan(int count, Vec2 canvas, float k) {
    Grid g;
    if (k <= 0) k = 1;
    g.entry = {kEntry.x, std::max(kEntry.y, kTargetPx / k)};
    g.rowStep = g.entry.y + std::max(kRowGap, kGapPx / k);
    const float column = g.entry.x + std::max(kColumnGap, kGapPx / k);
    // Three columns while the card fits the screen's height; a wider card as the window grows wide.
    for (g.columns = 3;; ++g.columns) {
        const int rows = (count + g.columns - 1) / g.columns;
        g.card = {float(g.columns) * column + 2 * kSideMargin,
                  kListTop + float(rows) * g.rowStep + kListBottom};
        // The count check stops at a single row, or at once for an empty list; the width check
        // asks whether one more column would still fit.
        if (g.card.y <= canvas.y || g.columns >= count || g.card.x + column > canvas.x) break;
    }
    return g;
}

void PickerFit::Start() { Fit(); }

void PickerFit::Update() {
    if (Vec2{float(Screen::width()), float(Screen::height())} != fittedFor_) Fit();
}

void PickerFit::Fit() {
    fittedFor_ = {float(Screen::width()), float(Screen::height())};
    if (!card || fittedFor_.x <= 0 || fittedFor_.y <= 0) return;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &card->Object(); o && !canvas; o = o->Parent()) canvas = o->GetComponent<Canvas>();
    const float k = canvas ? canvas->ScaleFactor(fittedFor_) : 1.0f;
    const Grid g = Plan(int(entries.size()), fittedFor_ / k, k);
    card->sizeDelta = g.card;
    const float column = (g.card.x - 2 * kSideMargin) / float(g.columns);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        UiRect& r = *entries[i];
        const int c = int(i) % g.columns, row = int(i) / g.columns;
        r.anchorMin = r.anchorMax = {0, 1};
        r.pivot = {0.5f, 1};
        // The pivot is the entry's top centre, hence the half column; y is negative because rows
        // run down from the card's top.
        r.anchoredPosition = {kSideMargin + column * (float(c) + 0.5f), -kListTop - g.rowStep * float(row)};
        r.sizeDelta = g.entry;
    }
}

}  // namespace Ostrelle::Plus
