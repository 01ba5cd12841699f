// The resume prompt in the real game scene: offered only for a stored game that can be rebuilt; continue
// rebuilds it, new game discards it.
#include "screens/RecallManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow/GameDataManager.h"
#include "flow/GameManager.h"
#include "screens/GameUIManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Testing::GameFixture;

namespace {

const std::string kKey = GameDataManager::kDataName;

// A store holding the save of a game played to its third hand-over, with a raised price.
std::shared_ptr<MemoryKeyValueStore> StoreWithASave(int& score, int& turn) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    GameFixture f(450, 800, store);
    GameManager& gm = f.gm();
    EXPECT_TRUE(f.RunUntil([&] { return gm.canBuyBall; }, 60));
    for (int t = 0; t < 2; ++t) {
        gm.canBuyBall = false;
        gm.nScore += 7;
        gm.OnTurnEnded();  // as the last ball landing does
        EXPECT_TRUE(f.RunUntil([&] { return gm.canBuyBall; }, 60));
    }
    gm.ballCost = 12;
    gm.SaveData();
    score = gm.nScore;
    turn = gm.nTurn;
    return store;
}

RecallManager& Prompt() { return *RecallManager::instance; }

TEST(RecallManager, AStoredGameIsOfferedAndNothingRunsUntilAChoice) {
    int score = 0, turn = 0;
    auto store = StoreWithASave(score, turn);
    GameFixture f(450, 800, store);
    EXPECT_TRUE(Prompt().UI->ActiveInHierarchy());
    f.Frame(90);
    EXPECT_TRUE(f.gm().gameObjsList.empty()) << "no row before the player chooses";
    EXPECT_FALSE(f.gm().canBuyBall);
    EXPECT_EQ(f.gm().nTurn, 0);
}

TEST(RecallManager, ContinueRebuildsTheSavedGame) {
    int score = 0, turn = 0;
    auto store = StoreWithASave(score, turn);
    const std::string saved = store->GetString(kKey);
    GameFixture f(450, 800, store);
    ASSERT_TRUE(Testing::Tap(f.scene, Testing::FindBelow(Prompt().UI, "Continue")));
    EXPECT_FALSE(Prompt().UI->ActiveSelf());
    GameManager& gm = f.gm();
    EXPECT_EQ(gm.nScore, score);
    EXPECT_EQ(gm.nTurn, turn);
    EXPECT_EQ(gm.ballCost, 12);
    EXPECT_FALSE(gm.gameObjsList.empty());
    const GameUIManager& hud = *GameUIManager::instance;
    EXPECT_EQ(hud.CurrentScoreTxt->Text(), std::to_string(score));
    EXPECT_EQ(hud.itemDiamondsTxt->Text(), "12");
    EXPECT_TRUE(f.RunUntil([&] { return gm.canBuyBall; }, 60)) << "the launcher is handed over";
    EXPECT_EQ(store->GetString(kKey), saved) << "the resume does not save again";
}

TEST(RecallManager, NewGameDiscardsTheSavedGame) {
    int score = 0, turn = 0;
    auto store = StoreWithASave(score, turn);
    GameFixture f(450, 800, store);
    ASSERT_TRUE(Testing::Tap(f.scene, Testing::FindBelow(Prompt().UI, "NewGame")));
    EXPECT_FALSE(Prompt().UI->ActiveSelf());
    EXPECT_EQ(f.gm().nTurn, 1);
    EXPECT_EQ(f.gm().nScore, 0);
    EXPECT_EQ(f.gm().ballCost, 3);
    EXPECT_FALSE(store->HasKey(kKey)) << "deleted until the first hand-over saves the new game";
    EXPECT_EQ(GameUIManager::instance->itemDiamondsTxt->Text(), "3");
}

// Nothing to resume: a new game at once and no prompt. The holder's own tests cover every way a document
// can be broken; one is enough to see the start-up's answer.
TEST(RecallManager, NoPromptWithoutAGameThatCanBeRebuilt) {
    struct Case {
        const char* name;
        const char* stored;  // nullptr: absent
        const char* logged;  // a line the start-up writes, or nullptr for none
    };
    const Case cases[] = {
        {"absent", nullptr, nullptr},
        {"emptied by game over", "", nullptr},
        {"not well-formed", "<resources><GameScore Score=\"5\" />", "saved game not offered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<MemoryKeyValueStore>();
        if (c.stored) store->SetString(kKey, c.stored);
        TestSupport::LogCapture log;
        GameFixture f(450, 800, store);
        EXPECT_FALSE(Prompt().UI->ActiveSelf());
        EXPECT_EQ(f.gm().nTurn, 1);
        EXPECT_FALSE(f.gm().gameObjsList.empty()) << "the new game's first row";
        if (c.logged) {
            EXPECT_EQ(log.Count(c.logged), 1) << log.Text();
        }
        EXPECT_TRUE(f.RunUntil([&] { return f.gm().canBuyBall; }, 60));
        std::string reason;
        EXPECT_TRUE(GameDataManager::instance->IsValidSave(&reason, 5, 63)) << "saved afresh: " << reason;
    }
}

}  // namespace
