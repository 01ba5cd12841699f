/*
 * Slides an object in a straight line over a set time, with DOMove running the coroutine on a
 * TweenRunner that it adds at the first move and reuses later.
 */
#include "flow/SimpleTween.h"

#include <algorithm>

#include "common/Time.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void SimpleTween::DOMove(SceneObject& target, Vec3 start, Vec3 end, float time, float delay) {
    TweenRunner* runner = target.GetComponent<TweenRunner>();
    if (!runner) runner = target.AddComponent<TweenRunner>();
    runner->StartRoutine(DOMoveCoroutine(target, start, end, time, delay));
}

Routine SimpleTween::DOMoveCoroutine(SceneObject& target, Vec3 start, Vec3 end, float time, float delay) {
    co_await WaitForSeconds{delay};  // taken even for 0: nothing moves before a later frame
    target.SetWorldPosition(start);
    float e = 0;
    while (e < time) {
        e += Time::deltaTime();
        // The last frame usually overshoots: 0.51 s of a 0.5 s move gives 1.02, clamped to 1.
        const float t = std::clamp(e / time, 0.0f, 1.0f);
        target.SetWorldPosition(start + (end - start) * t);
        co_await NextFrame{};
    }
    // A time of 0 skips the loop and lands here directly.
    target.SetWorldPosition(end);
}

}  // namespace Ostrelle::Tarvix
