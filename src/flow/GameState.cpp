/*
 * Works out where the left, right and top walls end on the playfield side and keeps the result
 * until the physics step count changes.
 */
#include "flow/GameState.h"

#include <cmath>

#include "common/Physics2D.h"
#include "common/SceneObject.h"
#include "common/Time.h"

namespace Ostrelle::Tarvix {

using namespace Common;

const GameState::WallFaces* GameState::ReadFaces() {
    if (!leftWall || !rightWall || !topWall) return nullptr;
    if (facesStep_ != Time::fixedStepCount()) {
        auto face = [](const BoxCollider2D* wall, float sign, bool vertical) {
            const SceneObject& o = wall->Object();
            // The sign points from the wall's centre into the playfield: a left wall at x -3 with
            // size 1 and scale 0.5 has its face at -2.75.
            const Vec3 scale = o.WorldScale();
            return vertical ? o.WorldPosition().x + sign * wall->size.x * std::fabs(scale.x) * 0.5f
                            : o.WorldPosition().y + sign * wall->size.y * std::fabs(scale.y) * 0.5f;
        };
        faces_ = {face(leftWall, 1, true), face(rightWall, -1, true), face(topWall, -1, false)};
        facesStep_ = Time::fixedStepCount();
    }
    return &faces_;
}

}  // namespace Ostrelle::Tarvix
