// Straight-line moves over time. Each move runs on the moved object's own tween component, so it stops when
// that object is deactivated.
#pragma once

#include "common/Component.h"
#include "common/Math.h"
#include "common/Routine.h"
#include "common/SceneObject.h"

namespace Ostrelle::Tarvix {

class SimpleTween {
public:
    static void DOMove(Common::SceneObject& target, Common::Vec3 start, Common::Vec3 end, float time,
                       float delay);
    static Common::Routine DOMoveCoroutine(Common::SceneObject& target, Common::Vec3 start, Common::Vec3 end,
                                           float time, float delay);
};

// The script component that carries an object's moves.
class TweenRunner : public Common::Component {};

}  // namespace Ostrelle::Tarvix
