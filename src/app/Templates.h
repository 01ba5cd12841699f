// The scene's templates: the five bricks, the ball, the aiming dot, the two pickups, and the launcher with
// its ball and dot holders. Every shape is drawn in code; sizes are in grid steps (the game scales by it).
#pragma once

#include <vector>

#include "common/Scene.h"
#include "common/Template.h"

namespace Ostrelle::Tarvix {

class Player;

// Brick shapes in template order: Type is the index.
enum class BrickShape { Square = 0, Triangle = 1, Triangle90 = 2, Triangle180 = 3, Triangle270 = 4 };
inline constexpr int kBrickShapeCount = 5;

Common::Template MakeBrickTemplate(BrickShape shape);
// "Square", "Triangle", "Triangle90", "Triangle180", "Triangle270".
std::vector<Common::Template> MakeBrickTemplates();
Common::Template MakeBallTemplate();
Common::Template MakeDotTemplate();
Common::Template MakeAddBallTemplate();
Common::Template MakeAddDiamondTemplate();

// Kept for the life of the program: the launcher holds pointers to them.
const Common::Template& BallTemplate();
const Common::Template& DotTemplate();

// The launcher ("Player") at the origin with its sprite and "x<count>" label, plus the root holders
// "BallsPool" and "PointDotsPool". The holders are not under the launcher: balls in flight must not follow
// it, and their scale must not take the launcher's. Balls are also kept from touching each other.
Player* MakeLauncher(Common::Scene& scene);

}  // namespace Ostrelle::Tarvix
