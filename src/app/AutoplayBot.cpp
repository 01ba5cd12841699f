#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include "app/GameStateCheck.h"

#include "common/Assert.h"
#include "common/Log.h"
#include "common/Physics2D.h"
#include "common/UiLayout.h"
#include "flow/Constants.h"
#include "flow/GameState.h"
#include "flow/Utils.h"
#include "launcher/AddBall.h"
#include "launcher/Player.h"
#include "screens/FastForward.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "screens/RecallManager.h"
#include "services/AdCard.h"
#include "services/LinkManager.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {
constexpr int kThinkFrames = 12;     // a short look before each shot
constexpr int kDragFrames = 8;       // the drag is spread over a few frames, like a finger
constexpr int kRetryFrames = 20;     // a refused release shows as "still aiming" after this
constexpr int kGameOverFrames = 90;  // a look at the game-over screen before replaying
constexpr int kPromptFrames = 30;    // reading the resume prompt
constexpr int kAfterTapFrames = 6;
constexpr int kShotsPerVideo = 8;  // a video now and then: before every eighth shot, when one is offered
constexpr int kAdLookFrames = 20;  // a look at the card's close button before the tap
constexpr float kMaxAngle = 72;    // degrees from straight up; the launcher refuses flatter shots
// Enough for the finest aim, one degree apart across the whole fan.
constexpr int kMaxCandidates = 2 * int(kMaxAngle) + 2;
// What a bot that follows a path bounce by bounce makes of what it meets. Tried over a hundred seeds: the
// bricks near the line are what ends a game, so hitting them is worth most; a path that only reaches the top
// wall is worth nothing more (the normal bot's liking for open paths is what holds it back).
constexpr float kBallWorth = 1, kDiamondWorth = 0.5f, kLowBrickWorth = 4, kBrickWorth = 1.5f;
}  // namespace

AutoplayBot::AutoplayBot(std::uint64_t seed, int games, std::ostream& out, int firstGame, BotSkill skill)
    : rng_(std::uint32_t(seed ^ 0x9E3779B9u)), skill_(skill), games_(games), out_(out), firstGame_(firstGame) {}

bool AutoplayBot::ReadyToAim() const {
    const GameState* gm = GameState::instance;
    if (!gm || !gm->player) return false;
    const Player& p = *gm->player;
    // Aiming shows as: launcher visible, its sprite on, and its ball count on.
    return p.Object().ActiveInHierarchy() && p.spriteRenderer && p.spriteRenderer->enabled &&
           p.nRemainingBalls && p.nRemainingBalls->Object().ActiveInHierarchy();
}

Vec3 AutoplayBot::ChooseAim() {
    const GameState& gm = *GameState::instance;
    const Vec3 from = gm.player->Object().WorldPosition();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);

    // Look along a fan of shots: a path that reaches the top wall gets the ball behind the bricks, where it
    // bounces for many hits; a path through pickups collects them; a brick straight ahead is one hit.
    struct Candidate {
        float angle, score;
    };
    Candidate best[kMaxCandidates];
    int n = 0;
    const std::uint32_t solid = ~(LayerBit(BALL_LAYER) | LayerBit(PICKUP_LAYER));
    // Against a side wall the launcher refuses shots into that wall, as a player soon learns.
    const FloatRect screen = gm.screenRect;
    const float edge = gm.player->Object().LocalScale().x + gm.player->threshold + gm.stepX * 0.25f;
    const float minAngle = from.x - screen.xMin() < edge ? 1.0f : -skill_.fan;
    const float maxAngle = screen.xMax() - from.x < edge ? -1.0f : skill_.fan;
    // After a refused release, look further afield.
    const float noise = 0.5f + 2.0f * float(refusals_);
    for (float a = minAngle; a <= maxAngle + 0.01f && n < kMaxCandidates; a += skill_.angleStep) {
        const Vec2 d{std::sin(a * kDeg2Rad), std::cos(a * kDeg2Rad)};
        const Vec2 o{from.x, from.y + gm.stepX * 0.2f};
        const RaycastHit2D wall = Physics2D::Raycast(o, d, 30, solid);
        const float reach = wall ? wall.distance : 30;
        float score = unit(rng_) * noise;
        if (wall && wall.object->tag != Constants::HITABLE_TAG)
            score += 3;  // open path to a wall
        else
            score += 1;
        const RaycastHit2D pickup = Physics2D::Raycast(o, d, reach, LayerBit(PICKUP_LAYER));
        if (pickup) score += 1.5f;
        if (skill_.bounces > 0) score += PathWorth(o, d, wall, solid);
        best[n++] = {a, score};
    }
    Candidate pick{0, -1};
    for (int i = 0; i < n; ++i)
        if (best[i].score > pick.score) pick = best[i];
    float aim = pick.angle + (unit(rng_) - 0.5f) * 2 * skill_.releaseJitter;
    if (skill_.aimNoise > 0) aim += std::normal_distribution<float>(0, skill_.aimNoise)(rng_);
    const float angle = std::clamp(aim, minAngle, maxAngle) * kDeg2Rad;
    return {std::sin(angle), std::cos(angle), 0};
}

