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
#include "common/Stock.h"
#include "common/Template.h"

namespace Ostrelle::Tarvix {

class Ball;

// Why a release would not fire: too short to be an aim (a tap, or brought back to the press point), too
// flat, or towards a wall the launcher stands against.
enum class AimRefusal { None, Short, Flat, Wall };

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
    float bounceDots = 3;  // grid steps of the bounce the aiming line shows
    Common::Rgba aimColor = Common::Rgba::Hex(0xFFFFFF, 0.85f);
    // The aim would not fire: grey, yet over 3:1 against the playfield so the line still reads.
    Common::Rgba refusedAimColor = Common::Rgba::Hex(0x858CA6);
    float cancelSwipe = 0.5f;  // grid steps: a release closer than this to the press point fires nothing
    Common::Event<> TurnEnded;
    Common::SceneObject* PointDotsPool = nullptr;
    Common::SceneObject* BallsPool = nullptr;
    Common::FloatRect ScreenRect;
    float Speed = 0;
    float SpawnFrequency = 0;
    float BallScale = 0;

private:
    bool inFlight_ = false;
    bool aimAllowed_ = true;
    std::size_t launched_ = 0;  // balls of the current volley that have left the launcher
    Common::Stock ballStock_;

public:
    bool AllBallsStoped() const { return stopedBallsCount == int(balls.size()); }
    // From the release that fires until the last ball of that volley is back.
    bool InFlight() const { return inFlight_; }

    ~Player() override;
    void SetUpTrajectoryDots();
    void SetUpBalls();
    void AddBall();
    // Makes balls ahead at a hand-over, so that adding toAdd balls and buying one before the volley take
    // balls made ahead. The spares are made in chunks that at least double the launcher's capacity (balls
    // plus spares): rare, and each one's cost amortised over all the balls it makes room for.
    void MakeBallsAhead(std::size_t toAdd);
    std::size_t SpareBalls() const { return ballStock_.Waiting(); }
    static constexpr std::size_t kFirstSpareBalls = 64;
    void ResetAddBall();
    void StartTurn();
    void StartFiring(Common::Vec3 worldPosition);
    void Fire(Common::Vec3 swipe);
    void EndFiring(Common::Vec3 swipe);
    // Whether a release with this swipe vector would fire (angle, wall and cancel rules), and if not, why.
    bool ShotAllowed(Common::Vec3 swipe) const { return Refusal(swipe) == AimRefusal::None; }
    AimRefusal Refusal(Common::Vec3 swipe) const;
    // Between the hand-over and the release that fires: a drag aims.
    bool Listening() const;
    Common::Routine SpawnBallsCoroutine(Common::Vec3 swipe);
    void SetTrajectoryPoints(Common::Vec3 start, Common::Vec2 direction);
    void OnBallHitWall(Ball* ball);
    // Ends the volley at once: the launch stops, every ball in flight lands straight below where it is (the
    // first one places the launcher, as usual), and TurnEnded follows once. Nothing outside a volley.
    void RecallBalls();
    void SetNRemainingBalls(int count);
    void DisplayNRemainingBalls(bool shown);
    void SubscribeToInputManager();
    void UnsubscribeToInputManager();
    void EndTurn();
    void DisplayPlayer(bool shown);
};

}  // namespace Ostrelle::Tarvix
