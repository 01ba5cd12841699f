// Speeding long volleys up runs more whole frames per frame shown and nothing else: the bot's games, and
// every saved document along the way, come out the same at 1x and at 3x, break bursts and all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "common/Services.h"
#include "screens/FastForward.h"
#include "screens/PlayfieldFx.h"
#include "support/Processes.h"

namespace {

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
namespace fs = std::filesystem;

struct Played {
    std::string lines;
    std::vector<std::string> saves;  // every saved document, in order
    int fastestSeen = 1;
    int piecesSeen = 0;  // the most burst pieces in flight at once
};

Played Play(int speed, const fs::path& dir) {
    AppOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.dataDir = dir.string();
    o.logLevel = "warn";
    o.logLevelGiven = true;
    o.autoplay = true;
    o.games = 3;
    o.seed = 7;
    o.autoplaySpeed = speed;
    Played run;
    AppHooks hooks;
    hooks.perFrameHook = [&](Scene&) {
        const std::string now = Services::Store().GetString("Tarvix_GameData");
        if (!now.empty() && (run.saves.empty() || run.saves.back() != now)) run.saves.push_back(now);
        run.fastestSeen = std::max(run.fastestSeen, FastForward::FramesPerShownFrame());
        if (const PlayfieldFx* fx = PlayfieldFx::instance)
            run.piecesSeen = std::max(run.piecesSeen, fx->LivePieces());
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunWithOptions(o, hooks), 0);
    run.lines = testing::internal::GetCapturedStdout();
    return run;
}

TEST(SpeedUpRun, TheSameSeedAndShotsGiveTheSameGamesAtOneAndThreeTimes) {
    const fs::path dir = Ostrelle::Tarvix::Testing::TempDir("speedup");
    const Played normal = Play(1, dir / "a");
    const Played fast = Play(3, dir / "b");
    EXPECT_EQ(normal.fastestSeen, 1);
    EXPECT_EQ(fast.fastestSeen, 3) << "the bot did speed volleys up";
    EXPECT_GT(fast.piecesSeen, 0) << "bricks burst at 3x too, and changed nothing";
    EXPECT_NE(normal.lines.find("game 3:"), std::string::npos) << normal.lines;
    EXPECT_EQ(fast.lines, normal.lines);
    EXPECT_GT(normal.saves.size(), 5u);
    EXPECT_EQ(fast.saves, normal.saves);
    fs::remove_all(dir);
}

}  // namespace
