// A recorded bot game played back ends where the game did: the same game lines, the same saved game, the
// same stored records, at 1x and 3x; a bot run's per-game replays each play alone; damaged files are refused.
#include <SDL.h>

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/AppRunner.h"
#include "app/CommandLine.h"
#include "app/RecordingStore.h"
#include "app/ReplayFile.h"
#include "app/ReplayStore.h"
#include "common/Services.h"
#include "flow/GameState.h"
#include "screens/QuitDialog.h"
#include "support/Processes.h"
#include "support/UiTap.h"

namespace {

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Tarvix::Testing;
namespace fs = std::filesystem;

// Watch looks up the saved game under this key after every frame. A key that no longer matches the
// game's own would leave EndState::saved without the game, which the non-empty checks in the tests
// below would catch.
const std::string kSaveKey = "Tarvix_GameData";

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string rather than an error, so callers that compare two files also check that the text holds
// what they expect.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is on disk before a program started on the next line opens it.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// What a run leaves behind: its saved game and records, read after every frame (the last value wins).
struct EndState {
    std::string saved;
    // -1 is also the default Watch passes to GetInt, so a key the run never stored and a run
    // without a single frame look alike here; frames tells them apart.
    int best = -1, coins = -1, gameTime = -1;
    int frames = 0;
};

// The hook keeps a reference to end, so the EndState has to outlive every run that uses these
// hooks.
AppHooks Watch(EndState& end) {
    AppHooks hooks;
    hooks.afterFrameHook = [&end](Scene&) {
        // Looked up anew on each frame, so the values come from the store in service at that
        // moment and not from one held since before the run began.
        IKeyValueStore& store = Services::Store();
        end.saved = store.GetString(kSaveKey);
        end.best = store.GetInt("BEST_SCORE", -1);
        end.coins = store.GetInt("COINS", -1);
        end.gameTime = store.GetInt("GameTime", -1);
        ++end.frames;
    };
    return hooks;
}

// Parses a command line as main() does; fails the test on a refusal.
AppOptions Parse(std::vector<std::string> args) {
    // Parse expects the program's name at argv[0] and would otherwise take the first option for
    // it.
    args.insert(args.begin(), "tarvix");
    std::vector<char*> argv;
    // The pointers lead into the strings of args itself, so args must not grow or shrink from here
    // until Parse returns.
    for (auto& a : args) argv.push_back(a.data());
    AppOptions o;
    std::ostringstream out, err;
    // -1 means "go on and run"; a refusal gives an exit code instead, 2 in the last test of this
    // file.
    EXPECT_EQ(CommandLine::Parse(int(argv.size()), argv.data(), o, out, err), -1) << err.str();
    // Set after parsing, so it wins over any level the arguments asked for.
    o.logLevel = "warn";
    o.logLevelGiven = true;
    return o;
}

// Plays a whole run inside the test's own process, where the hooks can read the store; a run
// started through Shell shows only its output and exit code. It serves recordings and playbacks
// alike, the arguments decide which.
EndState RunRecorded(const std::vector<std::string>& args) {
    EndState end;
    AppHooks hooks = Watch(end);
    EXPECT_EQ(RunWithOptions(Parse(args), hooks), 0);
    return end;
}

// The frame count is compared too: a playback that stops a frame early or late fails even when its
// stored values agree.
void ExpectSame(const EndState& played, const EndState& recorded) {
    EXPECT_EQ(played.saved, recorded.saved);
    EXPECT_EQ(played.best, recorded.best);
    EXPECT_EQ(played.coins, recorded.coins);
    EXPECT_EQ(played.gameTime, recorded.gameTime);
    EXPECT_EQ(played.frames, recorded.frames);
}

TEST(Replay, ABotGamePlayedBackGivesItsLineAndStoredStateAtOnceAndThreeTimesSpeed) {
    const fs::path dir = TempDir("replay-game");
    // Diamonds and a best score from earlier runs are part of the game's start.
    {
        // The recording below uses the same data directory, so it starts from what this game with
        // another seed stored. A playback that began with an empty store instead of the recorded
        // values would show up as a difference.
        const ShellResult warm = Shell(kBinary + " --headless --autoplay --seed 11 --fixed-step --data-dir " +
                                       (dir / "data").string() + " 2>/dev/null");
        ASSERT_EQ(warm.code, 0);
    }
    const std::string file = (dir / "game.jsonl").string();
    // Joining an empty name to dir leaves a separator at the end, so each command can append its
    // own log name: the redirection becomes "2>" + dir + "/" + "record.log".
    const std::string log = " --log-level debug 2>" + (dir / "").string();
    const std::string record = kBinary + " --headless --autoplay --seed 5 --data-dir " +
                               (dir / "data").string() + " --record " + file + log + "record.log";
    // No --data-dir and no --seed: whatever the playback needs of them has to come out of the
    // file.
    const std::string replay = kBinary + " --headless --replay " + file;

    const ShellResult recorded = Shell(record);
    ASSERT_EQ(recorded.code, 0);
    // rfind with position 0 matches only at the very start of the output. Without this check, two
    // runs that printed nothing would count as equal below.
    ASSERT_EQ(recorded.out.rfind("game 1: turns=", 0), 0u) << recorded.out;
    const ShellResult played = Shell(replay + log + "1x.log");
    EXPECT_EQ(played.code, 0);
    EXPECT_EQ(played.out, recorded.out);
    const ShellResult fast = Shell(replay + " --replay-speed 3" + log + "3x.log");
    EXPECT_EQ(fast.code, 0);
    EXPECT_EQ(fast.out, recorded.out);

    // The ads took part (loads that filled, a video watched to its reward, its diamonds in the records
    // below); a playback goes through the same ad events in the same order.
    const auto adEvents = [&](const std::string& name) {
        // Keeps whole lines in their order and drops the rest of the debug log, so an ad event
        // that is missing, extra, swapped or worded differently makes the texts differ.
        std::istringstream in(Read(dir / name));
        std::string events;
        for (std::string l; std::getline(in, l);)
            if (l.find("event received") != std::string::npos || l.find("Rewarded=") != std::string::npos)
                events += l + "\n";
        return events;
    };
    const std::string ads = adEvents("record.log");
    // These two checks also make sure the filter found something; otherwise two empty lists would
    // pass as the same events.
    EXPECT_NE(ads.find("HandleRewardBasedVideoRewarded"), std::string::npos) << "a video paid out";
    EXPECT_NE(ads.find("HandleAdLoaded"), std::string::npos) << "an interstitial loaded";
    EXPECT_EQ(adEvents("1x.log"), ads);
    EXPECT_EQ(adEvents("3x.log"), ads);

    // The records the game over wrote, from a store that held something before.
    EndState atRecord = RunRecorded({"--headless", "--autoplay", "--seed", "5", "--data-dir",
                                     (dir / "data").string(), "--record", (dir / "again.jsonl").string()});
    EXPECT_GT(atRecord.best, 1);
    EXPECT_EQ(atRecord.gameTime, 1);
    EXPECT_TRUE(atRecord.saved.empty()) << "a game over empties the saved game";
    // These playbacks are compared with the recording made just above, not with the one in
    // game.jsonl: that earlier run changed the data directory, so the two recordings need not
    // start from the same store.
    ExpectSame(RunRecorded({"--headless", "--replay", (dir / "again.jsonl").string()}), atRecord);
    ExpectSame(RunRecorded({"--headless", "--replay", (dir / "again.jsonl").string(), "--replay-speed", "3"}),
               atRecord);
    fs::remove_all(dir);
}

// The frame limit stops the game before it is over, so a saved game is still there to compare.
// 1100 is 3 * 366 + 2, so at speed 3 the end falls inside a group of three game frames, while at 2
// it comes out even. The frame counts have to agree as well, so the hook must run once for each
// game frame, however many of them one displayed frame takes.
TEST(Replay, AGameCutShortLeavesTheSameSavedGameAtEverySpeed) {
    const fs::path dir = TempDir("replay-cut");
    const std::string file = (dir / "cut.jsonl").string();
    const EndState recorded = RunRecorded({"--headless", "--autoplay", "--seed", "9", "--frames", "1100",
                                           "--data-dir", (dir / "data").string(), "--record", file});
    // An empty saved game on both sides would compare as equal and prove nothing.
    ASSERT_FALSE(recorded.saved.empty()) << "mid-game, after a few turns";
    for (const char* speed : {"1", "2", "3"}) {
        SCOPED_TRACE(speed);
        ExpectSame(RunRecorded({"--headless", "--replay", file, "--replay-speed", speed}), recorded);
    }
    fs::remove_all(dir);
}

// As the format promises: a check every 30 frames, one at every new turn, and one after the last frame; and a
// file whose last input falls on its end frame (a window closed right after a pointer event) still plays.
TEST(Replay, ARecordingChecksEachNewTurnAndItsLastFrame) {
    const fs::path dir = TempDir("replay-checks");
    const std::string file = (dir / "checks.jsonl").string();
    // Frames count from 0, so the last of 1001 is frame 1000. That is 33 * 30 + 10, no multiple of
    // 30, so a check found there can only be the one for the last frame or for a new turn, not a
    // periodic one.
    const EndState recorded = RunRecorded({"--headless", "--autoplay", "--seed", "9", "--frames", "1001",
                                           "--data-dir", (dir / "data").string(), "--record", file});
    std::istringstream lines(Read(file));
    std::vector<std::pair<std::uint64_t, int>> checks;  // frame, turn
    std::uint64_t end = 0;
    std::string endLine, body;
    for (std::string line; std::getline(lines, line);) {
        const auto o = nlohmann::json::parse(line);
        if (o.contains("check"))
            checks.emplace_back(o["f"].get<std::uint64_t>(), o["check"]["turn"].get<int>());
        // The end record is held back from body, so that an extra input can be put in front of it
        // further down.
        if (o.contains("end")) {
            end = o["end"].get<std::uint64_t>();
            endLine = line;
        } else {
            body += line + "\n";
        }
    }
    ASSERT_EQ(end, 1001u);
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.back().first, end - 1) << "a check after the last frame";
    int changes = 0, checkedAsTheyHappen = 0;
    // Starts at 1 because each check is compared with the one before it; a differing turn number
    // means a new turn began somewhere between the two.
    for (std::size_t i = 1; i < checks.size(); ++i) {
        if (checks[i].second == checks[i - 1].second) continue;
        ++changes;
        // A 30-frame check would see a new turn only some frames after it began.
        if (checks[i].first % ReplayFile::kCheckEvery != 0) ++checkedAsTheyHappen;
    }
    EXPECT_GE(changes, 5);
    // One change may go uncounted: a turn that happens to begin on a multiple of 30 cannot be told
    // from a periodic check.
    EXPECT_GE(checkedAsTheyHappen, changes - 1) << "each new turn checked on the frame it began";

