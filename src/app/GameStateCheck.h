// What playback compares with the recording: the turn, score, ball and grid counts, and a hash of where every
// brick, pickup and ball stands (a diverging build shows there within a few frames). Also watches for the
// game-over screen to write the autoplay's game line.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "app/ReplayFile.h"

namespace Ostrelle::Tarvix {

class GameStateCheck {
public:
    // The state now; zeros before the game controller exists.
    static ReplayCheck Take(std::uint64_t frame);
    // "game N: turns=... score=... balls=...", the line the bot writes for a finished game.
    static std::string GameLine(int number);
    // The same line, written through a buffer on the stack rather than a string on the heap.
    static void WriteGameLine(std::ostream& out, int number);
    static bool GameOverShown();
};

// Reports each game over once, as the game-over screen opens.
class GameOverWatch {
public:
    explicit GameOverWatch(int firstGame) : next_(firstGame) {}
    std::optional<std::string> Poll();

private:
    int next_;
    bool shown_ = false;
};

}  // namespace Ostrelle::Tarvix
