// What the screen layout needs from a renderer. Rectangles are target pixels with the origin at the top-left
// and y down, as render targets count them; sizes are pixels. The layout code does all placement (line
// breaking included); a painter only fills shapes and draws single lines of text.
#pragma once

#include <memory>
#include <string_view>

#include "common/Math.h"
#include "common/Sprite.h"
#include "common/Texture2D.h"

namespace Ostrelle::Common {

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
// 0 left / upper, 1 centre / middle, 2 right / lower.
constexpr int HorizontalPart(TextAlign a) { return static_cast<int>(a) % 3; }
constexpr int VerticalPart(TextAlign a) { return static_cast<int>(a) / 3; }

class IUiPainter {
public:
    virtual ~IUiPainter() = default;

    // A rectangle, its corners rounded with this radius in pixels (0: square).
    virtual void FillRect(const FloatRect& rect, const Rgba& color, float cornerRadius) = 0;
    // A shape inscribed in rect: a circle becomes an ellipse in a non-square rect; ringWidth is the ring's
    // thickness as a fraction of the smaller side. RoundedRect uses ringWidth as its corner radius fraction.
    virtual void FillShape(const FloatRect& rect, Shape shape, const Rgba& color, float ringWidth) = 0;
    // One line of text, pixelSize high from the top of the capitals to the bottom of the descenders (as
    // world labels count height), aligned inside rect; a middle alignment centres the capitals. May overflow.
    virtual void DrawText(std::string_view text, const FloatRect& rect, int pixelSize, const Rgba& color,
                          bool bold, TextAlign alignment) = 0;
    // A picture stretched over rect, its colours multiplied by tint. Painters that cannot draw pictures
    // leave the rectangle empty.
    virtual void DrawImage(const FloatRect& /*rect*/, const std::shared_ptr<const Texture2D>& /*image*/,
                           const Rgba& /*tint*/) {}
    // Width of the line and the distance from one line to the next, in pixels.
    virtual Vec2 MeasureText(std::string_view text, int pixelSize, bool bold) = 0;
};

}  // namespace Ostrelle::Common
