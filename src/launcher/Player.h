// The launcher: aims with a dotted line, fires the volley, collects the balls and reports the end of the
// volley.
#pragma once

#include <vector>

#include "common/Component.h"
#include "common/Event.h"
#include "common/Math.h"
#include "common/Routine.h"
#include "common/SceneObject.h"
#include "common/Sprite.h"
#include "common/Template.h"

namespace Ostrelle::Tarvix {

class Ball;

class Player : public Common::Component {
public:
    const Common::Template* ballTemplate = nullptr;
    Common::TextLabel* nRemainingBalls = nullptr;
    Common::SpriteRenderer* spriteRenderer = nullptr;
    float offsetRotation = 10;
    float numberOfPointDots = 10;
    const Common::Template* dotTemplate = nullptr;
    std::vector<Common::SceneObject*> trajectoryDots;
    std::vector<Ball*> balls;
    int stopedBallsCount = 0;
    float threshold = 0.1f;
    float cancelSwipe = 0.5f;  // grid steps: a release closer than this to the press point fires nothing
    Common::Event<> TurnEnded;
    Common::SceneObject* PointDotsPool = nullptr;
    Common::SceneObject* BallsPool = nullptr;
    Common::FloatRect ScreenRect;
    float Speed = 0;
    float SpawnFrequency = 0;
    float BallScale = 0;

    bool AllBallsStoped() const { return stopedBallsCount == int(balls.size()); }

    ~Player() override;
    void SetUpTrajectoryDots();
    void SetUpBalls();
    void AddBall();
    void ResetAddBall();
    void StartTurn();
    void StartFiring(Common::Vec3 worldPosition);
    void Fire(Common::Vec3 swipe);
    void EndFiring(Common::Vec3 swipe);
    // Whether a release with this swipe vector would fire (angle, wall and cancel rules).
    bool ShotAllowed(Common::Vec3 swipe) const;
    Common::Routine SpawnBallsCoroutine(Common::Vec3 swipe);
    void SetTrajectoryPoints(Common::Vec3 start, Common::Vec2 direction);
    void OnBallHitWall(Ball* ball);
    void SetNRemainingBalls(int count);
    void DisplayNRemainingBalls(bool shown);
    void SubscribeToInputManager();
    void UnsubscribeToInputManager();
    void EndTurn();
    void DisplayPlayer(bool shown);
};

}  // namespace Ostrelle::Tarvix
