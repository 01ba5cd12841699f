// What the renderer draws in the world: flat shapes and text labels. A shape fills the object's local unit
// square [-0.5, 0.5]^2, transformed by the object's world position, rotation and scale. No image files.
#pragma once

#include <string>

#include "common/Component.h"
#include "common/Math.h"

namespace Ostrelle::Common {

enum class Shape {
    Rect,
    RoundedRect,
    RightTriangle,  // right angle at the bottom-left corner; rotate the object for the other three
    Circle,
    Ring,
    Diamond,
};

class SpriteRenderer : public Component {
public:
    Shape shape = Shape::Rect;
    Rgba color;
    int order = 0;               // higher draws later (on top)
    float ringWidth = 0.15f;     // Ring: thickness as a fraction of the size
    float cornerRadius = 0.12f;  // RoundedRect: as a fraction of the smaller side
};

// A line of text centred on the object. Height is the cap-to-descender height in world units, before scale.
class TextLabel : public Component {
public:
    std::string text;
    Rgba color;
    float height = 0.4f;
    bool bold = true;
    int order = 10;
    // A rim in this colour round the letters (none while see-through), this share of the height wide; it
    // fades with the text.
    Rgba outline{0, 0, 0, 0};
    float outlineWidth = 0.07f;
};

}  // namespace Ostrelle::Common