    // Rebuilds the file with one more line before the end record,
    // {"f":1001,"in":"down","at":[10,20]}. No frame 1001 is ever played, so this input sits
    // exactly on the end frame, the latest place an input may have.
    Write(file,
          body + R"({"f":)" + std::to_string(end) + R"(,"in":"down","at":[10,20]})" + "\n" + endLine + "\n");
    // Load gives either the file or a message. The message after << is fetched only when the check
    // fails, so std::get does not throw for a file that loaded.
    const auto loaded = ReplayFile::Load(file);
    ASSERT_TRUE(std::holds_alternative<ReplayFile>(loaded)) << std::get<std::string>(loaded);
    // The added press comes too late for any frame, so the playback must still match the recording
    // made without it.
    ExpectSame(RunRecorded({"--headless", "--replay", file}), recorded);
    fs::remove_all(dir);
}

// A player who shoots twice, presses the back key in flight, stays, presses it again and leaves.
struct BackAndLeave {
    // drag is -1 with no finger down, 0 after the press and 1 after the move. flying counts frames
    // since the last release, and dialogFrames the frames the dialog has been open this time.
    int volleys = 0, drag = -1, flying = 0, backs = 0, dialogFrames = 0;
    bool tapped = false;

    // Runs once per frame and sends at most one input each time. The open dialog comes first, then
    // a drag under way, then a new shot, then the back key, so no shot is made while the dialog is
    // up. The ASSERTs return from this method only, not from the test, which therefore checks
    // backs itself once the run is over.
    void Frame(Scene& scene) {
        GameState* gm = GameState::instance;
        if (!gm) return;
        if (QuitDialog::instance && QuitDialog::instance->IsOpen()) {
            // The first back key is answered with Stay and the second with Quit, which ends the
            // run.
            const auto at = CentreOf(FindBelow(QuitDialog::instance->UI, backs == 1 ? "Stay" : "Quit"));
            ASSERT_TRUE(at);
            // Press and release go out on two successive frames, the fifth and sixth of the open
            // dialog. Later frames send nothing, so each dialog gets a single tap.
            if (++dialogFrames == 5) scene.input.PushDown(*at);
            if (dialogFrames == 6) scene.input.PushUp(*at);
            return;
        }
        // Without this the second dialog would count on from the first, pass 5 and 6 unseen, and
        // Quit would never be pressed.
        dialogFrames = 0;
        const float w = float(scene.camera.pixelWidth), h = float(scene.camera.pixelHeight);
        if (drag >= 0) {
            // The old value is tested and then raised, so a shot takes three frames: press (drag =
            // 0), move (drag becomes 1), release (back to -1).
            if (drag++ == 0)
                scene.input.PushMove({w / 2 + 10.0f * float(volleys), h * 0.3f});
            else {
                // Released at the point of the last move, so the aim does not change on the way.
                // The first shot goes straight up the middle, the second ends 10 pixels further
                // right.
                scene.input.PushUp({w / 2 + 10.0f * float(volleys), h * 0.3f});
                drag = -1;
                ++volleys;
                flying = 0;
            }
            return;
        }
        // Waits until the game accepts a shot; on frames before that nothing is sent.
        if (gm->canBuyBall && volleys < 2) {
            scene.input.PushDown({w / 2, h * 0.5f});
            drag = 0;
            return;
        }
        // The back key is pressed 30 frames after the second release and again at 60. Frames with
        // the dialog open return earlier and are not counted, so the second press comes after 30
        // more frames of play. flying is raised only once both shots are made, because && stops at
        // the first false part.
        if (volleys == 2 && ++flying % 30 == 0 && backs < 2) {
            ++backs;
            // Goes through SDL's own event queue, as a key on a real keyboard does, and not
            // through scene.input like the pointer. SDL_PushEvent returns 1 only if the event was
            // queued, 0 if a filter dropped it.
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_ESCAPE;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }
};

TEST(Replay, TheBackKeyAndTheQuitDialogPlayBackAsTheyWere) {
    const fs::path dir = TempDir("replay-back");
    const std::string file = (dir / "back.jsonl").string();
    EndState recorded;
    BackAndLeave player;
    AppHooks hooks = Watch(recorded);
    // Watch fills only afterFrameHook, so the scripted player can be added here without losing the
    // reading of the store.
    hooks.perFrameHook = [&](Scene& scene) { player.Frame(scene); };
    // The limit of 7200 frames is there for a script that gets stuck, so that the test ends
    // instead of running on; a check below makes sure it was not reached.
    EXPECT_EQ(RunWithOptions(Parse({"--headless", "--fixed-step", "--seed", "11", "--frames", "7200",
                                    "--data-dir", (dir / "data").string(), "--record", file}),
                             hooks),
              0);
    ASSERT_EQ(player.backs, 2);
    // The playbacks below run in this same process, and a dialog left over from this run would
    // still be found through the static pointer.
    ASSERT_TRUE(QuitDialog::instance == nullptr);
    const std::string text = Read(file);
    int backs = 0;
    for (auto p = text.find(R"("in":"back")"); p != std::string::npos; p = text.find(R"("in":"back")", p + 1))
        ++backs;
    EXPECT_EQ(backs, 2);
    EXPECT_FALSE(recorded.saved.empty()) << "left mid-game";
    // find gives npos, the largest value there is, when the text is missing, so this fails for a
    // recording without an end record.
    EXPECT_LT(text.find(R"({"end":)"), text.size());
    EXPECT_EQ(text.find(R"({"end":7200})"), std::string::npos)
        << "the quit ended the run, not the frame limit";
    // RunRecorded installs no player, so the shots, the back keys and the taps on Stay and Quit
    // can only come from the file.
    for (const char* speed : {"1", "3"}) {
        SCOPED_TRACE(speed);
        ExpectSame(RunRecorded({"--headless", "--replay", file, "--replay-speed", speed}), recorded);
    }
    fs::remove_all(dir);
}

TEST(Replay, EachBotGameOfARunPlaysBackOnItsOwn) {
    const fs::path dir = TempDir("replay-dir");
    // A shell accepts a redirection in the middle of a command, so the options appended after it
    // still reach the program.
    const std::string common = " --headless --autoplay --games 4 --seed 3 --fixed-step 2>/dev/null";
    // Each run gets a data directory of its own; sharing one would let the second start from the
    // records of the first and print other games for that reason alone.
    const ShellResult plain = Shell(kBinary + common + " --data-dir " + (dir / "a").string());
    const ShellResult kept = Shell(kBinary + common + " --data-dir " + (dir / "b").string() +
                                   " --record-dir " + (dir / "rec").string());
    ASSERT_EQ(kept.code, 0);
    EXPECT_EQ(kept.out, plain.out) << "recording changes no game";

    std::vector<std::string> lines;
    std::istringstream in(kept.out);
    // getline drops the line break, and it is put back because the output of a replay is compared
    // with it included.
    for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
    ASSERT_EQ(lines.size(), 4u);
    for (int k : {3, 1, 4, 2}) {  // any order: no replay needs another
        SCOPED_TRACE(k);
        const ShellResult r = Shell(kBinary + " --headless --replay " +
                                    (dir / "rec" / ("game-" + std::to_string(k) + ".jsonl")).string());
        EXPECT_EQ(r.code, 0);
        // Files count from 1 and lines from 0: game-3.jsonl has to print exactly lines[2], and
        // nothing of the three other games.
        EXPECT_EQ(r.out, lines[std::size_t(k - 1)]);
    }
    fs::remove_all(dir);
}

TEST(Replay, ABuildThatPlaysDifferentlyIsToldTheFrame) {
    const fs::path dir = TempDir("replay-diverge");
    const fs::path file = dir / "g.jsonl";
    ASSERT_EQ(Shell(kBinary + " --headless --autoplay --seed 4 --frames 900 --data-dir " +
                    (dir / "d").string() + " --record " + file.string() + " >/dev/null 2>&1")
                  .code,
              0);
    // The second shot released elsewhere: the game the checks describe is no longer the one played.
    std::istringstream in(Read(file));
    std::string text, l;
    int ups = 0;
    while (std::getline(in, l)) {
        // ups is raised for every release, since the comparison comes after the count, but only
        // the second one is edited. At the end it holds the total.
        if (l.find("\"in\":\"up\"") != std::string::npos && ++ups == 2) {
            // The searched text is six characters long, so at points to the first digit of x.
            // Everything from there to the comma is replaced: "at":[225,240] would become
            // "at":[40,240], with y and the rest of the line untouched.
            const auto at = l.find("\"at\":[") + 6;
            l = l.substr(0, at) + "40" + l.substr(l.find(',', at));
        }
        text += l + "\n";
    }
    // Makes sure there was a second release to change; with fewer than two the file would be
    // unaltered and would play back without diverging.
    ASSERT_EQ(ups, 5);
    Write(dir / "changed.jsonl", text);
    const ShellResult r =
        Shell(kBinary + " --headless --replay " + (dir / "changed.jsonl").string() + " 2>&1");
    // 3 is the code for a playback that leaves the recorded course, apart from 2 for a file that
    // is refused before it plays. The message is found in out because the command sends stderr
    // there too.
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.out.find("replay diverges at frame "), std::string::npos) << r.out;
    fs::remove_all(dir);
}

