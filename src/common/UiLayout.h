// Where every object of a layout tree lands on the screen. Pure functions of the tree and the screen size,
// shared by painting and tap handling, and easy to check in tests.
//
// Layout runs in canvas units (screen pixels / scale factor); the result is screen pixels with y up from the
// bottom edge, like pointer positions. An object without a UiRect fills its parent. An object's local scale
// (x, y) scales it and its subtree about its pivot, as a button "pop" tween expects. Inactive objects and
// their subtrees are left out.
#pragma once

#include <optional>
#include <vector>

#include "common/Math.h"

namespace Ostrelle::Common {

class Canvas;
class Scene;
class SceneObject;
class UiButton;

struct UiNode {
    SceneObject* object = nullptr;
    FloatRect rect;   // screen pixels, y up
    float scale = 1;  // screen pixels per canvas unit here (vertical), for text sizes and corner radii
    int parent = -1;  // index of the parent's node, -1 for the canvas root
};

class UiLayout {
public:
    // Every active object under (and including) the canvas's object, in paint order (parents before
    // children, earlier siblings first).
    static void Compute(const Canvas& canvas, Vec2 screenPixels, std::vector<UiNode>& out);
    static std::vector<UiNode> Compute(const Canvas& canvas, Vec2 screenPixels);

    // The object's rectangle on a screen of this size; nothing if it is not under an active canvas.
    static std::optional<FloatRect> ScreenRect(const SceneObject& object, Vec2 screenPixels);
    // The same, on the running camera's screen.
    static std::optional<FloatRect> ScreenRect(const SceneObject& object);

    // The active, enabled root canvases of the scene in paint order (sortingOrder, then scene order).
    static std::vector<Canvas*> Canvases(const Scene& scene);
    static void Canvases(const Scene& scene, std::vector<Canvas*>& out);
    // The button a tap at this screen point (pixels, y up) belongs to: the topmost tap target under the
    // point, then its nearest button (itself or an ancestor). nullptr when that button cannot take taps, or
    // the topmost target is not inside one, or nothing is hit.
    static UiButton* ButtonAt(const Scene& scene, Vec2 screenPoint, Vec2 screenPixels);
};

}  // namespace Ostrelle::Common
