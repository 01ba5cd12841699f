// What the command line asks of a run, and the hook through which a driver (the autoplay bot) steers it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BotSkill.h"
#include "app/GameSettings.h"
#include "common/Scene.h"

namespace Ostrelle::Tarvix {

struct ReplayFile;

struct AppOptions {
    bool headless = false;
    std::optional<std::uint64_t> seed;    // none: from the clock
    std::optional<std::uint64_t> frames;  // none: until quit
    bool fixedStep = false;               // every frame exactly 1/60 s
    std::string dataDir;                  // empty: SDL's per-user folder
    std::string logLevel = "info";
    bool logLevelGiven = false;  // false: headless autoplay turns it down to warn
    std::string screenshot;      // PNG of the last frame, written when the run ends
    GameSettings settings;       // the defaults, or what --settings FILE changed
    int width = 450;             // the window (or headless surface) in pixels
    int height = 800;
    bool dumpScene = false;  // the scene tree as JSON on stdout at the end
    bool reminders = false;  // print the scheduled reminders and exit
    std::string open;        // a dialog to open after the first frame: settings, language, rate, review
    bool autoplay = false;
    int games = 1;
    bool turnStats = false;                    // --autoplay also writes a line per turn (report workers)
    std::string report;                        // --report FILE.html: a balance report instead of one run
    std::vector<std::string> settingsFiles;    // every --settings FILE given (a report compares them)
    int firstGame = 1;                         // the number of this run's first game in the game lines
    std::string settingsText;                  // the text of the --settings file (empty: the defaults)
    std::string recordFile;                    // --record: this run's replay
    std::string recordDir;                     // --record-dir: one replay per bot game, game-N.jsonl
    std::shared_ptr<const ReplayFile> replay;  // --replay: the recording this run plays back
    int replaySpeed = 1;                       // game frames per frame shown in a playback
    int autoplaySpeed = 1;                     // the bot speeds long volleys up to this (1 to 3)
    std::string language;  // a name of the language set for this run alone; empty: the game's own choice
    std::vector<BotSkill> bots;            // --bot: how well the bot plays (a report may run several)
    std::optional<std::uint64_t> firstSeed;  // --first-seed: a report's first seed (a shard's start)
    std::string sweep;                     // --sweep KEY=A:B:STEP or KEY=A,B,C: a report at each value
    std::vector<std::string> merge;        // --merge: report CSVs of shards made into one report
};

// Set up before the first frame; the runner calls perFrameHook (if set) before every frame and ends the run
// before the next frame once shouldQuit is raised.
struct AppHooks {
    std::function<void(Common::Scene&)> perFrameHook;
    // After every frame (a recorder's checks of the state that frame left).
    std::function<void(Common::Scene&)> afterFrameHook;
    bool shouldQuit = false;
    // Games the bot finished in the session that just ran.
    int gamesDone = 0;
    // 0 unless the driver wants the process to end with another code.
    int exitCode = 0;
};

}  // namespace Ostrelle::Tarvix
