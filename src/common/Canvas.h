// The root of one screen-layout tree. Its object covers the whole screen; everything below it with a UiRect
// is laid out inside it and painted over the world, in tree order (later siblings on top). Canvases paint
// in sortingOrder (equal orders in scene order); a canvas inside another is just part of the outer tree.
#pragma once

#include "common/Component.h"
#include "common/Math.h"

namespace Ostrelle::Common {

class CanvasScaler;

class Canvas : public Component {
public:
    int sortingOrder = 0;
    // Off: buttons under this canvas take no taps and it blocks nothing (it still paints).
    bool receivesTaps = true;

    // The scaler on the same object, or nullptr (then one canvas unit is one pixel).
    CanvasScaler* Scaler() const;
    float ScaleFactor(Vec2 screenPixels) const;
    // The screen as the running camera sees it, in pixels.
    Vec2 ScreenSize() const;
};

}  // namespace Ostrelle::Common
