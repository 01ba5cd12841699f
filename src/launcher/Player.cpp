#include "launcher/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "common/Scene.h"
#include "flow/GameManager.h"
#include "launcher/Ball.h"
#include "launcher/InputManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
// Anything shorter is a tap, not an aim.
constexpr float kZeroSwipe = 1e-10f;

float ClampLikeTheEngine(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

Player::~Player() {
    // The swipe events are class-wide and would otherwise call into a dead launcher.
    UnsubscribeToInputManager();
}

// ---- Set-up ---------------------------------------------------------------------------------------------

void Player::SetUpTrajectoryDots() {
    trajectoryDots = {};
    if (!dotTemplate) return;
    for (int i = 0; float(i) < numberOfPointDots; ++i) {
        SceneObject* dot = GetScene().Instantiate(*dotTemplate);
        dot->localScale = dot->localScale * BallScale;
        dot->SetWorldPosition({0, 0, 0});
        dot->SetActive(false);
        trajectoryDots.push_back(dot);
        dot->SetParent(PointDotsPool, true);
    }
}

void Player::SetUpBalls() {
    // The previous game's balls take no further part; free them rather than keep them parked for ever.
    for (Ball* old : balls) {
        old->HitFloor.Remove<&Player::OnBallHitWall>(this);
        GetScene().Destroy(&old->Object());
    }
    balls = {};
    AddBall();
}

void Player::AddBall() {
    if (!ballTemplate) return;
    SceneObject* obj = GetScene().Instantiate(*ballTemplate);
    obj->SetWorldPosition(Object().WorldPosition());
    obj->localScale = obj->localScale * BallScale;
    obj->name = ballTemplate->name;
    obj->SetParent(BallsPool, true);
    obj->SetActive(false);
    Ball* ball = obj->GetComponent<Ball>();
    ball->HitFloor.Add<&Player::OnBallHitWall>(this);
    balls.push_back(ball);
}

void Player::ResetAddBall() { SetNRemainingBalls(int(balls.size())); }

// ---- Turn -----------------------------------------------------------------------------------------------

void Player::StartTurn() {
    SubscribeToInputManager();
    DisplayNRemainingBalls(true);
    SetNRemainingBalls(int(balls.size()));
    SceneObject& self = Object();
    Vec3 p = self.WorldPosition();
    const float half = self.localScale.x;
    p.x = ClampLikeTheEngine(p.x, ScreenRect.xMin() + half, ScreenRect.xMax() - half);
    p.z = 0;
    self.SetWorldPosition(p);
}

void Player::StartFiring(Vec3 /*worldPosition*/) {
    const Vec3 p = Object().WorldPosition();
    for (SceneObject* dot : trajectoryDots) {
        dot->SetWorldPosition(p);
        dot->SetActive(true);
    }
    if (GameManager::instance) GameManager::instance->canBuyBall = false;
}

void Player::Fire(Vec3 swipe) {
    if (swipe.SqrLength() < kZeroSwipe) return;
    SetTrajectoryPoints(Object().WorldPosition(), swipe.xy());
}

void Player::SetTrajectoryPoints(Vec3 start, Vec2 direction) {
    const float m = direction.Length();
    const float theta = std::atan2(direction.y, direction.x);
    const float c = std::cos(theta), s = std::sin(theta);
    const GameManager* gm = GameManager::instance;
    const bool walls = gm && gm->leftWall && gm->rightWall;
    const float left = walls ? gm->leftWall->Object().WorldPosition().x : 0;
    const float right = walls ? gm->rightWall->Object().WorldPosition().x : 0;

    float factor = 0.1f;  // summed, not multiplied, so the dots land where the running sum puts them
    for (SceneObject* dot : trajectoryDots) {
        float x = start.x + m * factor * c;
        const float y = start.y + m * factor * s;
        if (walls) {
            if (x < left)
                x = 2 * left - x;
            else if (x > right)
                x = 2 * right - x;
        }
        dot->SetWorldPosition({x, y, 0});
        dot->SetActive(true);
        dot->localRotation = theta * kRad2Deg;
        factor += 0.1f;
    }
}

bool Player::ShotAllowed(Vec3 swipe) const {
    // A drag brought back to the press point (or a tap) cancels: it must not fire straight up.
    const float cancel = cancelSwipe * BallScale;
    if (swipe.SqrLength() < std::max(kZeroSwipe, cancel * cancel)) return false;
    if (Vec3::Angle(swipe, Vec3::Up()) > 90 - offsetRotation) return false;

    const SceneObject& self = Object();
    const Vec3 p = self.WorldPosition();
    const float reach = self.localScale.x + threshold;
    const float dL = Vec3::Distance(p, {ScreenRect.xMin(), p.y, 0});
    if (dL < reach && swipe.x < 0) return false;
    const float dR = Vec3::Distance(p, {ScreenRect.xMax(), p.y, 0});
    if (dR < reach && swipe.x > 0) return false;
    return true;
}

void Player::EndFiring(Vec3 swipe) {
    for (SceneObject* dot : trajectoryDots) dot->SetActive(false);

    if (!ShotAllowed(swipe)) {
        // Nothing left the launcher: the turn is still between volleys, so buying opens again.
        if (GameManager::instance) GameManager::instance->canBuyBall = true;
        return;
    }

    UnsubscribeToInputManager();
    DisplayPlayer(false);
    stopedBallsCount = 0;
    // Closed here too: a swipe begun in the top third never sent the start that would have closed it.
    if (GameManager::instance) GameManager::instance->canBuyBall = false;
    StartRoutine(SpawnBallsCoroutine(swipe));
}

Routine Player::SpawnBallsCoroutine(Vec3 swipe) {
    const Vec3 launchPoint = Object().WorldPosition();
    const Vec3 direction = swipe.Normalized();
    if (balls.empty()) co_return;
    // The count is read afresh at every launch: a ball added meanwhile still joins the volley.
    for (std::size_t i = 0;; ++i) {
        Ball* ball = balls[i];
        ball->Object().SetWorldPosition(launchPoint);
        ball->Object().SetActive(true);
        ball->Direction = direction;
        ball->Speed = Speed;
        SetNRemainingBalls(int(balls.size() - i - 1));
        if (i + 1 >= balls.size()) break;
        co_await WaitForSeconds{SpawnFrequency};
    }
    // The count label stays up for two launch periods after the last ball.
    co_await WaitForSeconds{2 * SpawnFrequency};
    DisplayNRemainingBalls(false);
}

void Player::OnBallHitWall(Ball* ball) {
    SceneObject& obj = ball->Object();
    obj.SetActive(false);
    SceneObject& self = Object();
    if (stopedBallsCount == 0) {
        self.SetWorldPosition({obj.WorldPosition().x, self.WorldPosition().y, 0});
        DisplayPlayer(true);
    }
    obj.SetWorldPosition(self.WorldPosition());
    stopedBallsCount += 1;
    if (AllBallsStoped()) TurnEnded.Raise();
}

// ---- Label, sprite, subscriptions -----------------------------------------------------------------------

void Player::SetNRemainingBalls(int count) {
    if (nRemainingBalls) nRemainingBalls->text = fmt::format("x{}", count);
}

void Player::DisplayNRemainingBalls(bool shown) {
    if (nRemainingBalls) nRemainingBalls->Object().SetActive(shown);
}

void Player::SubscribeToInputManager() {
    // Listen once, however often a turn is started.
    if (!InputManager::OnSwipeStarted.Contains<&Player::StartFiring>(this))
        InputManager::OnSwipeStarted.Add<&Player::StartFiring>(this);
    if (!InputManager::OnSwipe.Contains<&Player::Fire>(this)) InputManager::OnSwipe.Add<&Player::Fire>(this);
    if (!InputManager::OnSwipeEnded.Contains<&Player::EndFiring>(this))
        InputManager::OnSwipeEnded.Add<&Player::EndFiring>(this);
}

void Player::UnsubscribeToInputManager() {
    InputManager::OnSwipeStarted.Remove<&Player::StartFiring>(this);
    InputManager::OnSwipe.Remove<&Player::Fire>(this);
    InputManager::OnSwipeEnded.Remove<&Player::EndFiring>(this);
}

void Player::EndTurn() { TurnEnded.Raise(); }

void Player::DisplayPlayer(bool shown) {
    if (spriteRenderer) spriteRenderer->enabled = shown;
}

}  // namespace Ostrelle::Tarvix
