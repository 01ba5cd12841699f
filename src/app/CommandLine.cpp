/*
 * Turns the program's arguments into an AppOptions, or into a one-line message and an exit code.
 * Parse declares the options with CLI11, whose validators judge single values, and then checks by
 * hand what one value cannot show: options that need or exclude each other, output paths, settings
 * files and the replay. The settings files are loaded before the replay, because the replay's
 * recorded settings are compared with them. The path helpers only look and create nothing. Parse
 * returns 0 after showing the help, 2 when it refuses, and -1 when the program should go on.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <unistd.h>

#include "app/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>
#include <tuple>
#include <utility>

#include "common/Language.h"
#include "common/TomlText.h"

namespace Ostrelle::Tarvix {

namespace {
// A hundred thousand games take some minutes on every core, and their figures some megabytes.
constexpr int kMaxReportGames = 100000;

// Digits only, up to max: unsigned targets would otherwise wrap "-1" around and huge values saturate.
// No description, so --help stays one line per option.
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
    // CLI11 takes an empty string as accepted and anything else as the error text. With limits 1
    // to 3, "2x" is not a whole number because parsing stops before the x, and "4" is out of
    // range. A number too long for 64 bits still consumes all its digits, so it gets the range
    // message too.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            std::uint64_t v = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, v);
            const bool digits = !text.empty() && text[0] != '-' && text[0] != '+';
            if (!digits || ptr != end || ec == std::errc::invalid_argument)
                return text + " is not a whole number";
            if (ec == std::errc::result_out_of_range || v < min || v > max)
                return fmt::format("{} is out of range ({} to {})", text, min, max);
            return {};
        },
        "");
}
// "WxH" with both sides whole numbers from 64 to 8192, e.g. 1080x2340.
bool ParseSize(const std::string& text, int& w, int& h) {
    // The first x splits the text: "1080x2340" gives 1080 and 2340, while "100x200x300" fails
    // because the second side is not fully consumed. w may already be set when h is refused, so
    // the outputs count only on true.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view t, int& out) {
        if (t.empty() || t[0] == '+' || t[0] == '-') return false;
        const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc{} && ptr == t.data() + t.size() && out >= 64 && out <= 8192;
    };
    const std::string_view all(text);
    return side(all.substr(0, x), w) && side(all.substr(x + 1), h);
}

// Why a file cannot be written at path, checked without creating it; empty when it can.
std::string CannotWrite(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(path);
    // status follows links, so a link to a file is judged by its target. A link whose target is
    // gone looks absent here and is caught by symlink_status further down.
    const fs::file_status st = fs::status(p, ec);
    if (fs::exists(st)) {
        if (!fs::is_regular_file(st)) return "not a regular file";
        return access(path.c_str(), W_OK) == 0 ? std::string() : "the file cannot be written";
    }
    if (fs::is_symlink(fs::symlink_status(p, ec))) return "a link to nothing";
    // A bare name such as "shot.png" has no parent part and would land in the current folder, so
    // that one is checked.
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(dir, ec)) return "no folder " + dir.string();
    return access(dir.c_str(), W_OK | X_OK) == 0 ? std::string() : "the folder cannot be written";
}

// Why path cannot be the folder an option names, checked without making it; empty when it can. A folder
// that is there but read-only passes unless written is set (the data folder is then played from memory).
std::string CannotBeFolder(const std::string& path, bool written) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p(path);
    const fs::file_status st = fs::status(p, ec);
    if (fs::exists(st)) {
        if (!fs::is_directory(st)) return "not a folder";
        if (written && access(path.c_str(), W_OK | X_OK) != 0) return "the folder cannot be written";
        return {};
    }
    if (fs::is_symlink(fs::symlink_status(p, ec))) return "a link to nothing";
    // It is made at start: the nearest folder above it that is there must take new folders.
    for (p = fs::absolute(p, ec).parent_path(); !p.empty(); p = p.parent_path()) {
        // The first existing folder on the way up decides. For "/data/run/1" with only /data
        // there, /data/run is passed over and /data must be a folder that can be written and
        // entered.
        const fs::file_status above = fs::status(p, ec);
        if (!fs::exists(above)) {
            // The parent of the root is the root itself, so without this the loop would not end.
            if (p == p.root_path()) break;
            continue;
        }
        if (!fs::is_directory(above)) return p.string() + " is not a folder";
        if (access(p.c_str(), W_OK | X_OK) != 0) return "cannot be made in " + p.string();
        return {};
    }
    return "cannot be made";
}

}  // namespace

// Many options write straight into o while parsing, so o is complete only when -1 is returned.
int CommandLine::Parse(int argc, char** argv, AppOptions& o, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Tarvix: aim, fire a volley of balls, break the numbered bricks before they reach the bottom.",
        "tarvix"};
    app.set_help_flag("-h,--help", "Show this help and exit");

    // Parsed into locals and copied to o at the end only when given, which keeps --seed 0 apart
    // from no seed at all.
    std::uint64_t seed = 0, frames = 0;
    app.add_flag("--headless", o.headless, "Run without a window: software rendering, no display needed");
    // The option pointers are kept for their count(): it tells whether the user gave the option,
    // which the value cannot. That is how --games 1 without --autoplay is refused although 1 is
    // the default.
    auto* seedOpt =
        app.add_option("--seed", seed, "Seed of the game's random source (default: from the clock)")
            ->type_name("N");
    auto* framesOpt = app.add_option("--frames", frames, "Run N frames, then exit")->type_name("N");
    seedOpt->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    framesOpt->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
    app.add_flag("--fixed-step", o.fixedStep,
                 "Advance every frame by exactly 1/60 s instead of the real time");
    auto* dataDirOpt = app.add_option("--data-dir", o.dataDir,
                                      "Folder for the saved data (default: the per-user app folder)")
                           ->type_name("DIR");
    auto* levelOpt =
        app.add_option("--log-level", o.logLevel,
                       "Log detail: trace|debug|info|warn|error|off (default info)")
            ->type_name("L")
            ->check(CLI::IsMember(std::vector<std::string>{"trace", "debug", "info", "warn", "error", "off"})
                        .description(""));
    auto* screenshotOpt =
        app.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG file when the run ends")
            ->type_name("FILE");
    std::string size;
    app.add_option("--size", size, "Window or headless picture size in pixels (default 450x800)")
        ->type_name("WxH")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // This only judges the text and throws the numbers away; the sides reach o after
                // parsing.
                int w = 0, h = 0;
                return ParseSize(text, w, h) ? std::string()
                                             : text + " is not WxH with sides from 64 to 8192";
            },
            ""));
    app.add_option("--language", o.language,
                   "Show the texts in language L for this run only, without storing it (e.g. French, "
                   "ChineseTW, arabic)")
        ->type_name("L")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (Common::ParseLanguage(text)) return {};
                std::string names;
                for (Common::Language l : Common::AllLanguages())
                    names += (names.empty() ? "" : ", ") + std::string(Common::LanguageName(l));
                return text + " is not a language of the game; one of " + names;
            },
            ""));
    // The files are kept in the order given, which is also the order of the series in a report.
    app.add_option("--settings", o.settingsFiles,
                   "A TOML file that overrides the game's tunables and links (with --report: several, "
                   "compared side by side)")
        ->type_name("FILE")
        ->take_all();
    app.add_flag("--dump-scene", o.dumpScene, "Print the scene tree as JSON on stdout when the run ends");
    app.add_option("--open", o.open,
                   "Open a dialog after the first frame: settings|language|rate|review|link")
        ->type_name("NAME")
        ->check(CLI::IsMember(std::vector<std::string>{"settings", "language", "rate", "review", "link"})
                    .description(""));
    app.add_flag("--reminders", o.reminders, "Print the reminders scheduled in the data folder, then exit");
    app.add_flag("--autoplay", o.autoplay,
                 "Let the bot play through the real input path (frames are then exactly 1/60 s)");
    auto* gamesOpt =
        app.add_option("--games", o.games, "With --autoplay: play N games, then exit (default 1)")
            ->type_name("N")
            ->check(WholeNumber(1, std::uint64_t(std::numeric_limits<int>::max())));
    auto* autoplaySpeedOpt =
        app.add_option("--autoplay-speed", o.autoplaySpeed,
                       "With --autoplay: speed long volleys up to 1, 2 or 3 times (default 1)")
            ->type_name("N")
            ->check(CLI::Range(1, 3));
    auto* recordOpt = app.add_option("--record", o.recordFile,
                                     "Write a replay of this run to FILE (frames are then exactly 1/60 s)")
                          ->type_name("FILE");
    auto* recordDirOpt =
        app.add_option("--record-dir", o.recordDir, "With --autoplay: one replay per game, DIR/game-N.jsonl")
            ->type_name("DIR");
    std::string replayFile;
    auto* replayOpt = app.add_option("--replay", replayFile, "Play a replay back, headless or in a window")
                          ->type_name("FILE");
    auto* replaySpeedOpt = app.add_option("--replay-speed", o.replaySpeed,
                                          "With --replay: game frames per frame shown, 1 to 3 (default 1)")
                               ->type_name("N")
                               ->check(WholeNumber(1, 3));

    app.add_option("--report", o.report,
                   "With --autoplay: play --games N games (seeds 1..N, or from --seed) on every core and "
                   "write a balance report as HTML, with its figures as CSV beside it")
        ->type_name("FILE.html");
    app.add_flag("--turn-stats", o.turnStats,
                 "With --autoplay: also print a line per turn (score) and "
                 "the diamonds gained per game");

    try {
        // CLI11 reports --help as an exception derived from ParseError, so CallForHelp must be
        // caught first, or asking for help would end as an error with code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string msg = e.what();
        std::replace(msg.begin(), msg.end(), '\n', ' ');
        err << "tarvix: " << Common::TomlText::OneLine(msg) << " (see --help)\n";
        return 2;
    }
    if (autoplaySpeedOpt->count() && !o.autoplay) {
        err << "tarvix: --autoplay-speed needs --autoplay (see --help)\n";
        return 2;
    }
    if (gamesOpt->count() && !o.autoplay) {
        err << "tarvix: --games needs --autoplay (see --help)\n";
        return 2;
    }
    const auto refuse = [&](const std::string& why) {
        err << "tarvix: " << why << " (see --help)\n";
        return 2;
    };
    if (recordDirOpt->count() && !o.autoplay) return refuse("--record-dir needs --autoplay");
    if (recordOpt->count() && recordDirOpt->count())
        return refuse("--record and --record-dir exclude each other");
    // --autoplay with --record alone passes, since it plays one game; adding --games 3 is refused.
    if (recordOpt->count() && o.autoplay && o.games > 1)
        return refuse("--record keeps one game; use --record-dir for several");
    if (replaySpeedOpt->count() && !replayOpt->count()) return refuse("--replay-speed needs --replay");
    // --frames, --screenshot and --language are not refused: they may be combined with a replay.
    if (replayOpt->count()) {
        // The replay brings its own seed, size, store and settings.
        for (const CLI::Option* clash : {seedOpt, recordOpt, recordDirOpt, gamesOpt})
            if (clash->count()) return refuse("--replay takes no " + clash->get_name());
        if (o.autoplay) return refuse("--replay takes no --autoplay");
        if (!size.empty()) return refuse("--replay takes no --size");
        if (!o.dataDir.empty()) return refuse("--replay takes no --data-dir");
    }
    // The validator has already accepted the text, so the result needs no check. Without --size
    // the width and height in o stay as they were.
    if (!size.empty()) ParseSize(size, o.width, o.height);
    // Refused now, before a window opens, rather than after a whole run whose output has nowhere to go.
    const auto unusable = [&](const CLI::Option* opt, const std::string& value, const std::string& why) {
        err << "tarvix: " << opt->get_name() << " "
            << Common::TomlText::OneLine(value.empty() ? "needs a name" : value + ": " + why) << "\n";
        return 2;
    };
    // An option given with an empty name is refused as well, and CannotWrite is not asked about
    // it. count() is what tells that case from an option left out.
    for (const auto& [opt, file] : {std::pair{screenshotOpt, &o.screenshot}, {recordOpt, &o.recordFile}}) {
        if (!opt->count()) continue;
        if (const std::string why = file->empty() ? "" : CannotWrite(*file); file->empty() || !why.empty())
            return unusable(opt, *file, why);
    }
    // The last value goes to CannotBeFolder as written: the replay folder must take new files,
    // while an existing data folder may be read-only.
    for (const auto& [opt, dir, written] :
         {std::tuple{recordDirOpt, &o.recordDir, true}, {dataDirOpt, &o.dataDir, false}}) {
        if (!opt->count()) continue;
        if (const std::string why = dir->empty() ? "" : CannotBeFolder(*dir, written);
            dir->empty() || !why.empty())
            return unusable(opt, *dir, why);
    }
    if (!o.report.empty() && !o.autoplay) {
        err << "tarvix: --report needs --autoplay (see --help)\n";
        return 2;
    }
    // A report keeps every game's figures: an int's worth of games would not fit in memory.
    if (!o.report.empty() && o.games > kMaxReportGames)
        return refuse(fmt::format("--report plays at most {} games per settings file", kMaxReportGames));
    if (o.settingsFiles.size() > 1 && o.report.empty()) {
        err << "tarvix: only --report compares several --settings files (see --help)\n";
        return 2;
    }
    // Every file is checked before anything starts, also those a report hands to its workers.
    for (const std::string& file : o.settingsFiles) {
        // Each file is loaded into fresh settings, so one file's overrides cannot show up in the
        // next. Only a single file is kept in o; with several, this is just a check, and each
        // report worker loads its own file again.
        GameSettings settings;
        std::string text;
        if (const auto error = settings.LoadFile(file, &text)) {
            err << "tarvix: " << *error << "\n";
            return 2;
        }
        if (o.settingsFiles.size() == 1) {
            o.settings = settings;
            o.settingsText = std::move(text);
        }
    }
    if (replayOpt->count()) {
        // Load gives either the replay or an error text, and the variant's type tells which.
        auto loaded = ReplayFile::Load(replayFile);
        if (const std::string* error = std::get_if<std::string>(&loaded)) {
            err << "tarvix: " << *error << "\n";
            return 2;
        }
        auto file = std::make_shared<ReplayFile>(std::move(std::get<ReplayFile>(loaded)));
        const std::string& recorded = file->header.settings;
        if (o.settingsFiles.size() > 1) return refuse("--replay takes one --settings file at most");
        // The texts are compared, not the parsed values. A replay recorded without settings holds
        // an empty text, so giving it a file with any content is refused.
        if (!o.settingsFiles.empty() && o.settingsText != recorded) {
            err << "tarvix: " << replayFile << ": recorded with other settings than " << o.settingsFiles[0]
                << "\n";
            return 2;
        }
        // Without --settings the replay's own text is applied, so playback runs under the settings
        // of the recording. The name passed along makes an error point at the replay file.
        if (o.settingsFiles.empty() && !recorded.empty()) {
            if (const auto error = o.settings.LoadText(recorded, replayFile + " (its settings)")) {
                err << "tarvix: " << *error << "\n";
                return 2;
            }
            o.settingsText = recorded;
        }
        o.replay = std::move(file);
    }
    // The bot's games and any recording must not depend on how fast this machine draws frames.
    if (o.autoplay || recordOpt->count() || recordDirOpt->count() || replayOpt->count()) o.fixedStep = true;
    if (seedOpt->count()) o.seed = seed;
    if (framesOpt->count()) o.frames = frames;
    // Keeps an explicit "--log-level info" apart from the default of the same value.
    o.logLevelGiven = levelOpt->count() > 0;
    return -1;
}

}  // namespace Ostrelle::Tarvix
