// Keeps a wall's drawn bar the size of its box collider, which the controller sets at start-up.
#pragma once

#include <algorithm>

#include "common/Component.h"
#include "common/Physics2D.h"
#include "common/Scene.h"
#include "common/SceneObject.h"

namespace Ostrelle::Tarvix {

class ColliderLook : public Common::Component {
public:
    Common::BoxCollider2D* box = nullptr;
    Common::SceneObject* look = nullptr;  // a child carrying the sprite
    float drawnDepth = 0;                 // > 0: only this much of the box's top is drawn (the floor's band)
    // Set on a side wall: its bar stands on this floor's line and rises to the top of the view. The box
    // reaches under the floor into the launcher's band, and a window made taller after start-up shows more
    // above and below than the box covers.
    const ColliderLook* floor = nullptr;

    void Update() override {
        if (!box || !look) return;
        if (floor && floor->box) {
            StandOnFloor();
            return;
        }
        const float h = DrawnHeight();
        look->SetLocalScale({box->size.x, h, 1});
        look->SetLocalPosition({box->offset.x, box->offset.y + (box->size.y - h) * 0.5f, 0});
    }

    float DrawnHeight() const { return drawnDepth > 0 ? std::min(drawnDepth, box->size.y) : box->size.y; }

private:
    void StandOnFloor() {
        const Common::BoxCollider2D& f = *floor->box;
        const float face = f.Object().WorldPosition().y + f.offset.y + f.size.y * 0.5f;
        const float bottom = face - floor->DrawnHeight();
        // A wall's breadth past the view's edge, so no rounding leaves a gap under the window's top.
        const float top = std::max(GetScene().camera.VisibleRect().yMax() + box->size.x, face);
        const float y = Object().WorldPosition().y;
        look->SetLocalScale({box->size.x, top - bottom, 1});
        look->SetLocalPosition({box->offset.x, (top + bottom) * 0.5f - y, 0});
    }
};

}  // namespace Ostrelle::Tarvix
