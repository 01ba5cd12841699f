/*
 * Pulses the pickup's ring at the physics rate and handles its two ways out of the grid: a ball's
 * touch earns one ball, the floor earns nothing.
 */
#include "launcher/AddBall.h"

#include <cmath>

#include "common/Log.h"
#include "common/Physics2D.h"
#include "common/Random.h"
#include "common/Time.h"
#include "flow/Constants.h"
#include "flow/GameState.h"
#include "flow/Recover.h"
#include "screens/PlayfieldFx.h"

namespace Ostrelle::Tarvix {

using namespace Common;

void AddBall::Start() {
    // A random phase keeps neighbouring pickups out of step. Both values survive pooling.
    count = Random::Range(0.0f, kPi);
    if (border) startScale = border->LocalScale();
}

void AddBall::FixedUpdate() {
    count += Time::fixedDeltaTime();
    // Scaling from startScale, not from the current scale, keeps the pulse from drifting: it
    // swings between 0.9 and 1.1 of it about every 0.63 seconds.
    if (border) border->SetLocalScale(startScale * (1 + 0.1f * std::sin(10 * count)));
}

void AddBall::OnTriggerEnter(Collider2D& other) {
    const std::string& tag = other.Object().tag;
    GameState* gm = GameState::instance;
    if (tag == Constants::BALL_TAG) {
        OnCollision.Raise(this);
        // Position and scale are read before pooling, which resets both.
        if (PlayfieldFx* fx = PlayfieldFx::instance)
            fx->FloatUp(Object().WorldPosition(), Rgba::Hex(0x5BE38C), std::fabs(Object().WorldScale().x));
        Recover::TakeOutOfGrid(&Object());
        // A lost turn zeroes this count, so its pickups add no ball.
        if (gm) gm->ballToAddCount += 1;  // paid out when the launcher is handed back
    }
    if (tag == Constants::FLOOR_TAG) {
        Log::Debug("-----------------------2");
        Recover::TakeOutOfGrid(&Object());
    }
}

}  // namespace Ostrelle::Tarvix
