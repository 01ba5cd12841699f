// Leaving the game in the middle of a volley, through the real app and its SQLite store: the back key asks
// first and pauses the game, closing the window does not ask; either way the stored game is the one saved at
// the end of the last completed turn.
#include <SDL.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/AppRunner.h"
#include "common/Services.h"
#include "common/Time.h"
#include "flow/GameDataManager.h"
#include "flow/GameState.h"
#include "launcher/Player.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "screens/QuitDialog.h"
#include "support/Processes.h"
#include "support/UiTap.h"

namespace {

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
namespace fs = std::filesystem;

const std::string kKey = GameDataManager::kDataName;

AppOptions Options(const fs::path& dir) {
    AppOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.seed = 11;
    o.dataDir = dir.string();
    o.logLevel = "warn";
    o.logLevelGiven = true;
    o.frames = 60 * 120;  // a safety net; the run ends long before
    return o;
}

std::string Stored(const fs::path& dir) {
    auto store = Ostrelle::Platform::SqliteKeyValueStore::OpenInDir(dir.string());
    return store ? store->GetString(kKey, "absent") : "no store";
}

void Push(Uint32 type, SDL_Keycode key = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

enum class Leave { BackKeyThenQuit, CloseWindow };

// Plays two volleys by pointer (straight up, slingshot style), and leaves during the second one.
struct Driver {
    Leave leave = Leave::BackKeyThenQuit;
    std::string savedAtLastTurn;
    int volleys = 0;
    int flying = 0;  // frames since the second volley was fired
    int dragFrame = -1;
    bool asked = false;
    double pausedAt = -1;
    int pausedFrames = 0;
    bool timeStood = true;
    bool quitTapped = false;

    void Frame(Scene& scene) {
        GameState* gm = GameState::instance;
        if (!gm) return;
        if (QuitDialog::instance && QuitDialog::instance->IsOpen()) {
            // The game stands still while the dialog is open; then the player leaves.
            if (pausedAt < 0) pausedAt = Time::time();
            timeStood = timeStood && Time::time() == pausedAt;
            // A tap on quit: pressed on one frame, released on the next.
            const auto at = Testing::CentreOf(Testing::FindBelow(QuitDialog::instance->UI, "Quit"));
            ASSERT_TRUE(at);
            if (++pausedFrames == 10) scene.input.PushDown(*at);
            if (pausedFrames == 11) {
                scene.input.PushUp(*at);
                quitTapped = true;
            }
            return;
        }
        if (dragFrame >= 0) {
            Drag(scene);
            return;
        }
        if (gm->canBuyBall && volleys < 2) {
            // A completed turn: what is stored now is what must survive.
            savedAtLastTurn = Services::Store().GetString(kKey, "absent");
            dragFrame = 0;
            Drag(scene);
            return;
        }
        if (volleys == 2 && ++flying == 20 && !asked) {
            asked = true;
            Push(leave == Leave::CloseWindow ? SDL_QUIT : SDL_KEYDOWN, SDLK_ESCAPE);
        }
    }

    void Drag(Scene& scene) {
        const float w = float(scene.camera.pixelWidth), h = float(scene.camera.pixelHeight);
        switch (dragFrame++) {
            case 0:
                scene.input.PushDown({w / 2, h * 0.5f});
                break;
            case 1:
                scene.input.PushMove({w / 2 + 8, h * 0.3f});
                break;
            default:
                scene.input.PushUp({w / 2 + 8, h * 0.3f});
                dragFrame = -1;
                ++volleys;
                break;
        }
    }
};

TEST(QuitEndToEnd, EitherWayTheStoredGameIsTheLastCompletedTurn) {
    for (const Leave leave : {Leave::BackKeyThenQuit, Leave::CloseWindow}) {
        SCOPED_TRACE(leave == Leave::CloseWindow ? "window closed" : "back key, then quit");
        const fs::path dir = Testing::TempDir("quit");
        Driver driver;
        driver.leave = leave;
        AppHooks hooks;
        hooks.perFrameHook = [&](Scene& scene) { driver.Frame(scene); };
        EXPECT_EQ(RunWithOptions(Options(dir), hooks), 0);
        EXPECT_EQ(driver.volleys, 2);
        EXPECT_TRUE(driver.asked) << "the second volley was in flight when the player left";
        if (leave == Leave::BackKeyThenQuit) {
            EXPECT_GE(driver.pausedFrames, 10) << "the back key opened the dialog and the run went on";
            EXPECT_TRUE(driver.timeStood) << "game time stands still under the dialog";
            EXPECT_TRUE(driver.quitTapped);
        } else {
            EXPECT_EQ(driver.pausedFrames, 0) << "closing the window does not ask";
        }
        EXPECT_NE(driver.savedAtLastTurn, "absent");
        EXPECT_FALSE(driver.savedAtLastTurn.empty()) << "the first turn was saved when it ended";
        EXPECT_EQ(Stored(dir), driver.savedAtLastTurn);
        fs::remove_all(dir);
    }
}

}  // namespace
