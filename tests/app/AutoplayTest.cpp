/*
 * Runs the real program headless with the bot playing and compares what it prints. Autoplay builds
 * the command line, expects exit code 0 and returns standard output, which should hold one result
 * line per game. The tests then compare whole outputs: the same seed must give the same text,
 * another seed a different one, and the fixed-step flag must make no difference. Runs get data
 * folders of their own, so no saved game or coin balance passes from one to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "support/Processes.h"

using namespace Ostrelle::Tarvix::Testing;

namespace {

// Standard error is dropped, so log lines can't get into the compared text.
std::string Autoplay(const std::string& dataDir, int games, int seed, bool fixedStepFlag = true) {
    const ShellResult r = Shell(kBinary + " --headless --autoplay --games " + std::to_string(games) +
                                " --seed " + std::to_string(seed) + (fixedStepFlag ? " --fixed-step" : "") +
                                " --data-dir " + dataDir + " 2>/dev/null");
    EXPECT_EQ(r.code, 0);
    return r.out;
}

TEST(Autoplay, TwentyGamesGiveOneLineEachAndTheSameLinesForTheSameSeed) {
    const auto dir = TempDir("autoplay");
    const std::string first = Autoplay((dir / "a").string(), 20, 7);
    const std::string second = Autoplay((dir / "b").string(), 20, 7);
    EXPECT_EQ(first, second);

    std::istringstream in(first);
    std::string l;
    int k = 0, longest = 0;
    while (std::getline(in, l)) {
        int game = 0, turns = 0, score = 0, balls = 0, end = 0;
        // The %n stores how many characters were read but does not add to the result of sscanf,
        // hence 4 for five arguments. Comparing end with the line's length then catches trailing
        // text.
        ASSERT_EQ(std::sscanf(l.c_str(), "game %d: turns=%d score=%d balls=%d%n", &game, &turns, &score,
                              &balls, &end),
                  4)
            << l;
        EXPECT_EQ(std::size_t(end), l.size()) << "nothing after the ball count: " << l;
        EXPECT_EQ(game, ++k);
        EXPECT_GE(turns, 2) << "a game lasts more than its first turn";
        EXPECT_GE(score, 0);
        EXPECT_GE(balls, 1);
        longest = std::max(longest, turns);
    }
    EXPECT_EQ(k, 20);
    EXPECT_GT(longest, 8) << "the bot clears rows now and then";

    // Another seed plays other games.
    EXPECT_NE(Autoplay((dir / "c").string(), 3, 8), first.substr(0, first.find("game 4")));
    std::filesystem::remove_all(dir);
}

// Frame times from the wall clock would make every run a different game.
TEST(Autoplay, TheBotPlaysTheSameGamesWithoutTheFixedStepFlag) {
    const auto dir = TempDir("autoplay-clock");
    const std::string first = Autoplay((dir / "a").string(), 2, 5, false);
    EXPECT_EQ(Autoplay((dir / "b").string(), 2, 5, false), first);
    EXPECT_EQ(Autoplay((dir / "c").string(), 2, 5, true), first);
    EXPECT_NE(first.find("game 2:"), std::string::npos) << first;
    std::filesystem::remove_all(dir);
}

}  // namespace
