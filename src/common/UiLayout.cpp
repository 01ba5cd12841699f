/*
 * Lays out a canvas tree from the root down and answers which button a point falls on. Rectangles
 * are resolved in canvas units, while a Map carried alongside turns them into screen pixels and
 * takes up local scales. Walk does this for a whole tree and ScreenRect for one object's chain of
 * ancestors, both through Place, so their results agree. ButtonAt reads the canvases and their
 * nodes backwards, from the last painted to the first.
 */
#include "common/UiLayout.h"

#include <algorithm>

#include "common/Canvas.h"
#include "common/Scene.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiRect.h"
#include "common/UiText.h"

namespace Ostrelle::Common {

namespace {

// Canvas space to screen pixels: screen = offset + scale * canvas, per axis.
struct Map {
    Vec2 scale{1, 1};
    // Local scale goes into the map and never into the layout rectangle, so children of a scaled
    // object are still laid out against its unscaled size.
    Vec2 offset;
    FloatRect Apply(const FloatRect& r) const {
        return {offset.x + scale.x * r.x, offset.y + scale.y * r.y, scale.x * r.width, scale.y * r.height};
    }
};

// The child's layout rectangle inside its parent's, and the map its subtree is drawn with.
void Place(const SceneObject& obj, const FloatRect& parentRect, const Map& parentMap, FloatRect& rect,
           Map& map) {
    const UiRect* ui = obj.GetComponent<UiRect>();
    rect = ui ? ui->Resolve(parentRect) : parentRect;
    const Vec2 pivot = ui ? ui->pivot : Vec2{0.5f, 0.5f};
    const Vec2 s{obj.LocalScale().x, obj.LocalScale().y};
    map = parentMap;
    if (s.x != 1 || s.y != 1) {
        const Vec2 p{rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height};
        map.scale = {parentMap.scale.x * s.x, parentMap.scale.y * s.y};
        // The offset keeps the pivot p where the parent's map puts it. With parent scale 2, offset
        // 0, p = 100 and s = 1.5, the scale becomes 3 and the offset 2 * 100 * -0.5 = -100, so p
        // lands on 300 - 100 = 200, as before.
        map.offset = {parentMap.offset.x + parentMap.scale.x * p.x * (1 - s.x),
                      parentMap.offset.y + parentMap.scale.y * p.y * (1 - s.y)};
    }
}

void Walk(SceneObject& obj, const FloatRect& layoutRect, const Map& map, int parent,
          std::vector<UiNode>& out) {
    // Taken before the push, so it is this node's own position. A parent's index is therefore
    // lower than its children's, which UiRenderer::PaintCanvas relies on.
    const int index = int(out.size());
    out.push_back({&obj, map.Apply(layoutRect), map.scale.y, parent});
    for (const auto& child : obj.Children()) {
        if (!child->ActiveSelf()) continue;
        FloatRect rect;
        Map childMap;
        Place(*child, layoutRect, map, rect, childMap);
        Walk(*child, rect, childMap, index, out);
    }
}

const Canvas* RootCanvasOf(const SceneObject& object) {
    const Canvas* found = nullptr;
    // The climb goes on past the first canvas found, so the outermost one wins; it starts at the
    // object itself.
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (const auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

void CollectCanvases(const SceneObject& obj, std::vector<Canvas*>& out) {
    if (!obj.ActiveSelf()) return;
    // A disabled canvas does not end the descent: enabled canvases below it are collected in their
    // own right.
    if (auto* c = obj.GetComponent<Canvas>(); c && c->enabled) {
        out.push_back(c);
        return;  // inner canvases belong to this tree
    }
    for (const auto& child : obj.Children()) CollectCanvases(*child, out);
}

// A button counts by its enabled flag, not by interactable, so one that refuses taps still covers
// what lies beneath it.
bool IsTapTarget(const SceneObject& obj) {
    if (const auto* b = obj.GetComponent<UiButton>(); b && b->enabled) return true;
    if (const auto* i = obj.GetComponent<UiImage>(); i && i->enabled && i->raycastTarget) return true;
    if (const auto* t = obj.GetComponent<UiText>(); t && t->enabled && t->raycastTarget) return true;
    return false;
}

}  // namespace

void UiLayout::Compute(const Canvas& canvas, Vec2 screen, std::vector<UiNode>& out) {
    out.clear();
    SceneObject& root = canvas.Object();
    if (!root.ActiveInHierarchy()) return;
    const float k = canvas.ScaleFactor(screen);
    // Dividing by k gives the screen in canvas units and the map multiplies it back: 1080 pixels
    // at k = 0.5 are 2160 units. The scale factor must not be zero.
    const FloatRect rootRect{0, 0, screen.x / k, screen.y / k};
    Walk(root, rootRect, Map{{k, k}, {}}, -1, out);
}

std::vector<UiNode> UiLayout::Compute(const Canvas& canvas, Vec2 screen) {
    std::vector<UiNode> out;
    Compute(canvas, screen, out);
    return out;
}

std::optional<FloatRect> UiLayout::ScreenRect(const SceneObject& object, Vec2 screen) {
    const Canvas* canvas = RootCanvasOf(object);
    if (!canvas || !object.ActiveInHierarchy() || !canvas->enabled) return std::nullopt;
    // Kept between calls, as ButtonAt's lists: an effect asks where a control is without allocating.
    thread_local std::vector<const SceneObject*> chain;
    if (chain.capacity() == 0) chain.reserve(64);  // deeper than any screen's tree
    chain.clear();
    // Collects the object and its ancestors below the canvas, innermost first. For the canvas's
    // own object the list stays empty and the result is the whole screen.
    for (const SceneObject* o = &object; o != &canvas->Object(); o = o->Parent()) chain.push_back(o);
    const float k = canvas->ScaleFactor(screen);
    FloatRect rect{0, 0, screen.x / k, screen.y / k};
    Map map{{k, k}, {}};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        FloatRect childRect;
        Map childMap;
        // Place writes map.scale before it reads parentMap.scale for the offset, so its outputs
        // must be separate variables from its inputs.
        Place(**it, rect, map, childRect, childMap);
        rect = childRect;
        map = childMap;
    }
    return map.Apply(rect);
}

std::optional<FloatRect> UiLayout::ScreenRect(const SceneObject& object) {
    const Camera& c = object.GetScene().camera;
    return ScreenRect(object, {float(c.pixelWidth), float(c.pixelHeight)});
}

// The strict comparison in the sort keeps scene order among equals: orders 10, 0, 10 become 0, 10,
// 10 with the two tens unswapped.
void UiLayout::Canvases(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (const auto& root : scene.Roots()) CollectCanvases(*root, out);
    // A stable insertion sort: a handful of canvases, and std::stable_sort would take a heap buffer.
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j)
            std::swap(out[j - 1], out[j]);
}

std::vector<Canvas*> UiLayout::Canvases(const Scene& scene) {
    std::vector<Canvas*> out;
    Canvases(scene, out);
    return out;
}

UiButton* UiLayout::ButtonAt(const Scene& scene, Vec2 point, Vec2 screen) {
    // Kept between taps, so a tap allocates nothing once they have grown (the runtime is single-threaded;
    // thread_local keeps a second thread from sharing them all the same).
    thread_local std::vector<Canvas*> canvases;
    thread_local std::vector<UiNode> nodes;
    Canvases(scene, canvases);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        // Such a canvas is passed over whole: it neither takes the tap nor shields the canvases
        // below.
        if (!(*c)->receivesTaps) continue;
        Compute(**c, screen, nodes);
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            if (!IsTapTarget(*n->object) || !n->rect.Contains(point)) continue;
            // Turns the reverse iterator into a forward index (for the last of 5 nodes, 5 - 0 - 1
            // = 4), then follows parent links until -1.
            for (int i = int(nodes.rend() - n) - 1; i >= 0; i = nodes[std::size_t(i)].parent) {
                // The nearest enabled button settles the tap even when it cannot take it; an outer
                // button is not tried instead.
                if (auto* b = nodes[std::size_t(i)].object->GetComponent<UiButton>(); b && b->enabled)
                    return b->CanTakeTaps() ? b : nullptr;
            }
            return nullptr;  // a plain surface: it shields whatever lies beneath
        }
    }
    return nullptr;
}

}  // namespace Ostrelle::Common
