// Paints the screen layout through a painter: every canvas of the scene in order, each tree in paint order
// (an object's image, then its text, then its children). Line breaking and font fitting happen here, so
// every painter lays text out the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/Math.h"

namespace Ostrelle::Common {

class Canvas;
class IUiPainter;
class Scene;
class UiText;

class UiRenderer {
public:
    // screenPixels is the size of the target being painted (the window, or an off-screen picture).
    static void PaintScene(const Scene& scene, IUiPainter& painter, Vec2 screenPixels);
    static void PaintCanvas(const Canvas& canvas, IUiPainter& painter, Vec2 screenPixels);

    // Lines of text as drawn in a box maxWidth pixels wide: "\n" always breaks; with wrap, lines also break
    // at spaces, and a word wider than the box breaks between characters.
    static std::vector<std::string> BreakLines(std::string_view text, bool wrap, float maxWidth,
                                               int pixelSize, bool bold, IUiPainter& painter);
    // The same into lines kept between calls: each keeps its buffer, so painting the same texts every
    // frame allocates nothing once they have grown.
    struct Lines {
        std::vector<std::string> lines;
        std::size_t count = 0;
        void Clear() { count = 0; }
        std::string& Add();
    };
    static void BreakLines(std::string_view text, bool wrap, float maxWidth, int pixelSize, bool bold,
                           IUiPainter& painter, Lines& out);
    // A label's lines as drawn at this size: BreakLines with the label's wrap, then at most its maxLines, the
    // last of them cut short with an ellipsis when lines were dropped.
    static void LabelLines(const UiText& label, float maxWidth, int pixelSize, IUiPainter& painter,
                           Lines& out);
    // The font size, in pixels, a label is drawn at inside a box of this size (after shrinkToFit; a label
    // with maxLines shrinks until its whole text takes no more lines than that, each word whole).
    static int FittedPixelSize(const UiText& label, Vec2 boxPixels, float scale, IUiPainter& painter);
};

}  // namespace Ostrelle::Common
