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
    // Each box may stand off its object (the floor hangs below its line).
    const auto& l = *gm->leftWall;
    const auto& r = *gm->rightWall;
    const auto& f = *gm->bottomWall;
    e.left = l.Object().WorldPosition().x + l.offset.x + l.size.x * 0.5f;
    e.right = r.Object().WorldPosition().x + r.offset.x - r.size.x * 0.5f;
    e.floor = f.Object().WorldPosition().y + f.offset.y + f.size.y * 0.5f;
    e.step = gm->stepX;
    // The grid holder puts row r at -r steps (GameManager::GetPositionFromModel).
    if (gm->gridContainer)
        e.lastRowTop =
            gm->gridContainer->TransformPoint({0, -e.step * float(gm->numberOfRow), 0}).y + e.step / 2;
    e.launcher = gm->player->Object().WorldPosition();
    return e;
}

}  // namespace Ostrelle::Tarvix
