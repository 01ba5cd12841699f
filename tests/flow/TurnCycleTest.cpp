/*
 * Drives a whole game scene through the fixture, frame by frame, and checks how a turn moves on: a
 * row slides in, the launcher becomes ready, the loss test runs, and then either extra balls join
 * or the game ends. The tests act directly on the GameManager, and the last one lets a bot play
 * through the pointer. Time is counted in frames, 60 to the second, so 30 frames cover a row's
 * slide. Tests that need a settled board run those first, then rearrange the grid by hand.
 * Purchases, saves and the best score are read back through the key-value store or Utils.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/AutoplayBot.h"
#include "flow/Constants.h"
#include "flow/GameDataManager.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "flow/Utils.h"
#include "launcher/AddBall.h"
#include "launcher/Block.h"
#include "launcher/Player.h"
#include "support/GameFixture.h"

using namespace Ostrelle::Tarvix;
using Ostrelle::Common::SceneObject;
using Ostrelle::Common::Vec3;

namespace {

// Ready means both signs at once: the ball counter is active and the launcher's sprite is enabled.
bool Aiming(Player& p) { return p.nRemainingBalls->Object().ActiveSelf() && p.spriteRenderer->enabled; }

// Clears the grid and puts one object of the given kind into cell (x, y).
SceneObject* Put(GameManager& gm, SceneObject* obj, int x, int y) {
    // Whatever is already in the grid stays, so a test wanting an empty one calls ClearGrid first.
    // The order of calls matters too: objects join the end of gameObjsList, and the loss test goes
    // by the oldest brick.
    obj->SetParent(gm.gridContainer);
    // Multiplies the scale the object has, so it expects one fresh from its pool; a second call on
    // the same object would shrink or grow it again.
    obj->SetLocalScale(Vec3::Scale(obj->LocalScale(), {gm.stepX, gm.stepX, gm.stepX}));
    obj->SetLocalPosition(gm.GetPositionFromModel(x, y));
    gm.gameObjsList.push_back(obj);
    return obj;
}

void ClearGrid(Testing::GameFixture& f) {
    // The list is what names the objects to park, so it is emptied only after the loop.
    for (auto* o : f.gm().gameObjsList) Recover::Instance->SetInPool(o);
    f.gm().gameObjsList.clear();
}

TEST(TurnCycle, NewRowSlidesOneStepInHalfASecondThenTheLauncherIsReady) {
    Testing::GameFixture f;
    GameManager& gm = f.gm();
    ASSERT_FALSE(gm.gameObjsList.empty());
    SceneObject* first = gm.gameObjsList[0];
    const float y0 = first->WorldPosition().y;
    EXPECT_NEAR(y0, 2.5f, 1e-4) << "made in the spawn row";
    EXPECT_FALSE(gm.canBuyBall);

    // Halfway through the slide, at 0.25 s, the row must have left its start and not yet reached
    // its end, by 0.2 units each way; the exact easing is left open.
    f.Frame(15);
    const float mid = first->WorldPosition().y;
    EXPECT_LT(mid, y0 - 0.2f);
    EXPECT_GT(mid, y0 - gm.stepX + 0.2f);
    f.Frame(15);  // 0.5 s after the row came in
    EXPECT_NEAR(first->WorldPosition().y, y0 - gm.stepX, 1e-4);
    EXPECT_TRUE(gm.canBuyBall);
    EXPECT_TRUE(Aiming(f.player()));
    // Pickups carry no Block and are skipped.
    for (auto* o : gm.gameObjsList) {
        if (auto* b = o->GetComponent<Block>()) {
            EXPECT_EQ(b->_count, 1) << "turn 1 bricks all show 1";
        }
    }
}

TEST(TurnCycle, LossTest) {
    Testing::GameFixture f;
    f.Frame(30);
    GameManager& gm = f.gm();
    ClearGrid(f);
    EXPECT_FALSE(gm.CheckLoose()) << "empty list";

    Put(gm, gm.GetAddBallFromPool(), 0, gm.numberOfRow - 1);
    f.Frame(2);
    EXPECT_FALSE(gm.CheckLoose()) << "only pickups";

    // The oldest brick decides; it stands one row above the last before this turn's move.
    SceneObject* low = Put(gm, gm.GetBlockFromPool(0), 3, gm.numberOfRow - 1);
    Put(gm, gm.GetBlockFromPool(0), 4, gm.numberOfRow - 1);
    f.Frame(2);
    EXPECT_TRUE(gm.CheckLoose());

    // The brick in column 4 still stands at numberOfRow - 1, so a false result here also shows
    // that the newer brick is not consulted.
    low->SetLocalPosition(gm.GetPositionFromModel(3, gm.numberOfRow - 2));
    f.Frame(2);
    EXPECT_FALSE(gm.CheckLoose()) << "two rows above the last";

    // A pickup right under the oldest brick does not hide the floor.
    low->SetLocalPosition(gm.GetPositionFromModel(3, gm.numberOfRow - 1));
    Put(gm, gm.GetAddBallFromPool(), 3, gm.numberOfRow);
    f.Frame(2);
    EXPECT_TRUE(gm.CheckLoose());
}

TEST(TurnCycle, GameOverParksEverythingAndKeepsTheBest) {
    Testing::GameFixture f;
    f.Frame(30);
    GameManager& gm = f.gm();
    gm.nScore = 42;
    // GameOver empties the list, so the pointers are copied first to check each object afterwards.
    std::vector<SceneObject*> objs(gm.gameObjsList.begin(), gm.gameObjsList.end());
    f.store().SetString(GameDataManager::kDataName, "<resources/>");
    gm.GameOver();
    EXPECT_TRUE(gm.gameObjsList.empty());
    for (auto* o : objs) {
        EXPECT_FALSE(o->ActiveSelf());
        EXPECT_TRUE(o->IsDescendantOf(Recover::Instance->Object().Parent()
                                          ? Recover::Instance->Object().Parent()
                                          : &Recover::Instance->Object()));
    }
    // "absent" would come back if the key were gone, which tells a stored value from a deleted
    // key.
    EXPECT_EQ(f.store().GetString(GameDataManager::kDataName, "absent"), "");
    EXPECT_FALSE(f.player().Object().ActiveSelf());
    EXPECT_EQ(Utils::GetBestScore(), 42);

    gm.ReStartGame();
    EXPECT_EQ(gm.nTurn, 1);
    EXPECT_EQ(gm.nScore, 0);
    EXPECT_EQ(f.player().balls.size(), 1u);
    EXPECT_TRUE(f.player().Object().ActiveSelf());
}

TEST(TurnCycle, BuyingBallsDoublesThePrice) {
    Testing::GameFixture f;
    f.Frame(30);
    GameManager& gm = f.gm();
    Utils::AddCoins(2);
    gm.AddBall();
    EXPECT_EQ(f.player().balls.size(), 1u) << "2 diamonds do not buy a ball at 3";
    EXPECT_EQ(Utils::GetCoins(), 2);

    Utils::AddCoins(19);  // 21 = 3 + 6 + 12
    // The purse goes 21, 18, 12, 0 while the price goes 3, 6, 12, 24; the three bought balls join
    // the first one.
    for (int price : {3, 6, 12}) {
        EXPECT_EQ(gm.ballCost, price);
        gm.AddBall();
    }
    EXPECT_EQ(Utils::GetCoins(), 0) << "buying at exactly the price leaves nothing";
    EXPECT_EQ(gm.ballCost, 24);
    EXPECT_EQ(f.player().balls.size(), 4u);
    EXPECT_EQ(f.player().nRemainingBalls->text, "x4");
}

// Buying stores the price paid and the game with its new ball in one store unit; so do a save and the
// diamonds collected before it, and game over and the diamonds of its last volley.
TEST(TurnCycle, DiamondsAndTheSavedGameAreStoredInOneUnit) {
    Testing::GameFixture f;
    f.Frame(30);
    GameManager& gm = f.gm();
    Utils::AddCoins(5);
    // Read after AddCoins, so that only what the purchase itself writes is counted.
    const int unitsBefore = f.store().units;
    gm.AddBall();
    EXPECT_EQ(f.store().units, unitsBefore + 1);
    EXPECT_EQ(f.store().GetInt("COINS"), 2);
    GameDataManager probe;
    probe.LoadText(f.store().GetString("Tarvix_GameData"));
    // The launcher now holds two balls and the saved count is 1: it leaves out the ball every game
    // starts with.
    EXPECT_EQ(probe.ReadFixed(GameDataManager::Fixed::PlayerBallCount), 1) << "the bought ball is saved";
    EXPECT_EQ(probe.ReadFixed(GameDataManager::Fixed::BallCost), 6) << "and so is the new price";

    // Collected diamonds show in GetCoins at once, 2 + 2 = 4, but the store keeps 2 until SaveData
    // or GameOver writes them.
    Utils::CollectCoin();
    Utils::CollectCoin();
    EXPECT_EQ(Utils::GetCoins(), 4);
    EXPECT_EQ(f.store().GetInt("COINS"), 2);
    gm.SaveData();
    EXPECT_EQ(f.store().GetInt("COINS"), 4);

    Utils::CollectCoin();
    gm.GameOver();
    EXPECT_EQ(f.store().GetInt("COINS"), 5);
    EXPECT_EQ(f.store().GetString("Tarvix_GameData", "absent"), "");
}

TEST(TurnCycle, ExtraBallsJoinAtTheNextHandOverAndAreDroppedOnALoss) {
    Testing::GameFixture f;
    f.Frame(30);
    GameManager& gm = f.gm();
    gm.ballToAddCount = 2;
    gm.OnTurnEnded();
    // The two balls are still pending here; they join during the next 30 frames, making 1 + 2 = 3.
    EXPECT_EQ(f.player().balls.size(), 1u);
    f.Frame(30);
    EXPECT_EQ(f.player().balls.size(), 3u);
    EXPECT_EQ(gm.ballToAddCount, 0);
    EXPECT_EQ(gm.nTurn, 2);

    // A loss drops them: put the oldest brick one row above the last.
    ClearGrid(f);
    Put(gm, gm.GetBlockFromPool(0), 0, gm.numberOfRow - 1);
    f.Frame(2);
    gm.ballToAddCount = 1;
    gm.OnTurnEnded();
    EXPECT_EQ(gm.ballToAddCount, 0);
    // 59 frames and then one more pin the delay to the exact frame.
    f.Frame(59);
    EXPECT_TRUE(f.player().Object().ActiveSelf()) << "the game-over step waits 1.0 s";
    f.Frame(1);
    EXPECT_FALSE(f.player().Object().ActiveSelf());
    EXPECT_EQ(f.player().balls.size(), 3u);
}

TEST(TurnCycle, AWholeGameThroughThePointer) {
    auto store = std::make_shared<Ostrelle::Common::MemoryKeyValueStore>();
    Testing::GameFixture f(450, 800, store);
    std::ostringstream out;
    AutoplayBot bot(7, 1, out);
    GameManager& gm = f.gm();

    int lastTurn = gm.nTurn, lastScore = 0, maxBalls = 1;
    bool sawBreak = false, sawSlide = false;
    // The cap is 216000 frames, an hour of play, so a game that never ends fails the Done check
    // below instead of hanging.
    for (int frame = 0; frame < 60 * 60 * 60 && !bot.Done(); ++frame) {
        bot.Tick(f.scene);
        const std::size_t before = gm.gameObjsList.size();
        f.Frame();
        // A shorter list alone could be a pickup taken; the score must rise in the same frame to
        // count as a break.
        sawBreak |= gm.gameObjsList.size() < before && gm.nScore > lastScore;
        ASSERT_GE(gm.nScore, lastScore) << "the score never falls during a game";
        if (gm.nTurn != lastTurn) {
            ASSERT_EQ(gm.nTurn, lastTurn + 1) << "one turn at a time";
            lastTurn = gm.nTurn;
            sawSlide = true;
        }
        lastScore = gm.nScore;
        maxBalls = std::max<int>(maxBalls, int(f.player().balls.size()));
    }
    ASSERT_TRUE(bot.Done()) << "the game ended";
    EXPECT_TRUE(sawBreak);
    EXPECT_TRUE(sawSlide);
    EXPECT_GT(gm.nTurn, 3);
    EXPECT_GT(maxBalls, 1) << "extra balls joined";
    // nScore keeps the final score until ReStartGame zeroes it, so this comparison has to come
    // first. A game that scored 0 is expected to give a best of 1.
    EXPECT_EQ(Utils::GetBestScore(), std::max(1, gm.nScore));
    EXPECT_EQ(store->GetString(GameDataManager::kDataName, "absent"), "");
    EXPECT_TRUE(gm.gameObjsList.empty());
    EXPECT_EQ(out.str().rfind("game 1: turns=", 0), 0u) << out.str();

    gm.ReStartGame();
    EXPECT_EQ(gm.nTurn, 1);
    EXPECT_EQ(f.player().balls.size(), 1u);
}

}  // namespace
