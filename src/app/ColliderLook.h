// Keeps a wall's drawn bar the size of its box collider, which the controller sets at start-up.
#pragma once

#include <algorithm>

#include "common/Component.h"
#include "common/Physics2D.h"
#include "common/SceneObject.h"

namespace Ostrelle::Tarvix {

class ColliderLook : public Common::Component {
public:
    Common::BoxCollider2D* box = nullptr;
    Common::SceneObject* look = nullptr;  // a child carrying the sprite
    float drawnDepth = 0;                 // > 0: only this much of the box's top is drawn (the floor's band)

    void Update() override {
        if (!box || !look) return;
        const float h = drawnDepth > 0 ? std::min(drawnDepth, box->size.y) : box->size.y;
        look->localScale = {box->size.x, h, 1};
        look->localPosition = {box->offset.x, box->offset.y + (box->size.y - h) * 0.5f, 0};
    }
};

}  // namespace Ostrelle::Tarvix
