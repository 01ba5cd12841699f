#include "launcher/Ball.h"

#include <cmath>
#include <typeinfo>

#include "common/Physics2D.h"
#include "common/SceneObject.h"
#include "common/Time.h"
#include "flow/Constants.h"
#include "flow/GameState.h"
#include "launcher/Block.h"
#include "screens/Sound.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
// Balls never see themselves or each other.
constexpr std::uint32_t kBallCastMask = ~LayerBit(BALL_LAYER);

// A brick's Block comes after its collider: looked for from the back by its exact type, it is found at
// once (a dynamic_cast compares type names along the way, and walks the collider's type tree to fail).
Block* BlockOf(const SceneObject& obj) {
    const auto& components = obj.Components();
    for (std::size_t i = components.size(); i-- > 0;) {
        Component* c = components[i].get();
        if (typeid(*c) == typeid(Block)) return static_cast<Block*>(c);
    }
    return nullptr;
}
}  // namespace

void Ball::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    SceneObject& self = Object();
    Vec3 position = self.WorldPosition() + Direction * dt * Speed;
    KeepInsideWalls(position);
    self.SetWorldPosition(position);
    timer += dt;

    const RaycastHit2D hit =
        Physics2D::Raycast(position.xy(), Direction.xy(), Speed * dt * 1.2f, kBallCastMask);
    if (!hit) return;

    const std::string& tag = hit.object->tag;
    if (tag == Constants::HITABLE_TAG) {
        if (Block* block = BlockOf(*hit.object)) block->BallHit(*this);
        if (Sound::instance) Sound::instance->PlayHitSound();
        timer = 0;
    }
    if (tag == Constants::FLOOR_TAG) return;  // keep going down until the floor is actually touched
    if (tag == Constants::PICKABLE_TAG) {
        if (Sound::instance) Sound::instance->PlayCoinSound();
        timer = 0;
        return;  // fly through; the pickup collects itself
    }

    // The normal was taken before any hit, so a brick that just broke still turns the ball.
    Vec3 offset;
    if (timer >= timeToConsiderBeingStuck) {
        timer = 0;
        offset = baseOffsetDirection;
    }
    const Vec3 n{hit.normal.x, hit.normal.y, 0};
    Direction = Direction - n * (2 * Vec3::Dot(Direction, n)) + offset;
}

void Ball::KeepInsideWalls(Vec3& position) {
    // A bounce in a corner can turn the ball into the other wall closer than one step; the walls are thinner
    // than a step and a ray from inside a wall does not see it, so the ball would leave the playfield for
    // good and the volley would never end. Such a ball bounces off the wall's inner face instead.
    GameState* gm = GameState::instance;
    const GameState::WallFaces* faces = gm ? gm->InnerFaces() : nullptr;
    if (!faces) return;
    const float left = faces->left, right = faces->right, top = faces->top;
    if (position.x < left) {
        position.x = 2 * left - position.x;
        Direction.x = std::fabs(Direction.x);
    } else if (position.x > right) {
        position.x = 2 * right - position.x;
        Direction.x = -std::fabs(Direction.x);
    }
    if (position.y > top) {
        position.y = 2 * top - position.y;
        Direction.y = -std::fabs(Direction.y);
    }
}

void Ball::OnTriggerEnter(Collider2D& other) {
    if (other.Object().tag == Constants::FLOOR_TAG) HitFloor.Raise(this);
}

void Ball::OnEnable() { timer = 0; }
void Ball::OnDisable() { timer = 0; }

}  // namespace Ostrelle::Tarvix
