#include "screens/PlayfieldEdges.h"

#include <algorithm>

#include "common/Physics2D.h"
#include "flow/GameState.h"
#include "launcher/Player.h"

namespace Ostrelle::Tarvix {

float PlayfieldEdges::ClampedX(float want, float width) const {
    const float half = std::min(width / 2 + step * 0.2f, Width() / 2);
    return std::clamp(want, left + half, right - half);
}

std::optional<PlayfieldEdges> PlayfieldEdges::Of(const GameState* gm) {
    if (!gm || !gm->leftWall || !gm->rightWall || !gm->bottomWall || !gm->player || !(gm->stepX > 0))
        return std::nullopt;
    PlayfieldEdges e;
    e.left = gm->leftWall->Object().WorldPosition().x + gm->leftWall->size.x * 0.5f;
    e.right = gm->rightWall->Object().WorldPosition().x - gm->rightWall->size.x * 0.5f;
    e.floor = gm->bottomWall->Object().WorldPosition().y + gm->bottomWall->size.y * 0.5f;
    e.step = gm->stepX;
    e.launcher = gm->player->Object().WorldPosition();
    return e;
}

}  // namespace Ostrelle::Tarvix
