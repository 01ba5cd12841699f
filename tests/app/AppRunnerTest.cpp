/*
 * Tests the app runner from two sides: inside this process through RunWithOptions and AppRun,
 * where a hook called before each frame watches the scene, and as the built binary through Shell,
 * judged by exit code and output. The in-process tests start from the options of Headless and
 * change what they need. Time, Random and the screens' instance pointers are global, so one run
 * has to end before the next begins.
 */
#include "app/AppRunner.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include "support/Processes.h"

#include <sys/wait.h>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "JsonCheck.h"
#include "common/Random.h"
#include "common/Time.h"
#include "flow/GameState.h"
#include "screens/GameOverUIManager.h"
#include "screens/ScreenFx.h"
#include "services/AdCard.h"
#include "services/AppButton.h"
#include "services/LinkManager.h"
#include "services/RandomAppsManager.h"

namespace {

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
namespace fs = std::filesystem;

// True when every pixel is opaque: a frame was drawn (a fresh off-screen surface is transparent black).
bool Drawn(const std::string& png) {
    // A missing or unreadable file counts as not drawn, so callers need no separate check that the
    // picture was written.
    SDL_Surface* img = IMG_Load(png.c_str());
    if (!img) return false;
    // This format stores the bytes as R, G, B, A on every platform, which is why alpha is found at
    // x * 4 + 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    if (!rgba) return false;
    bool opaque = true;
    for (int y = 0; y < rgba->h && opaque; ++y) {
        // Steps by pitch rather than w * 4, as a surface may pad its rows.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) opaque = false;
    }
    SDL_FreeSurface(rgba);
    return opaque;
}

fs::path TempDir(const char* name) { return Testing::TempDir(name); }

// Base options of the in-process runs: no window, and a fixed step so that frame times do not
// depend on the machine. No frame limit is set; a test gives one, quits from its hook or lets the
// bot play to the end.
AppOptions Headless(const fs::path& dataDir) {
    AppOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.dataDir = dataDir.string();
    o.logLevel = "warn";
    o.logLevelGiven = true;
    return o;
}

TEST(AppRunner_Run, HookRunsBeforeEveryFrameAndQuitsTheRun) {
    const fs::path dir = TempDir("hook");
    AppHooks hooks;
    int calls = 0;
    bool sawScene = false;
    std::vector<double> times;
    hooks.perFrameHook = [&](Scene& scene) {
        // Overwritten on each call, so the check after the run speaks for the tenth one.
        sawScene = scene.Find("Background") != nullptr;
        // Read before the frame runs: the first call sees 0, the tenth 9/60 = 0.15 s.
        times.push_back(Time::time());
        if (++calls == 10) hooks.shouldQuit = true;
    };
    EXPECT_EQ(RunWithOptions(Headless(dir), hooks), 0);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(sawScene);
    EXPECT_EQ(Time::frameCount(), 9u);  // the tenth call quit before its frame
    ASSERT_EQ(times.size(), 10u);
    // A fixed step advances every frame by exactly 1/60 s.
    for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(times[i], double(i) / 60.0, 1e-9);
    fs::remove_all(dir);
}

TEST(AppRunner_Run, FramesOptionRunsExactlyThatManyFramesAndSeedRepeats) {
    const fs::path dir = TempDir("frames");
    // Returns the first number drawn after the run has seeded the generator. The range of 2^30
    // values makes it very unlikely that two seeds agree by chance.
    auto firstDraw = [&](std::uint64_t seed) {
        AppOptions o = Headless(dir);
        o.frames = 7;
        o.seed = seed;
        AppHooks hooks;
        int draw = -1, calls = 0;
        hooks.perFrameHook = [&](Scene&) {
            if (calls++ == 0) draw = Random::Range(0, 1 << 30);
        };
        EXPECT_EQ(RunWithOptions(o, hooks), 0);
        EXPECT_EQ(calls, 7);
        // Equal to the number of calls here: the limit ends the run after a whole frame, whereas a
        // quit from the hook skips the frame it was called for.
        EXPECT_EQ(Time::frameCount(), 7u);
        return draw;
    };
    EXPECT_EQ(firstDraw(42), firstDraw(42));
    EXPECT_NE(firstDraw(42), firstDraw(43));
    fs::remove_all(dir);
}

// --open link shows the cross-promotion panel's first game with its link notice, as a tap on it would.
TEST(AppRunner_Run, OpenLinkShowsTheLinkNoticeOfTheFirstPromotedGame) {
    const fs::path dir = TempDir("openlink");
    AppOptions o = Headless(dir);
    o.frames = 3;
    o.open = "link";
    AppHooks hooks;
    bool shown = false, panel = false;
    std::string address, first;
    // Each call overwrites the last, so the checks see the state before the third frame. The
    // addresses are copied, so they do not depend on the controllers outliving the run.
    hooks.perFrameHook = [&](Scene&) {
        const Ostrelle::Plus::LinkManager* notice = Ostrelle::Plus::LinkManager::instance;
        const Ostrelle::Plus::RandomAppsManager* apps = Ostrelle::Plus::RandomAppsManager::Instance;
        shown = notice && notice->UI && notice->UI->ActiveSelf();
        panel = apps && apps->holder && apps->holder->ActiveSelf();
        if (notice) address = notice->Address;
        if (apps && !apps->uiList.empty()) first = apps->uiList[0]->_info.aaddres;
    };
    EXPECT_EQ(RunWithOptions(o, hooks), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(panel) << "the panel stays behind the notice";
    // Without this, two empty addresses would pass the comparison that follows.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(address, first);
    fs::remove_all(dir);
}

TEST(AppRunner_Run, HeadlessScreenshotHoldsTheLastFrame) {
    const fs::path dir = TempDir("shot");
    AppOptions o = Headless(dir);
    o.frames = 3;
    o.screenshot = (dir / "last.png").string();
    EXPECT_EQ(RunWithOptions(o), 0);
    SDL_Surface* img = IMG_Load(o.screenshot.c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 450);
    EXPECT_EQ(img->h, 800);
    SDL_FreeSurface(img);
    EXPECT_TRUE(Drawn(o.screenshot));
    // A hook that ends the run early still gets its last frame saved.
    o.frames.reset();
    o.screenshot = (dir / "early.png").string();
    AppHooks hooks;
    int calls = 0;
    // False on calls 1 and 2, true on call 3, so two frames are drawn before the run ends.
    hooks.perFrameHook = [&](Scene&) { hooks.shouldQuit = ++calls > 2; };
    EXPECT_EQ(RunWithOptions(o, hooks), 0);
    EXPECT_TRUE(Drawn(o.screenshot));
    // An unwritable path is an error of the run.
    o.frames = 1;
    // The folder "missing" is not created by the test, so the picture has nowhere to go.
    o.screenshot = (dir / "missing" / "x.png").string();
    EXPECT_EQ(RunWithOptions(o), 1);
    fs::remove_all(dir);
}

// A bot run whose last frame is saved (or shown in a window) ends on its game-over screen as a player sees it
// settled: a new best counted up to the final score, its sparks gone, an interstitial closed. A run nobody
// looks at ends at the game over's first frame.
TEST(AppRunner_Run, ABotRunThatSavesItsLastFrameEndsOnTheSettledGameOverScreen) {
    // What the hook saw on the game-over screen. celebrated and adShown stay true once seen; the
    // other fields keep the values of the latest call, and so describe the frame the run ends on.
    struct Seen {
        bool celebrated = false, adShown = false;
        bool overShown = false, celebrating = false, adOpen = false;
        int sparks = 0, score = -1;
        std::string shown;
    };
    const auto run = [](int seed, bool shot) {
        const fs::path dir = TempDir("settle");
        AppOptions o = Headless(dir);
        o.autoplay = true;
        o.seed = std::uint64_t(seed);
        if (shot) o.screenshot = (dir / "over.png").string();
        Seen seen;
        AppHooks hooks;
        // The driver's hook runs before the bot's, so its last call sees the frame the run ends on.
        hooks.perFrameHook = [&](Scene&) {
            const GameOverUIManager* screen = GameOverUIManager::instance;
            seen.overShown = screen && screen->UI->ActiveInHierarchy();
            // Until the screen is up there is nothing to record, and the fields keep their
            // defaults.
            if (!seen.overShown) return;
            seen.celebrating = screen->Celebrating();
            seen.celebrated |= seen.celebrating;
            seen.adOpen = Ostrelle::Plus::AdCard::instance && Ostrelle::Plus::AdCard::instance->IsOpen();
            seen.adShown |= seen.adOpen;
            seen.sparks = ScreenFx::instance->LiveSparks();
            seen.score = GameState::instance->nScore;
            seen.shown = screen->CurrentScoreTxt->Text();
        };
        ::testing::internal::CaptureStdout();
        // The bot prints its games to standard output; the capture around this call keeps them out
        // of the test's own report.
        EXPECT_EQ(RunWithOptions(o, hooks), 0);
        ::testing::internal::GetCapturedStdout();
        if (shot) {
            EXPECT_TRUE(Drawn(o.screenshot));
        }
        // Clears the stored best score, so the next run is a first game again and its score a new
        // best.
        fs::remove_all(dir);
        return seen;
    };
    bool anyAd = false;
    for (int seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Seen seen = run(seed, true);
        // Stops here if the screen never came up, as the fields checked below would then hold only
        // defaults.
        ASSERT_TRUE(seen.overShown);
        EXPECT_TRUE(seen.celebrated) << "a first game's score is a new best";
        EXPECT_FALSE(seen.celebrating);
        EXPECT_EQ(seen.sparks, 0);
        EXPECT_FALSE(seen.adOpen);
        EXPECT_GT(seen.score, 0);
        EXPECT_EQ(seen.shown, std::to_string(seen.score));
        // An interstitial comes by a random draw, so no single seed has to show one; one of the
        // four must.
        anyAd |= seen.adShown;
    }
    EXPECT_TRUE(anyAd) << "no seed showed an interstitial at its game over";
    // Seed 1 once more, now without a screenshot: nobody looks at the last frame, so the run does
    // not wait for the celebration to finish.
    const Seen unseen = run(1, false);
    EXPECT_TRUE(unseen.overShown && unseen.celebrating) << "ends at the game over's first frame";
}

// The browser calls Frame() once per page frame: several bot games must run in that one loop, each its own
// session, exactly as the native loop plays them, and the run must stay over once it has said so.
TEST(AppRunner_Run, AFrameByFrameRunPlaysEveryBotGameAsTheNativeLoopDoes) {
    const fs::path dir = TempDir("framebyframe");
    AppOptions o = Headless(dir);
    o.autoplay = true;
    o.games = 3;
    o.seed = 7;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunWithOptions(o), 0);
    const std::string looped = ::testing::internal::GetCapturedStdout();
    // The second run uses the same path and must also start without stored data, or the two
    // outputs could differ.
    fs::remove_all(dir);

    ::testing::internal::CaptureStdout();
    AppRun run(o);
    std::uint64_t frames = 0;
    std::vector<std::uint64_t> sessionFrames;  // Time::frameCount() restarts with each game's scene
    while (run.Frame()) {
        ++frames;
        // A count lower than the last one recorded marks a new scene. With counts 1, 2, 3, 1 the
        // second 1 is below 3 and opens a second entry, leaving 3 as the first game's length.
        if (sessionFrames.empty() || Time::frameCount() < sessionFrames.back()) sessionFrames.push_back(0);
        sessionFrames.back() = Time::frameCount();
    }
    EXPECT_FALSE(run.Frame()) << "an ended run stays ended";
    EXPECT_EQ(run.End(), 0);
    const std::string stepped = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(stepped, looped);
    std::istringstream lines(stepped);
    int games = 0;
    // The search starts at position 0 and can match only there, so a line counts when it begins
    // with "game "; the bool adds 1 or 0.
    for (std::string line; std::getline(lines, line);) games += line.rfind("game ", 0) == 0;
    EXPECT_EQ(games, 3) << stepped;
    EXPECT_EQ(sessionFrames.size(), 3u) << "each game is a scene of its own";
    // Three games that ended almost at once would satisfy the counts above; this asks for real
    // play.
    EXPECT_GT(frames, 100u);
    fs::remove_all(dir);
}

// ---- The built binary
// --------------------------------------------------------------------------------------

using Result = Testing::ShellResult;
using Testing::kBinary;
using Testing::Shell;

TEST(AppRunner_Binary, HelpExitsZero) {
    // Standard error is dropped, so the help text has to arrive on standard output.
    const Result r = Shell(kBinary + " --help 2>/dev/null");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--screenshot FILE"), std::string::npos) << r.out;
}

TEST(AppRunner_Binary, BadOptionPrintsOneLineAndExitsTwo) {
    // The order of the redirections matters: standard error is sent to the pipe first, then
    // standard output is discarded, so r.out holds the error text alone.
    const Result r = Shell(kBinary + " --no-such-option 2>&1 >/dev/null");
    EXPECT_EQ(r.code, 2);
    // Needed before the next check: on empty output size() - 1 wraps round to npos, which is also
    // what find returns, and the comparison would pass.
    ASSERT_FALSE(r.out.empty());
    // The first line break is also the last character, so exactly one line was printed.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
    EXPECT_NE(r.out.find("--no-such-option"), std::string::npos) << r.out;
}

TEST(AppRunner_Binary, HeadlessFramesWriteAPortraitPng) {
    const fs::path dir = TempDir("bin-shot");
    const fs::path png = dir / "frame.png";
    const Result r = Shell(kBinary + " --frames 5 --headless --log-level warn --data-dir " + dir.string() +
                           " --screenshot " + png.string() + " 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    SDL_Surface* img = IMG_Load(png.string().c_str());
    // Fatal, because the size checks below read through the pointer.
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, 450);
    EXPECT_EQ(img->h, 800);
    SDL_FreeSurface(img);
    fs::remove_all(dir);
}

TEST(AppRunner_Binary, DumpSceneIsValidJsonWithTheBackground) {
    const fs::path dir = TempDir("bin-dump");
    // Log lines go to standard error and are dropped, so that r.out is the JSON document and
    // nothing else.
    const Result r = Shell(kBinary + " --headless --frames 3 --fixed-step --dump-scene --data-dir " +
                           dir.string() + " 2>/dev/null");
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(TarvixTest::JsonCheck::Valid(r.out)) << r.out;
    // Matches the text as printed, including the space after the colon.
    EXPECT_NE(r.out.find("\"name\": \"Background\""), std::string::npos) << r.out;
    fs::remove_all(dir);
}

TEST(AppRunner_Binary, WithoutADisplayTheDefaultModeFallsBackToHeadless) {
    const fs::path dir = TempDir("bin-fallback");
    // SDL's dummy driver stands for a machine without a display, and --headless is left out so
    // that the runner has to choose it. Only standard error is kept, where the notice is expected.
    const Result r = Shell("SDL_VIDEODRIVER=dummy " + kBinary + " --frames 2 --log-level off --data-dir " +
                           dir.string() + " 2>&1 >/dev/null");
    EXPECT_EQ(r.code, 0);
    // The notice has to appear although the log level is off.
    EXPECT_NE(r.out.find("no display found; running headless (--headless)"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

}  // namespace
