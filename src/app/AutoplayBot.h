// A bot that plays through the real input path: it presses, drags and releases the pointer as a person would,
// aiming from what it sees on the playfield, and starts the next game after each game over.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>

#include "common/Math.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

class AutoplayBot {
public:
    // Plays `games` games (0: without end) and writes one line per finished game to out.
    AutoplayBot(std::uint64_t seed, int games, std::ostream& out);

    // Call once before every frame.
    void Tick(Common::Scene& scene);
    bool Done() const { return games_ > 0 && finished_ >= games_; }
    int FinishedGames() const { return finished_; }

private:
    enum class State { Watching, Dragging, Released, GameOver };

    bool ReadyToAim() const;
    Common::Vec3 ChooseAim();
    void BeginSwipe(Common::Scene& scene);
    void StartNextGame();

    std::mt19937 rng_;
    int games_;
    std::ostream& out_;
    int finished_ = 0;
    State state_ = State::Watching;
    int wait_ = 0;
    int dragFrame_ = 0;
    int refusals_ = 0;
    Common::Vec2 pressAt_, releaseAt_;
};

}  // namespace Ostrelle::Tarvix
