// The whole app, in process and headless, over three starts on one data folder (the SQLite store): the bot
// plays a few turns and the run stops mid-game; the next start offers the saved game, continue rebuilds it
// exactly and the bot plays it to a game over; the start after that offers nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "common/Services.h"
#include "flow/GameDataManager.h"
#include "flow/GameState.h"
#include "launcher/AddBall.h"
#include "launcher/AddDiamond.h"
#include "launcher/Block.h"
#include "launcher/Player.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "screens/RecallManager.h"
#include "support/UiTap.h"

namespace {

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
namespace fs = std::filesystem;
using Fixed = GameDataManager::Fixed;

// The store key of the saved game. The first run's hook watches it for changes, and the test reads
// it again from disk after each of the first two runs.
const std::string kKey = GameDataManager::kDataName;

// One grid object reduced to values that can still be compared after the run and its scene are
// gone. type and count stay 0 for anything but a block.
struct Item {
    std::string kind;
    int type = 0, count = 0;
    Vec3 position;
};

// The state a continued game must bring back, copied by value so that it outlives the run it was
// taken from.
struct Snapshot {
    int score = 0, turn = 0, cost = 0;
    std::size_t balls = 0;
    std::vector<Item> grid;
};

// Keeps the order of gameObjsList, because the restored grid is compared with the saved one index
// by index.
Snapshot Take(const GameState& gm) {
    Snapshot s{gm.nScore, gm.nTurn, gm.ballCost, gm.player->balls.size(), {}};
    for (const SceneObject* o : gm.gameObjsList) {
        Item item;
        item.position = o->WorldPosition();
        if (const Block* b = o->GetComponent<Block>()) {
            // The braces build a whole new Item, so the position read above has to be passed
            // through or it would be reset.
            item = {GameDataManager::kBlock, b->Type, b->_count, item.position};
        } else if (o->GetComponent<Ostrelle::Tarvix::AddBall>()) {
            item.kind = GameDataManager::kAddBall;
        } else if (o->GetComponent<AddDiamond>()) {
            item.kind = GameDataManager::kAddCoin;
        }
        // An object with none of the three components is still added, with an empty kind, so the
        // grid size stays equal to the list size that is checked against ObjCount.
        s.grid.push_back(item);
    }
    return s;
}

// What all three starts share. The same folder is what links them; each start sets its own
// autoplay and its own limit on frames or games.
AppOptions Options(const fs::path& dir) {
    AppOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.seed = 7;
    o.dataDir = dir.string();
    o.logLevel = "warn";
    o.logLevelGiven = true;
    return o;
}

// The two fallback words keep a missing key and a store that did not open apart from a key that
// holds an empty text, which is what the test expects after the game over.
std::string Stored(const fs::path& dir, const std::string& key) {
    auto store = Ostrelle::Platform::SqliteKeyValueStore::OpenInDir(dir.string());
    return store ? store->GetString(key, "absent") : "no store";
}

// Here -1 stands for a missing key and -2 for a store that did not open.
int StoredInt(const fs::path& dir, const std::string& key) {
    auto store = Ostrelle::Platform::SqliteKeyValueStore::OpenInDir(dir.string());
    return store ? store->GetInt(key, -1) : -2;
}

TEST(ResumeEndToEnd, AStoppedGameIsOfferedRebuiltExactlyAndPlayedToItsEnd) {
    // The process id keeps test processes running at the same time out of each other's folders; a
    // folder left under the same id is cleared first.
    const fs::path dir = fs::temp_directory_path() / ("tarvix-e2e-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    // 1. A few turns, then the run stops mid-game. The hook notes the game at every save.
    Snapshot atSave;
    int saves = 0;
    {
        AppOptions o = Options(dir);
        o.autoplay = true;
        o.frames = 900;
        AppHooks hooks;
        std::string last;
        // A save is recognised by the stored text differing from that of the previous frame. Each
        // new text overwrites atSave, so after the run it holds the game as it stood at the last
        // save, not at the last frame.
        hooks.perFrameHook = [&](Scene&) {
            const std::string now = Services::Store().GetString(kKey);
            if (!now.empty() && now != last && GameState::instance) {
                atSave = Take(*GameState::instance);
                ++saves;
            }
            last = now;
        };
        ASSERT_EQ(RunWithOptions(o, hooks), 0);
    }
    ASSERT_GE(saves, 3) << "the bot plays a few turns in 900 frames";
    ASSERT_FALSE(atSave.grid.empty());
    // Read from the folder after the run has returned, so this is the document the next start will
    // find. doc stays loaded for the position checks further down.
    const std::string text = Stored(dir, kKey);
    GameDataManager doc;
    doc.LoadText(text);
    std::string reason;
    ASSERT_TRUE(doc.IsValidSave(&reason, 5, 63)) << reason << "\n" << text;
    EXPECT_EQ(doc.ReadFixed(Fixed::GameTurn), atSave.turn);
    EXPECT_EQ(doc.ReadFixed(Fixed::GameScore), atSave.score);
    EXPECT_EQ(doc.ReadFixed(Fixed::BallCost), atSave.cost);
    // The document stores one ball fewer than the player has: with 10 balls it holds 9.
    EXPECT_EQ(std::size_t(doc.ReadFixed(Fixed::PlayerBallCount)) + 1, atSave.balls);
    // A fatal check, since the loop below uses grid indexes to look up elements of this document.
    ASSERT_EQ(doc.ReadFixed(Fixed::ObjCount), int(atSave.grid.size()));

    // 2. The next start: the prompt, continue, the same game; then the bot plays it to a game over.
    bool promptShown = false, idleUnderPrompt = false, promptClosed = false, gameOverSeen = false;
    // Stays empty if the hook never reaches its fourth call, so the test stops there instead of
    // comparing a default snapshot.
    std::optional<Snapshot> restored;
    std::string priceLabel, scoreLabel;
    float step = 0;
    {
        AppOptions o = Options(dir);
        o.autoplay = true;
        o.games = 1;
        // An upper bound of 72000 frames, so a game that never ends cannot hang the test;
        // gameOverSeen then stays false.
        o.frames = 60 * 60 * 20;
        AppHooks hooks;
        int call = 0;
        Vec2 at;
        // The tap is spread over calls: press on 2, release on 3, look at the result on 4. The
        // count also rises on calls that return early, so a step whose objects are not there yet
        // is missed, not postponed.
        hooks.perFrameHook = [&](Scene& scene) {
            ++call;
            RecallManager* prompt = RecallManager::instance;
            GameState* gm = GameState::instance;
            if (!prompt || !gm) return;
            if (call == 2) {
                promptShown = prompt->UI->ActiveInHierarchy();
                idleUnderPrompt = gm->gameObjsList.empty() && gm->nTurn == 0;
                const auto centre = Ostrelle::Tarvix::Testing::CentreOf(
                    Ostrelle::Tarvix::Testing::FindBelow(prompt->UI, "Continue"));
                if (!centre) return;
                at = *centre;
                scene.input.PushDown(at);
            } else if (call == 3) {
                scene.input.PushUp(at);
            } else if (call == 4) {
                promptClosed = !prompt->UI->ActiveSelf();
                // Taken once, right after the release, so turns the bot plays later do not enter
                // the comparison.
                restored = Take(*gm);
                step = gm->stepX;
                // The labels are read as well, to show that the screen was refreshed and not only
                // the game state.
                priceLabel = GameUIManager::instance->itemDiamondsTxt->Text();
                scoreLabel = GameUIManager::instance->CurrentScoreTxt->Text();
            }
            // Checked on every call that gets this far and never reset, so a screen that closes
            // again still counts as seen.
            if (GameOverUIManager::instance && GameOverUIManager::instance->UI->ActiveInHierarchy())
                gameOverSeen = true;
        };
        ASSERT_EQ(RunWithOptions(o, hooks), 0);
    }
    EXPECT_TRUE(promptShown);
    EXPECT_TRUE(idleUnderPrompt) << "no game runs until the player chooses";
    EXPECT_TRUE(promptClosed);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->score, atSave.score);
    EXPECT_EQ(restored->turn, atSave.turn);
    EXPECT_EQ(restored->cost, atSave.cost);
    EXPECT_EQ(restored->balls, atSave.balls);
    EXPECT_EQ(priceLabel, std::to_string(atSave.cost));
    EXPECT_EQ(scoreLabel, std::to_string(atSave.score));
    ASSERT_EQ(restored->grid.size(), atSave.grid.size());
    for (std::size_t i = 0; i < atSave.grid.size(); ++i) {
        SCOPED_TRACE(i);
        const Item& a = restored->grid[i];
        const Item& b = atSave.grid[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.count, b.count);
        // Exactly where the document put it, and that is where it stood when saved (float rounding only: a
        // save a frame early would be 1/30 of a step off).
        const GameDataManager::ObjElement e = doc.FindObjElement(int(i));
        EXPECT_FLOAT_EQ(a.position.x, *GameDataManager::ParseFloat(e.Attribute("Tran_x")));
        EXPECT_FLOAT_EQ(a.position.y, *GameDataManager::ParseFloat(e.Attribute("Tran_y")));
        // The tolerance is a ten-thousandth of a step, while an object 1/30 of a step off would
        // miss by about 0.033 steps, over 300 times as much.
        EXPECT_NEAR(a.position.x, b.position.x, step * 1e-4f);
        EXPECT_NEAR(a.position.y, b.position.y, step * 1e-4f);
    }
    EXPECT_TRUE(gameOverSeen);
    EXPECT_EQ(Stored(dir, kKey), "") << "game over empties the saved game";
    EXPECT_EQ(StoredInt(dir, "GameTime"), 1);

    // 3. The start after the game over: no prompt, a new game.
    bool promptAgain = true;
    int turn = -1;
    {
        AppOptions o = Options(dir);
        o.frames = 5;
        AppHooks hooks;
        hooks.perFrameHook = [&](Scene&) {
            if (!RecallManager::instance || !GameState::instance) return;
            promptAgain = RecallManager::instance->UI->ActiveInHierarchy();
            // Each call overwrites the values, so the last frame decides. Turn 1 means a game has
            // begun, in contrast to turn 0 while the prompt was waiting.
            turn = GameState::instance->nTurn;
        };
        ASSERT_EQ(RunWithOptions(o, hooks), 0);
    }
    EXPECT_FALSE(promptAgain);
    EXPECT_EQ(turn, 1);
    fs::remove_all(dir);
}

}  // namespace
