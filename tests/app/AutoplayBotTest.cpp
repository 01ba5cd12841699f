// The bot uses the screens as a person would: continue on the resume prompt, play again after a game over,
// the buy button when it has the diamonds. (The binary's autoplay is checked in AutoplayTest.)
#include "app/AutoplayBot.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "flow/GameManager.h"
#include "flow/Utils.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "screens/RecallManager.h"
#include "support/GameFixture.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Testing::GameFixture;

namespace {

// The condition is checked before a tick, so one that already holds costs no frame, and once more
// after the loop, so one that comes true on the last frame still counts. A bot that gets stuck
// gives false after limit frames instead of hanging the test.
template <class Pred>
bool Play(GameFixture& f, AutoplayBot& bot, Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        bot.Tick(f.scene);
        f.Frame();
    }
    return done();
}

TEST(AutoplayBot, ContinuesTheSavedGameThroughThePrompt) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    int savedTurn = 0;
    {
        GameFixture first(450, 800, store);
        ASSERT_TRUE(first.RunUntil([&] { return first.gm().canBuyBall; }, 60));
        // The flag is still set from the first turn. Left so, the next RunUntil would return at
        // once and savedTurn would be read before the new turn had been handed over.
        first.gm().canBuyBall = false;
        first.gm().OnTurnEnded();
        ASSERT_TRUE(first.RunUntil([&] { return first.gm().canBuyBall; }, 60));
        savedTurn = first.gm().nTurn;
    }
    // The first fixture is gone by now; the store is what the two share, so the turn number can
    // only have come through it.
    GameFixture f(450, 800, store);
    ASSERT_TRUE(RecallManager::instance->UI->ActiveSelf());
    std::ostringstream out;
    AutoplayBot bot(7, 0, out);
    ASSERT_TRUE(Play(
        f, bot, [] { return !RecallManager::instance->UI->ActiveSelf(); }, 120));
    EXPECT_EQ(f.gm().nTurn, savedTurn) << "continued, not a new game";
    EXPECT_TRUE(Play(
        f, bot, [&] { return f.gm().nTurn > savedTurn; }, 60 * 30))
        << "and plays on";
}

TEST(AutoplayBot, WritesALineAtGameOverThenTapsPlayAgain) {
    GameFixture f;
    std::ostringstream out;
    AutoplayBot bot(7, 0, out);
    ASSERT_TRUE(Play(
        f, bot, [&] { return f.gm().canBuyBall; }, 60));
    // A planted score, so the 17 in the bot's line must have been read from the game at its end,
    // before play again resets it to 0.
    f.gm().nScore = 17;
    f.gm().GameOver();
    const SceneObject* screen = GameOverUIManager::instance->UI;
    ASSERT_TRUE(Play(
        f, bot, [&] { return !screen->ActiveSelf(); }, 300));
    EXPECT_EQ(bot.FinishedGames(), 1);
    EXPECT_EQ(out.str(), "game 1: turns=1 score=17 balls=1\n");
    EXPECT_EQ(f.gm().nTurn, 1);
    EXPECT_EQ(f.gm().nScore, 0);
    EXPECT_TRUE(f.player().Object().ActiveSelf());
}

TEST(AutoplayBot, BuysBallsWithTheButtonBetweenVolleys) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    // Ten diamonds pay for two balls and leave 10 - 3 - 6 = 1. With the starting ball that makes
    // three.
    store->SetInt("COINS", 10);
    GameFixture f(450, 800, store);
    std::ostringstream out;
    AutoplayBot bot(7, 0, out);
    ASSERT_TRUE(Play(
        f, bot, [&] { return bot.BallsBought() == 2; }, 120));
    // Waiting until the volley starts gives the bot the chance to try a third purchase before the
    // counts are checked.
    ASSERT_TRUE(Play(
        f, bot, [&] { return !f.gm().canBuyBall; }, 120))
        << "then it shoots";
    EXPECT_EQ(Utils::GetCoins(), 1) << "3 + 6";
    EXPECT_EQ(f.player().balls.size(), 3u);
    EXPECT_EQ(GameUIManager::instance->itemDiamondsTxt->Text(), "12");
    EXPECT_EQ(bot.BallsBought(), 2) << "12 is more than it has";
}

}  // namespace
