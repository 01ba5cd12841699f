// A ball flies straight at constant speed, looks ahead with one short ray per physics step and bounces off
// bricks and walls; it flies through pickups and lands on the floor.
#pragma once

#include "common/Component.h"
#include "common/Event.h"
#include "common/Math.h"

namespace Ostrelle::Tarvix {

class Ball : public Common::Component {
public:
    Ball() { HitFloor.Reserve(1); }  // the launcher's listener, while the ball is made
    Common::Event<Ball*> HitFloor;
    float Speed = 0;
    Common::Vec3 Direction;
    float timeToConsiderBeingStuck = 15;
    float timer = 0;
    Common::Vec3 baseOffsetDirection{0, -0.1f, 0};

    void FixedUpdate() override;
    void OnTriggerEnter(Common::Collider2D& other) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void KeepInsideWalls(Common::Vec3& position);
};

}  // namespace Ostrelle::Tarvix
