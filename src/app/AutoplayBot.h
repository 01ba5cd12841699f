// A bot that plays through the real input path: it presses, drags and releases the pointer as a person would,
// aiming from what it sees on the playfield, buys a ball between volleys when it has the diamonds, taps
// "continue" on the resume prompt and "play again" on the game-over screen. Now and then it watches a
// rewarded video from the HUD to the end, and it closes interstitials as soon as it may.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <random>
#include <string_view>

#include "app/BotSkill.h"
#include "app/BotTurnStats.h"
#include "common/Math.h"
#include "common/Physics2D.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

class AutoplayBot {
public:
    // Plays `games` games (0: without end) and writes one line per finished game to out, numbered from
    // firstGame. Its random choices come from its own stream, seeded here, never from the game's.
    AutoplayBot(std::uint64_t seed, int games, std::ostream& out, int firstGame = 1, BotSkill skill = {});

    // Call once before every frame; after the last game too, while the run lingers on its game-over screen.
    void Tick(Common::Scene& scene);
    // Taps the fast-forward control of a long volley until it runs this many times (1: never taps it).
    void SetVolleySpeed(int speed) { volleySpeed_ = speed; }
    bool Done() const { return games_ > 0 && finished_ >= games_; }
    int FinishedGames() const { return finished_; }
    int BallsBought() const { return bought_; }
    // Also writes the balance report's figures of every turn and game (BotTurnStats) to stats.
    void SetStatsOut(std::ostream* stats) {
        stats_ = stats ? std::make_unique<BotTurnStats>(*stats) : nullptr;
    }

    // The middle of a shown layout object, in pointer coordinates (pixels, y up); false when it is hidden.
    static bool CentreOf(const Common::SceneObject* obj, Common::Vec2& at);
    // The first object of this name below root (depth first), or nullptr.
    static Common::SceneObject* FindBelow(Common::SceneObject* root, std::string_view name);

private:
    enum class State { Watching, Dragging, Released, Tapping, Prompt, GameOver };

    bool ReadyToAim() const;
    bool GameOverShown() const;
    Common::Vec3 ChooseAim();
    // What a path from o along d, meeting first, is worth over its next bounces, for a bot that looks on.
    float PathWorth(Common::Vec2 o, Common::Vec2 d, const Common::RaycastHit2D& first,
                    std::uint32_t solid) const;
    void BeginSwipe(Common::Scene& scene);
    // Presses the button now and releases it on the next tick; false when it is not on screen.
    bool Tap(Common::Scene& scene, Common::SceneObject* button, int waitAfter);
    bool TryBuyBall(Common::Scene& scene);
    bool TrySpeedUp(Common::Scene& scene);
    bool TryWatchVideo(Common::Scene& scene);
    // While an ad card is open: waits for its close button (and a rewarded video's end), then taps it.
    void WatchAd(Common::Scene& scene);

    std::mt19937 rng_;
    BotSkill skill_;
    int games_;
    std::ostream& out_;
    std::unique_ptr<BotTurnStats> stats_;
    int firstGame_;
    int finished_ = 0;
    int bought_ = 0;
    State state_ = State::Watching;
    State afterTap_ = State::Watching;  // where a tap's release leaves the bot
    int wait_ = 0;
    int dragFrame_ = 0;
    int refusals_ = 0;
    int volleySpeed_ = 1;
    int shots_ = 0;     // volleys aimed since the last video
    int adFrames_ = 0;  // frames the open ad card has been looked at
    Common::Vec2 pressAt_, releaseAt_;
};

}  // namespace Ostrelle::Tarvix
