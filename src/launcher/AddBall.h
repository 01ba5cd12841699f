// The extra-ball pickup: a pulsing ring; a ball that touches it adds a ball at the next turn.
#pragma once

#include "common/Component.h"
#include "common/Event.h"
#include "common/Math.h"
#include "common/SceneObject.h"

namespace Ostrelle::Tarvix {

class AddBall : public Common::Component {
public:
    Common::SceneObject* border = nullptr;
    Common::Event<AddBall*> OnCollision;
    Common::Vec3 startScale;
    float count = 0;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Common::Collider2D& other) override;
};

}  // namespace Ostrelle::Tarvix
