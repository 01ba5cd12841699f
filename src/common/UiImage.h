// A filled shape covering its UiRect: a panel background, a button face, an icon (circle, diamond, ring).
#pragma once

#include <memory>

#include "common/Component.h"
#include "common/Math.h"
#include "common/Sprite.h"
#include "common/Texture2D.h"

namespace Ostrelle::Common {

class UiImage : public Component {
public:
    Shape shape = Shape::Rect;
    Rgba color;
    float cornerRadius = 0;   // RoundedRect / Rect: in canvas units, capped at half the smaller side
    float ringWidth = 0.15f;  // Ring: fraction of the smaller side
    // Catches taps: the topmost target under a tap decides which button (itself or an ancestor) gets it,
    // so a dialog's backdrop shields the buttons beneath it.
    bool raycastTarget = true;
    // A picture stretched over the rectangle instead of the shape, tinted by color (white: as it is).
    std::shared_ptr<const Texture2D> texture;
};

}  // namespace Ostrelle::Common
