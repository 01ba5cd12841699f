// What the game controller's neighbours read of it: its scene settings, the playfield (the grid's step,
// objects and walls, the launcher) and the game's state (turn, score, the ball's price, whether one can be
// bought). GameManager carries these as its own fields (it derives from GameState), so
// GameManager::instance->nScore is the same field; code that only reads or sets them includes this small
// header, not the controller's, and goes through GameState::instance.
#pragma once

#include <cstdint>
#include <vector>

#include "common/Math.h"
#include "common/Time.h"
#include "flow/GameManagerSettings.h"

namespace Ostrelle::Common {
class BoxCollider2D;
class SceneObject;
}  // namespace Ostrelle::Common

namespace Ostrelle::Tarvix {

class Player;

struct GameState : GameManagerSettings {
    // The controller's, from its Awake until it goes away.
    static inline GameState* instance = nullptr;

    Common::FloatRect screenRect;                    // the playfield as measured at start-up, in world units
    float stepX = 0;                                 // one grid cell, in world units
    std::vector<Common::SceneObject*> gameObjsList;  // bricks and pickups in the grid, oldest first
    Common::Vec3 bottomLimit;                        // where the launcher stands
    int nTurn = 0;
    int nScore = 0;
    int ballCost = 3;
    int playerBallCount = 1;
    bool canBuyBall = false;
    int ballToAddCount = 0;
    Player* player = nullptr;
    Common::BoxCollider2D* leftWall = nullptr;
    Common::BoxCollider2D* rightWall = nullptr;
    Common::BoxCollider2D* bottomWall = nullptr;
    Common::BoxCollider2D* topWall = nullptr;
    Common::SceneObject* background = nullptr;
    Common::SceneObject* gridContainer = nullptr;

    // The side walls' and the top wall's inner faces, read once per physics step however many balls ask.
    // nullptr while a wall is not wired.
    struct WallFaces {
        float left, right, top;
    };
    const WallFaces* InnerFaces() {
        const bool read = facesStep_ == Common::Time::fixedStepCount() && leftWall && rightWall && topWall;
        return read ? &faces_ : ReadFaces();
    }

private:
    const WallFaces* ReadFaces();
    WallFaces faces_{};
    std::uint64_t facesStep_ = UINT64_MAX;  // the physics step faces_ was read in
};

}  // namespace Ostrelle::Tarvix