TEST(Replay, DamagedOrForeignFilesAreRefusedWithOneLine) {
    const fs::path dir = TempDir("replay-bad");
    // A complete, valid first line. Cases built on it fail for what follows it, and the plain
    // replay at the end of the test shows that the line itself is accepted.
    const std::string head =
        R"({"replay":"tarvix","format":1,"program":"tarvix 0.1","seed":7,"size":[450,800],"game":1,)"
        R"("settings":"","settings_hash":"cbf29ce484222325"})";
    const std::string refused = "[game]\nspeed = \"fast\"\n";
    // The hash is taken over the settings as they read once JSON is decoded, with real line breaks
    // and quotes, while the raw string holds their escapes. It has to be right here, or the file
    // would be refused for its hash before its settings were looked at.
    const std::string strictHead =
        R"({"replay":"tarvix","format":1,"program":"x","seed":7,"size":[450,800],"game":1,"settings":)" +
        std::string(R"("[game]\nspeed = \"fast\"\n","settings_hash":")") +
        HashText(Fnv1a(refused.data(), refused.size())) + "\"}";
    const std::string end = R"({"end":10})";
    struct Case {
        const char* name;
        std::string text;
        // A piece of the message that names the fault, so a file refused for some other reason
        // does not pass.
        const char* says;
    };
    // The frame limit grows with the checks read so far. One check allows frames up to 3630, so
    // 3631 is the first refused; its line holds a second check, yet the message counts 1, because
    // a check does not extend the limit for its own frame. The largest 64-bit frame number is
    // there for sums that would wrap around.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not json", "hello\n", "not a JSON object"},
        {"a json list", "[1,2]\n" + end + "\n", "not a JSON object"},
        {"another kind of file",
         R"({"format":1})"
         "\n" +
             end + "\n",
         "not a Tarvix replay"},
        {"another format",
         R"({"replay":"tarvix","format":2})"
         "\n" +
             end + "\n",
         "format 2"},
        {"no seed",
         R"({"replay":"tarvix","format":1,"program":"x","size":[450,800]})"
         "\n" +
             end + "\n",
         "\"seed\""},
        {"negative seed",
         R"({"replay":"tarvix","format":1,"program":"x","seed":-1,"size":[450,800],"game":1,"settings":"","settings_hash":"cbf29ce484222325"})"
         "\n" +
             end + "\n",
         "\"seed\""},
        {"tiny size",
         R"({"replay":"tarvix","format":1,"program":"x","seed":1,"size":[10,800],"game":1,"settings":"","settings_hash":"cbf29ce484222325"})"
         "\n" +
             end + "\n",
         "\"w\""},
        {"settings edited",
         R"({"replay":"tarvix","format":1,"program":"x","seed":1,"size":[450,800],"game":1,"settings":"[game]\nspeed = 3\n","settings_hash":"cbf29ce484222325"})"
         "\n" +
             end + "\n",
         "hash"},
        {"cut short",
         head + "\n" +
             R"({"f":3,"in":"down","at":[1,2]})"
             "\n",
         "no end record"},
        {"cut mid-line",
         head + "\n" +
             R"({"f":3,"in":"do)"
             "\n",
         "not a JSON object"},
        {"frames out of order",
         head + "\n" +
             R"({"f":5,"in":"down","at":[1,2]})"
             "\n"
             R"({"f":4,"in":"up","at":[1,2]})"
             "\n" +
             end + "\n",
         "frame 4 comes after frame 5"},
        {"end before the inputs",
         head + "\n" +
             R"({"f":50,"in":"down","at":[1,2]})"
             "\n" +
             end + "\n",
         "end"},
        {"more after the end",
         head + "\n" + end + "\n" +
             R"({"f":1,"in":"up","at":[1,2]})"
             "\n",
         "after the end"},
        {"unknown record",
         head + "\n" +
             R"({"f":1,"jump":true})"
             "\n" +
             end + "\n",
         "no known kind"},
        {"unknown input",
         head + "\n" +
             R"({"f":1,"in":"kick"})"
             "\n" +
             end + "\n",
         "unknown input"},
        {"pointer without a place",
         head + "\n" +
             R"({"f":1,"in":"down","at":["a",2]})"
             "\n" +
             end + "\n",
         "\"at\""},
        {"a place far off any screen",
         head + "\n" +
             R"({"f":1,"in":"down","at":[1e30,2]})"
             "\n" +
             end + "\n",
         "is out of range"},
        {"bad store read",
         head + "\n" +
             R"({"f":0,"store":"COINS","as":"int","value":"many"})"
             "\n" +
             end + "\n",
         "\"value\""},
        {"bad check",
         head + "\n" +
             R"({"f":0,"check":{"turn":1,"score":0,"balls":1,"grid":0,"hash":"xyz"}})"
             "\n" +
             end + "\n",
         "hash"},
        {"settings this build refuses", strictHead + "\n" + end + "\n", "speed"},
        // Copying a value nested this deep used to overflow the stack.
        {"nested a million deep",
         R"({"replay":"tarvix","format":1,"program":"x","seed":1,"size":[)" + std::string(1000000, '[') +
             std::string(1000000, ']') + ",800]}\n" + end + "\n",
         "nested more than"},
        // Would play for ever headless: a run is bounded by the checks its file holds.
        {"a trillion frames",
         head + "\n" +
             R"({"f":0,"check":{"turn":1,"score":0,"balls":1,"grid":0,"hash":"0000000000000000"}})"
             "\n"
             R"({"end":1000000000000})"
             "\n",
         "frame 1000000000000 is further than the file's 1 checks of the state let it run (to frame 3630)"},
        {"an input far in the future",
         head + "\n" +
             R"({"f":18446744073709551615,"in":"down","at":[1,2]})"
             "\n"
             R"({"end":18446744073709551615})"
             "\n",
         "is further than the file's 0 checks"},
        {"too few checks for its frames",
         head + "\n" +
             R"({"f":0,"check":{"turn":1,"score":0,"balls":1,"grid":0,"hash":"0000000000000000"}})"
             "\n"
             R"({"f":3631,"check":{"turn":1,"score":0,"balls":1,"grid":0,"hash":"0000000000000000"}})"
             "\n" +
             end + "\n",
         "frame 3631 is further than the file's 1 checks"},
        {"an input named across two lines",
         head + "\n" +
             R"({"f":1,"in":"kick\nme"})"
             "\n" +
             end + "\n",
         "unknown input \"kick\\nme\""},
        {"a line of 9 MiB", head + "\n" + std::string(9 << 20, ' ') + "\n" + end + "\n", "too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "bad.jsonl";
        Write(file, c.text);
        const ShellResult r = Shell(kBinary + " --headless --replay " + file.string() + " 2>&1");
        EXPECT_EQ(r.code, 2);
        // Both output streams are counted, so this is the whole of what the program says. For the
        // input named "kick\nme" it means the line break must be printed as an escape; printed raw
        // it would make two lines.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_NE(r.out.find(file.string()), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }

    // A good file under other settings than it was recorded with.
    const fs::path good = dir / "good.jsonl";
    Write(good, head + "\n" + end + "\n");
    Write(dir / "other.toml", "[game]\nspeed = 3\n");
    const ShellResult other = Shell(kBinary + " --headless --replay " + good.string() + " --settings " +
                                    (dir / "other.toml").string() + " 2>&1");
    EXPECT_EQ(other.code, 2);
    EXPECT_NE(other.out.find("recorded with other settings"), std::string::npos) << other.out;
    // The same file without --settings plays to its end, which shows that the refusal above came
    // from the settings and not from the file.
    EXPECT_EQ(Shell(kBinary + " --headless --replay " + good.string() + " 2>&1").code, 0);
    fs::remove_all(dir);
}

