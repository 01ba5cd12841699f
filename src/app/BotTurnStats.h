// What the autoplay bot writes for the balance report beside its game lines: a line per turn (score, balls,
// the bricks on the board), what reached the line at a loss, and where a game's diamonds came from and
// went. Reads the game only; it never changes what the bot or the game does.
#pragma once

#include <ostream>

namespace Ostrelle::Tarvix {

class BotTurnStats {
public:
    explicit BotTurnStats(std::ostream& out) : out_(out) {}

    // Each bot tick with the game controller there; game is the number of the game being played.
    void Tick(int game, bool gameOver);
    // The bot asked for a rewarded video: diamonds from now until its next shot are the video's.
    void VideoAsked() { inVideo_ = true; }
    void Shot() { inVideo_ = false; }
    // The bot paid for a ball.
    void Bought(int cost);

private:
    struct Oldest {
        int number = 0, column = 0, balls = 0;
    };
    void NewTurn(int game);
    void TrackCoins();

    std::ostream& out_;
    int turn_ = -1;  // the last turn written; -1 between games
    int coins_ = 0;  // the balance at the last look
    int fromPickups_ = 0, fromVideos_ = 0, spent_ = 0;
    bool inVideo_ = false;
    Oldest oldest_;  // the brick the loss test looks under, as the last turn began
};

}  // namespace Ostrelle::Tarvix
