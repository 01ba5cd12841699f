// Where the playfield's looks may draw: the side walls' and the floor's inner faces, the grid's step and the
// launcher, as the controller laid them out (the world keeps them through every resize).
#pragma once

#include <optional>

#include "common/Math.h"

namespace Ostrelle::Tarvix {

struct GameState;

struct PlayfieldEdges {
    float left = 0, right = 0, floor = 0, step = 0;
    float lastRowTop = 0;  // the upper edge of the grid's last row, the launcher's
    Common::Vec3 launcher;

    float Width() const { return right - left; }
    float CentreX() const { return (left + right) / 2; }
    // A label's centre x near want that keeps a line this wide (and a margin) between the walls.
    float ClampedX(float want, float width) const;

    // None until the controller and its walls, floor and launcher are there.
    static std::optional<PlayfieldEdges> Of(const GameState* gm);
};

}  // namespace Ostrelle::Tarvix