float AutoplayBot::PathWorth(Vec2 o, Vec2 d, const RaycastHit2D& first, std::uint32_t solid) const {
    const GameState& gm = *GameState::instance;
    // Follows the path on, bounce by bounce, as the ball will go (bricks not yet worn down): every extra
    // ball on the way is a ball more for every later volley, a brick near the line is a loss put off.
    const float lowLine = gm.bottomLimit.y + gm.stepX * 2.5f;
    float worth = 0;
    RaycastHit2D hit = first;
    for (int bounce = 0; bounce <= skill_.bounces; ++bounce) {
        const RaycastHit2D pickup = Physics2D::Raycast(o, d, hit ? hit.distance : 30, LayerBit(PICKUP_LAYER));
        if (pickup) worth += pickup.object->GetComponent<AddBall>() ? kBallWorth : kDiamondWorth;
        if (!hit || hit.object->tag == Constants::FLOOR_TAG) break;
        if (hit.object->tag == Constants::HITABLE_TAG)
            worth += hit.point.y < lowLine ? kLowBrickWorth : kBrickWorth;
        d = d - hit.normal * (2 * (d.x * hit.normal.x + d.y * hit.normal.y));
        o = hit.point + hit.normal * 0.02f;
        hit = Physics2D::Raycast(o, d, 30, solid);
    }
    return worth;
}

void AutoplayBot::BeginSwipe(Scene& scene) {
    const Camera& cam = scene.camera;
    const Vec3 aim = ChooseAim();
    // Press in the middle of the lower part of the screen and pull back against the aim (slingshot).
    const Vec2 press{float(cam.pixelWidth) * 0.5f, float(cam.pixelHeight) * 0.45f};
    const float pull = float(cam.pixelHeight) * 0.22f;
    pressAt_ = press;
    releaseAt_ = {press.x - aim.x * pull, press.y - aim.y * pull};
    scene.input.PushDown(pressAt_);
    dragFrame_ = 0;
    state_ = State::Dragging;
}

bool AutoplayBot::CentreOf(const SceneObject* obj, Vec2& at) {
    if (!obj || !obj->ActiveInHierarchy()) return false;
    const std::optional<FloatRect> r = UiLayout::ScreenRect(*obj);
    if (!r || r->width <= 0 || r->height <= 0) return false;
    at = {r->x + r->width * 0.5f, r->y + r->height * 0.5f};
    return true;
}

SceneObject* AutoplayBot::FindBelow(SceneObject* root, std::string_view name) {
    if (!root) return nullptr;
    for (const auto& child : root->Children()) {
        if (child->name == name) return child.get();
        if (SceneObject* found = FindBelow(child.get(), name)) return found;
    }
    return nullptr;
}

bool AutoplayBot::GameOverShown() const {
    const GameOverUIManager* screen = GameOverUIManager::instance;
    return screen && screen->UI && screen->UI->ActiveInHierarchy();
}

bool AutoplayBot::Tap(Scene& scene, SceneObject* button, int waitAfter) {
    Vec2 at;
    if (!CentreOf(button, at)) return false;
    scene.input.PushDown(at);
    pressAt_ = releaseAt_ = at;
    state_ = State::Tapping;
    wait_ = waitAfter;
    return true;
}

bool AutoplayBot::TryWatchVideo(Scene& scene) {
    const GameUIManager* hud = GameUIManager::instance;
    if (!hud || shots_ < kShotsPerVideo) return false;
    if (!Tap(scene, hud->FreeDiamondsBtn, kAfterTapFrames)) return false;
    Log::Debug("bot: watching a video for free diamonds");
    if (stats_) stats_->VideoAsked();
    shots_ = 0;
    return true;
}

void AutoplayBot::WatchAd(Scene& scene) {
    const Plus::AdCard* card = Plus::AdCard::instance;
    if (!card || !card->closeBtn || !card->closeBtn->ActiveInHierarchy() || card->RewardPending()) {
        adFrames_ = 0;
        return;
    }
    if (++adFrames_ < kAdLookFrames) return;
    adFrames_ = 0;
    // Whatever the bot was doing (a game-over screen waiting for replay) goes on after the ad.
    const State before = state_;
    if (Tap(scene, card->closeBtn, kThinkFrames)) {
        Log::Debug("bot: closing the ad");
        afterTap_ = before;
    }
}

