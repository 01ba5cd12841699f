#include "launcher/Player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "common/Physics2D.h"
#include "common/Scene.h"
#include "flow/Constants.h"
#include "flow/GameState.h"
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
        dot->SetLocalScale(dot->LocalScale() * BallScale);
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
    inFlight_ = false;
    AddBall();
}

void Player::MakeBallsAhead(std::size_t toAdd) {
    if (!ballTemplate) return;
    if (!ballStock_.IsSetUp()) ballStock_.SetUp(GetScene(), *ballTemplate);
    const std::size_t need = toAdd + 1;
    if (ballStock_.Waiting() >= need) return;
    const std::size_t capacity = balls.size() + ballStock_.Waiting();
    ballStock_.Fill(std::max({balls.size() + need, 2 * capacity, kFirstSpareBalls}) - balls.size());
    const std::size_t total = balls.size() + ballStock_.Waiting();
    balls.reserve(total);
    if (BallsPool) BallsPool->ReserveChildren(total);
}

void Player::AddBall() {
    if (!ballTemplate) return;
    SceneObject* obj = ballStock_.IsSetUp() ? ballStock_.Take() : GetScene().Instantiate(*ballTemplate);
    obj->SetWorldPosition(Object().WorldPosition());
    obj->SetLocalScale(obj->LocalScale() * BallScale);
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
    const float half = self.LocalScale().x;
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
    if (GameState::instance) GameState::instance->canBuyBall = false;
}

void Player::Fire(Vec3 swipe) {
    if (swipe.SqrLength() < kZeroSwipe) return;
    aimAllowed_ = ShotAllowed(swipe);
    SetTrajectoryPoints(Object().WorldPosition(), swipe.xy());
}

// The line a ball would take: from the launch point to the first wall or brick it meets, then a short way
// along the bounce, never past the playfield's walls. Pickups let a ball through, so the line goes on too.
void Player::SetTrajectoryPoints(Vec3 start, Vec2 direction) {
    const float m = direction.Length();
    if (m <= 0 || trajectoryDots.empty()) return;
    const Vec2 d = direction * (1 / m);
    const std::uint32_t mask = ~(LayerBit(BALL_LAYER) | LayerBit(PICKUP_LAYER));
    const float reach = 40;
    const float step = BallScale > 0 ? BallScale : 0.5f;

    Vec2 path[3] = {start.xy(), start.xy(), start.xy()};
    const RaycastHit2D first = Physics2D::Raycast(path[0], d, reach, mask);
    path[1] = first ? first.point : path[0] + d * reach;
    path[2] = path[1];
    if (first && first.object->tag != Constants::FLOOR_TAG) {
        const Vec2 n = first.normal;
        const Vec2 r = d - n * (2 * (d.x * n.x + d.y * n.y));
        const float bounce = bounceDots * step;
        const Vec2 from = path[1] + r * (step * 0.01f);
        const RaycastHit2D second = Physics2D::Raycast(from, r, bounce, mask);
        path[2] = second ? second.point : path[1] + r * bounce;
    }
    // Inside the walls' inner faces and above the floor, whatever a ray reported.
    if (const GameState* gm = GameState::instance; gm && gm->leftWall && gm->rightWall) {
        const float left = gm->leftWall->Object().WorldPosition().x + gm->leftWall->size.x * 0.5f;
        const float right = gm->rightWall->Object().WorldPosition().x - gm->rightWall->size.x * 0.5f;
        for (Vec2& p : path) p.x = std::clamp(p.x, left, right);
    }
    for (Vec2& p : path) p.y = std::max(p.y, start.y);

    const float lengths[2] = {(path[1] - path[0]).Length(), (path[2] - path[1]).Length()};
    const float total = lengths[0] + lengths[1];
    const float spacing = std::max(step * 0.4f, total / float(trajectoryDots.size()));
    const Rgba tint = aimAllowed_ ? aimColor : refusedAimColor;
    float along = spacing;
    for (SceneObject* dot : trajectoryDots) {
        const bool shown = along <= total + 1e-4f;
        dot->SetActive(shown);
        if (!shown) continue;
        const int seg = along <= lengths[0] || lengths[1] <= 0 ? 0 : 1;
        const float into = seg == 0 ? std::min(along, lengths[0]) : along - lengths[0];
        const Vec2 dir = seg == 0 ? d : (path[2] - path[1]) * (1 / lengths[1]);
        const Vec2 at = path[seg] + dir * into;
        dot->SetWorldPosition({at.x, at.y, 0});
        dot->SetLocalRotation(std::atan2(dir.y, dir.x) * kRad2Deg);
        if (auto* sprite = dot->GetComponent<SpriteRenderer>()) sprite->color = tint;
        along += spacing;
    }
}

AimRefusal Player::Refusal(Vec3 swipe) const {
    // A drag brought back to the press point (or a tap) cancels: it must not fire straight up.
    const float cancel = cancelSwipe * BallScale;
    if (swipe.SqrLength() < std::max(kZeroSwipe, cancel * cancel)) return AimRefusal::Short;
    if (Vec3::Angle(swipe, Vec3::Up()) > 90 - offsetRotation) return AimRefusal::Flat;

    const SceneObject& self = Object();
    const Vec3 p = self.WorldPosition();
    const float reach = self.LocalScale().x + threshold;
    const float dL = Vec3::Distance(p, {ScreenRect.xMin(), p.y, 0});
    if (dL < reach && swipe.x < 0) return AimRefusal::Wall;
    const float dR = Vec3::Distance(p, {ScreenRect.xMax(), p.y, 0});
    if (dR < reach && swipe.x > 0) return AimRefusal::Wall;
    return AimRefusal::None;
}

bool Player::Listening() const {
    return InputManager::OnSwipeEnded.Contains<&Player::EndFiring>(const_cast<Player*>(this));
}

void Player::EndFiring(Vec3 swipe) {
    for (SceneObject* dot : trajectoryDots) dot->SetActive(false);

    if (!ShotAllowed(swipe)) {
        // Nothing left the launcher: the turn is still between volleys, so buying opens again.
        if (GameState::instance) GameState::instance->canBuyBall = true;
        return;
    }

    UnsubscribeToInputManager();
    DisplayPlayer(false);
    stopedBallsCount = 0;
    inFlight_ = true;
    launched_ = 0;
    // Closed here too: a swipe begun in the top third never sent the start that would have closed it.
    if (GameState::instance) GameState::instance->canBuyBall = false;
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
        launched_ = i + 1;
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
    if (AllBallsStoped()) {
        inFlight_ = false;
        TurnEnded.Raise();
    }
}

void Player::RecallBalls() {
    if (!inFlight_) return;
    StopAllRoutines();  // the launch: balls still waiting stay parked and count as back
    DisplayNRemainingBalls(false);
    const std::size_t launched = std::min(launched_, balls.size());
    stopedBallsCount += int(balls.size() - launched);
    launched_ = balls.size();
    const float floorY = Object().WorldPosition().y;
    for (std::size_t i = 0; i < launched && inFlight_; ++i) {
        SceneObject& obj = balls[i]->Object();
        if (!obj.ActiveSelf()) continue;
        obj.SetWorldPosition({obj.WorldPosition().x, floorY, 0});
        OnBallHitWall(balls[i]);
    }
    for (std::size_t i = launched; i < balls.size(); ++i)
        balls[i]->Object().SetWorldPosition(Object().WorldPosition());
    // Every launched ball had landed already: the ones still waiting were the last.
    if (inFlight_ && AllBallsStoped()) {
        inFlight_ = false;
        TurnEnded.Raise();
    }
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
