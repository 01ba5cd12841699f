// Keeps a wall's drawn bar the size of its box collider, which the controller sets at start-up.
#pragma once

#include "common/Component.h"
#include "common/Physics2D.h"
#include "common/SceneObject.h"

namespace Ostrelle::Tarvix {

class ColliderLook : public Common::Component {
public:
    Common::BoxCollider2D* box = nullptr;
    Common::SceneObject* look = nullptr;  // a child carrying the sprite

    void Update() override {
        if (box && look) look->localScale = {box->size.x, box->size.y, 1};
    }
};

}  // namespace Ostrelle::Tarvix