bool AutoplayBot::TryBuyBall(Scene& scene) {
    const GameState& gm = *GameState::instance;
    const GameUIManager* hud = GameUIManager::instance;
    if (!hud || !gm.canBuyBall || Utils::GetCoins() < gm.ballCost) return false;
    if (!Tap(scene, hud->AddBallBtn, kAfterTapFrames)) return false;
    Log::Debug("bot: buying a ball for {} of {} diamonds", gm.ballCost, Utils::GetCoins());
    if (stats_) stats_->Bought(gm.ballCost);
    ++bought_;
    return true;
}

bool AutoplayBot::TrySpeedUp(Scene& scene) {
    const FastForward* ff = FastForward::instance;
    if (volleySpeed_ <= 1 || !ff || !ff->Shown() || ff->Speed() >= volleySpeed_) return false;
    return Tap(scene, ff->speedBtn, kAfterTapFrames);
}

void AutoplayBot::Tick(Scene& scene) {
    GameState* gm = GameState::instance;
    // Past its last game the bot only closes what covers the game-over screen (an interstitial).
    if (!gm || !gm->player) return;

    if (state_ == State::Tapping) {
        // The release, over the same button, a frame after the press.
        scene.input.PushUp(releaseAt_);
        state_ = afterTap_;
        afterTap_ = State::Watching;
        return;
    }

    // An ad covers everything and stands the game still: nothing else is done until it is closed.
    if (Plus::AdCard::instance && Plus::AdCard::instance->IsOpen()) {
        WatchAd(scene);
        return;
    }

    // A link notice (a stray tap on the cross-promotion panel) is closed: the bot opens no links.
    if (const Plus::LinkManager* notice = Plus::LinkManager::instance;
        notice && notice->UI && notice->UI->ActiveInHierarchy()) {
        if (--wait_ > 0) return;
        if (!Tap(scene, FindBelow(notice->UI, "Close"), kThinkFrames)) wait_ = kThinkFrames;
        return;
    }

    const RecallManager* prompt = RecallManager::instance;
    if (prompt && prompt->UI && prompt->UI->ActiveInHierarchy()) {
        if (state_ != State::Prompt) {
            state_ = State::Prompt;
            wait_ = kPromptFrames;
        }
        if (--wait_ > 0) return;
        if (!Tap(scene, FindBelow(prompt->UI, "Continue"), kThinkFrames)) wait_ = kPromptFrames;
        return;
    }

    if (stats_ && state_ != State::GameOver) stats_->Tick(firstGame_ + finished_, GameOverShown());
    if (state_ != State::GameOver && GameOverShown()) {
        GameStateCheck::WriteGameLine(out_, firstGame_ + finished_);
        out_ << '\n';
        out_.flush();
        ++finished_;
        state_ = State::GameOver;
        wait_ = kGameOverFrames;
        return;
    }

    switch (state_) {
        case State::Tapping:
        case State::Prompt:
            state_ = State::Watching;
            wait_ = kThinkFrames;
            return;
        case State::GameOver:
            if (Done() || --wait_ > 0) return;
            TARVIX_ASSERT(GameOverUIManager::instance, "game over seen without its screen");
            if (!Tap(scene, FindBelow(GameOverUIManager::instance->UI, "Repaly"), kThinkFrames))
                wait_ = kThinkFrames;
            return;
        case State::Watching:
            if (!ReadyToAim()) {
                // The taps land while the balls fly, where the launcher is not listening: same game.
                if (!TrySpeedUp(scene)) wait_ = kThinkFrames;
                return;
            }
            if (--wait_ > 0) return;
            if (TryWatchVideo(scene) || TryBuyBall(scene)) return;
            ++shots_;
            if (stats_) stats_->Shot();
            BeginSwipe(scene);
            return;
        case State::Dragging: {
            ++dragFrame_;
            const float t = std::min(1.0f, float(dragFrame_) / kDragFrames);
            const Vec2 at = pressAt_ + (releaseAt_ - pressAt_) * t;
            if (dragFrame_ <= kDragFrames) {
                scene.input.PushMove(at);
            } else {
                scene.input.PushUp(releaseAt_);
                state_ = State::Released;
                wait_ = kRetryFrames;
            }
            return;
        }
        case State::Released:
            // Either the volley left (the label or sprite goes), or the release was refused: aim again.
            if (!ReadyToAim()) {
                state_ = State::Watching;
                wait_ = kThinkFrames;
                refusals_ = 0;
            } else if (--wait_ <= 0) {
                state_ = State::Watching;
                wait_ = 1;
                ++refusals_;
            }
            return;
    }
}

}  // namespace Ostrelle::Tarvix