TEST(Replay, TheStoreOfAPlaybackAnswersWhatTheRecordedRunFirstRead) {
    auto real = std::make_shared<MemoryKeyValueStore>();
    real->SetInt("COINS", 40);
    real->SetString("Tarvix_GameData", "<GameData/>");
    real->SetFloat("Volume", 0.25f);
    // Declared outside the block because the store's callback appends to it, and the list is still
    // needed once the store is gone.
    std::vector<ReplayStoreRead> reads;
    {
        RecordingStore store(real, [&](ReplayStoreRead r) { reads.push_back(r); });
        EXPECT_EQ(store.GetInt("COINS"), 40);
        EXPECT_EQ(store.GetInt("COINS"), 40);  // read once, recorded once
        // Asking whether a key exists is a read as well, and its answer is recorded even when it
        // is no.
        EXPECT_FALSE(store.HasKey("Sound"));
        EXPECT_EQ(store.GetInt("Sound", 1), 1);
        store.SetInt("BEST_SCORE", 9);  // written before read: its old value is no part of the game
        EXPECT_EQ(store.GetInt("BEST_SCORE"), 9);
        EXPECT_EQ(store.GetString("Tarvix_GameData"), "<GameData/>");
        EXPECT_FLOAT_EQ(store.GetFloat("Volume"), 0.25f);
    }
    // COINS, the saved game and Volume give one read each. Sound gives two, because HasKey and
    // GetInt are recorded apart, and BEST_SCORE gives none.
    ASSERT_EQ(reads.size(), 5u);

    // Built from the recorded reads alone; real takes no part from here on, so every answer below
    // comes from the list or from a later write.
    ReplayStore played(reads);
    EXPECT_EQ(played.GetInt("COINS"), 40);
    EXPECT_FALSE(played.HasKey("Sound"));
    EXPECT_EQ(played.GetInt("Sound", 1), 1);
    EXPECT_EQ(played.GetInt("BEST_SCORE", 1), 1) << "not in the file: as on a fresh store";
    played.SetInt("BEST_SCORE", 9);
    EXPECT_EQ(played.GetInt("BEST_SCORE"), 9);
    EXPECT_EQ(played.GetString("Tarvix_GameData"), "<GameData/>");
    EXPECT_FLOAT_EQ(played.GetFloat("Volume"), 0.25f);
    // Deleting counts as a write: the recorded 40 must not shine through again, and the caller's
    // default is returned instead.
    played.DeleteKey("COINS");
    EXPECT_FALSE(played.HasKey("COINS"));
    EXPECT_EQ(played.GetInt("COINS", 3), 3) << "after a write the recorded value is gone";
}

TEST(Replay, OptionsThatCannotGoTogetherAreRefused) {
    // Every row needs at least two entries, since the trace below reads args[1].
    const std::vector<std::vector<std::string>> bad = {
        {"--record-dir", "d"},                                 // one replay per bot game: needs the bot
        {"--record", "a", "--record-dir", "d", "--autoplay"},  // one or the other
        {"--record", "a", "--autoplay", "--games", "2"},       // several games: --record-dir
        {"--replay-speed", "3"},                               // nothing to play
        {"--replay", "x.jsonl", "--replay-speed", "4"},        // 1 to 3
        {"--replay", "x.jsonl", "--seed", "3"},                // the file brings its own
        {"--replay", "x.jsonl", "--size", "600x900"},
        {"--replay", "x.jsonl", "--data-dir", "d"},
        {"--replay", "x.jsonl", "--autoplay"},
        {"--replay", "x.jsonl", "--record", "y.jsonl"},
        {"--replay", "/no/such/file.jsonl"},
    };
    // Copied on purpose: the program name is inserted and argv needs pointers to characters that
    // can be changed, neither of which the const table allows.
    for (auto args : bad) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        args.insert(args.begin(), "tarvix");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        AppOptions o;
        std::ostringstream out, err;
        EXPECT_EQ(CommandLine::Parse(int(argv.size()), argv.data(), o, out, err), 2);
        const std::string said = err.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // --fixed-step is not given here, so --record has to turn it on by itself.
    const AppOptions recording = Parse({"--record", "a.jsonl"});
    EXPECT_TRUE(recording.fixedStep) << "recorded frames are exactly 1/60 s";
}

}  // namespace
