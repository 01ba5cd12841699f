/*
 * Reads the command line into AppOptions and refuses what cannot work before a game or a window
 * starts. Each option is a row of one table, with a function that declares it to the parser and
 * rules that judge it together with the others. Parse declares all rows, lets the parser check
 * each value on its own, then goes through the table once per stage: combinations, then paths,
 * then contents. The rules share one Reading, which holds the values that need a check or
 * conversion before they reach the options. Later rules rely on what earlier ones stored, so the
 * order of rows and stages matters.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <unistd.h>

#include "app/BalanceReport.h"
#include "app/BotSkill.h"
#include "app/ReplayFile.h"
#include "app/ReportSweep.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Language.h"
#include "common/TomlText.h"

namespace Ostrelle::Tarvix {

namespace {
// A hundred thousand games take some minutes on every core, and their figures some megabytes.
constexpr int kMaxReportGames = 100000;
// Ten full series (a sweep, or several bots): beyond that a report belongs on many machines (docs/).
constexpr int kMaxReportGamesInAll = 10 * kMaxReportGames;

// Digits only, up to max: unsigned targets would otherwise wrap "-1" around and huge values saturate.
// No description, so --help stays one line per option.
CLI::Validator WholeNumber(std::uint64_t min, std::uint64_t max) {
    // The parser takes an empty result as a pass and any other text as the error to show.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            std::uint64_t v = 0;
            const char* end = text.data() + text.size();
            // Stops at the first character that is not a digit, so "12x" leaves ptr at the x and
            // is refused as not a whole number.
            const auto [ptr, ec] = std::from_chars(text.data(), end, v);
            const bool digits = !text.empty() && text[0] != '-' && text[0] != '+';
            if (!digits || ptr != end || ec == std::errc::invalid_argument)
                return text + " is not a whole number";
            // A number too large for 64 bits, such as 99999999999999999999, still has all its
            // digits read, so it passes the test above and is told as out of range.
            if (ec == std::errc::result_out_of_range || v < min || v > max)
                return fmt::format("{} is out of range ({} to {})", text, min, max);
            return {};
        },
        "");
}
// "WxH" with both sides whole numbers from 64 to 8192, e.g. 1080x2340.
bool ParseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x: "1080x2340" gives "1080" and "2340", while in "1080x2340x2" the
    // second side is "2340x2" and fails because digits must fill it to the end.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view t, int& out) {
        if (t.empty() || t[0] == '+' || t[0] == '-') return false;
        // out may be written even when the side is refused, so the results count only if the whole
        // function returns true.
        const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc{} && ptr == t.data() + t.size() && out >= 64 && out <= 8192;
    };
    const std::string_view all(text);
    return side(all.substr(0, x), w) && side(all.substr(x + 1), h);
}

// A name longer than the file system takes fails only when the file or folder is made, long after the start.
std::string TooLongName(const std::string& path) {
    namespace fs = std::filesystem;
    // PATH_MAX counts the closing null byte, hence >= here: where it is 4096, a path of 4095 bytes
    // is the longest that passes. NAME_MAX does not count it, so the names below are compared with
    // >.
    if (path.size() >= PATH_MAX) return fmt::format("longer than the {} bytes a path may have", PATH_MAX - 1);
    for (const fs::path& part : fs::path(path)) {
        if (part.native().size() > NAME_MAX)
            return fmt::format("a name in it is longer than the {} bytes a file name may have", NAME_MAX);
    }
    return {};
}

// Why a file cannot be written at path, checked without creating it; empty when it can.
std::string CannotWrite(const std::string& path) {
    namespace fs = std::filesystem;
    // Goes first because the status calls below would fail on such a name without saying why.
    if (std::string why = TooLongName(path); !why.empty()) return why;
    std::error_code ec;
    const fs::path p(path);
    // Follows links, so a link to a regular file is judged by the file it leads to.
    const fs::file_status st = fs::status(p, ec);
    if (fs::exists(st)) {
        if (!fs::is_regular_file(st)) return "not a regular file";
        return access(path.c_str(), W_OK) == 0 ? std::string() : "the file cannot be written";
    }
    // A link whose target is gone looks missing to status, and only symlink_status sees the link
    // itself.
    if (fs::is_symlink(fs::symlink_status(p, ec))) return "a link to nothing";
    // A bare name such as "shot.png" has no parent path and would be made in the current folder.
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    if (!fs::is_directory(dir, ec)) return "no folder " + dir.string();
    // Making a file in a folder takes both the right to write it and the right to search it.
    return access(dir.c_str(), W_OK | X_OK) == 0 ? std::string() : "the folder cannot be written";
}

// Why path cannot be the folder an option names, checked without making it; empty when it can. A folder
// that is there but read-only passes unless written is set (the data folder is then played from memory).
std::string CannotBeFolder(const std::string& path, bool written) {
    namespace fs = std::filesystem;
    if (std::string why = TooLongName(path); !why.empty()) return why;
    std::error_code ec;
    fs::path p(path);
    const fs::file_status st = fs::status(p, ec);
    if (fs::exists(st)) {
        if (!fs::is_directory(st)) return "not a folder";
        // Only an existing folder gets this leniency; one that has to be made needs a writable
        // parent whatever written says.
        if (written && access(path.c_str(), W_OK | X_OK) != 0) return "the folder cannot be written";
        return {};
    }
    if (fs::is_symlink(fs::symlink_status(p, ec))) return "a link to nothing";
    // It is made at start: the nearest folder above it that is there must take new folders.
    for (p = fs::absolute(p, ec).parent_path(); !p.empty(); p = p.parent_path()) {
        // For /a/b/c with only /a there, /a/b is passed over and /a decides: it must be a folder
        // that takes new entries.
        const fs::file_status above = fs::status(p, ec);
        if (!fs::exists(above)) {
            // The parent of the root is the root itself, so without this stop the loop would not
            // end.
            if (p == p.root_path()) break;
            continue;
        }
        if (!fs::is_directory(above)) return p.string() + " is not a folder";
        if (access(p.c_str(), W_OK | X_OK) != 0) return "cannot be made in " + p.string();
        return {};
    }
    return "cannot be made";
}

// What the rows read into: the options themselves, and the values that are checked or converted once every
// option has been read.
struct Reading {
    // Keeps references only: the parser and the options must outlive it. The parser in turn writes
    // into its fields, so it has to stay in place until parsing is over.
    Reading(CLI::App& a, AppOptions& options) : app(a), o(options) {}
    CLI::App& app;
    AppOptions& o;
    // Plain numbers for the parser to fill. A rule copies them into the options only when the
    // option was given, which keeps a given 0 apart from no value.
    std::uint64_t seed = 0, frames = 0;
    std::string size;        // "WxH", turned into width and height once it is known to be allowed
    std::string replayFile;  // loaded only after every cheaper check
    std::string bots;        // "weak,strong": checked, then moved into the options' skills
    std::uint64_t firstSeed = 0;
    // Counts the appearances on the command line, so a flag written as --autoplay=false is given
    // as well.
    bool Given(const char* name) const { return app.count(name) > 0; }
};

// When a rule runs: first how the options combine, then the files and folders they name (without making
// any), then what those files hold. Within a stage the rules run in the table's order, and the first that
// refuses ends the parse, so a typo is told before any file is opened.
enum class Stage { Combination, Files, Contents };

// A rule returns the line to write after "tarvix: " when it refuses the command line, else nothing; a rule
// of the last stage may also move a checked value into the options.
using RuleCheck = std::optional<std::string> (*)(Reading&);
// The check is a plain function pointer, so the lambdas in the table cannot capture anything: all
// they know comes through Reading.
struct Rule {
    Stage stage;
    RuleCheck check;
};

// One option: how it is declared (its name, value, help line and the check of its value on its own) and
// what it needs of the others. Adding an option is adding a row.
struct OptionRow {
    // Runs before parsing and only registers the option; no value has been read yet.
    void (*declare)(Reading&);
    std::vector<Rule> rules;
};

// For refusals that the help text can clear up, mostly options that do not go together.
std::optional<std::string> SeeHelp(const std::string& why) { return why + " (see --help)"; }

// Judged by the flag's value, not by its being given: --autoplay=false leaves it off.
std::optional<std::string> NeedsAutoplay(const Reading& r, const char* name) {
    if (r.Given(name) && !r.o.autoplay) return SeeHelp(fmt::format("{} needs --autoplay", name));
    return std::nullopt;
}

// Refused now, before a window opens, rather than after a whole run whose output has nowhere to go.
std::optional<std::string> Unusable(const char* name, const std::string& value, const std::string& why) {
    // Always returns a line; the optional is there so that rules can return it directly. An empty
    // value is told as "needs a name", whatever why says.
    return fmt::format("{} {}", name,
                       Common::TomlText::OneLine(value.empty() ? "needs a name" : value + ": " + why));
}
std::optional<std::string> WritableFile(const Reading& r, const char* name, const std::string& path) {
    if (!r.Given(name)) return std::nullopt;
    // An empty path is settled here and not passed on: CannotWrite would find no parent in it,
    // judge the current folder instead and could let it pass.
    if (const std::string why = path.empty() ? "" : CannotWrite(path); path.empty() || !why.empty())
        return Unusable(name, path, why);
    return std::nullopt;
}
std::optional<std::string> UsableFolder(const Reading& r, const char* name, const std::string& path,
                                        bool written) {
    if (!r.Given(name)) return std::nullopt;
    // The empty path is tested on its own here too, because why stays empty for it.
    if (const std::string why = path.empty() ? "" : CannotBeFolder(path, written);
        path.empty() || !why.empty())
        return Unusable(name, path, why);
    return std::nullopt;
}

// Names must match exactly, so "Info" is refused.
const std::vector<std::string> kLogLevels{"trace", "debug", "info", "warn", "error", "off"};
const std::vector<std::string> kDialogs{"settings", "language", "rate", "review", "link"};

std::optional<std::string> LoadSettingsFiles(Reading& r) {
    AppOptions& o = r.o;
    // Every file is checked before anything starts, also those a report hands to its workers.
    for (const std::string& file : o.settingsFiles) {
        GameSettings settings;
        std::string text;
        if (const auto error = settings.LoadFile(file, &text)) return *error;
        // A single file becomes the settings of this run. Several are only checked here: the
        // report's Plan loads them again, one after the other, from their paths.
        if (o.settingsFiles.size() == 1) {
            o.settings = settings;
            // Kept as text because LoadReplay compares it with the settings stored in a replay.
            o.settingsText = std::move(text);
        }
    }
    return std::nullopt;
}

// Relies on LoadSettingsFiles having run: both rules belong to the last stage, and the --settings
// row stands before the --replay row. Moving the rows would compare the replay with an empty text.
std::optional<std::string> LoadReplay(Reading& r) {
    AppOptions& o = r.o;
    if (!r.Given("--replay")) return std::nullopt;
    // Gives either the replay or the error line, so the string is looked for first.
    auto loaded = ReplayFile::Load(r.replayFile);
    if (const std::string* error = std::get_if<std::string>(&loaded)) return *error;
    auto file = std::make_shared<ReplayFile>(std::move(std::get<ReplayFile>(loaded)));
    // A reference into the loaded file. It stays valid until the pointer is handed to the options
    // at the end.
    const std::string& recorded = file->header.settings;
    if (o.settingsFiles.size() > 1) return SeeHelp("--replay takes one --settings file at most");
    // A comparison of texts, not of values: a settings file that differs from the recorded text
    // only by a space is refused.
    if (!o.settingsFiles.empty() && o.settingsText != recorded)
        return fmt::format("{}: recorded with other settings than {}", r.replayFile, o.settingsFiles[0]);
    // With no --settings the replay's own settings are used. An empty recorded text means the
    // defaults, which are in place already.
    if (o.settingsFiles.empty() && !recorded.empty()) {
        if (const auto error = o.settings.LoadText(recorded, r.replayFile + " (its settings)")) return *error;
        o.settingsText = recorded;
    }
    o.replay = std::move(file);
    return std::nullopt;
}

// The bot's games and any recording must not depend on how fast this machine draws frames.
std::optional<std::string> FixesTheStep(Reading& r) {
    // Runs after parsing and so overrides even --fixed-step=false. It refuses nothing and returns
    // a value just to fit where a rule is expected.
    r.o.fixedStep = true;
    return std::nullopt;
}

// The options in the order --help lists them.
const std::vector<OptionRow>& OptionTable() {
    // Built on the first call and kept, so Parse walks the same rows when declaring and when
    // checking. The order is more than looks: within a stage, rules run from the top row down.
    static const std::vector<OptionRow> rows{
        {[](Reading& r) {
             r.app.add_flag("--headless", r.o.headless,
                            "Run without a window: software rendering, no display needed");
         },
         {}},
        {[](Reading& r) {
             r.app.add_option("--seed", r.seed, "Seed of the game's random source (default: from the clock)")
                 ->type_name("N")
                 ->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
         },
         {{Stage::Contents,
           [](Reading& r) -> std::optional<std::string> {
               // The option stays unset unless given, so --seed 0 is a real seed and not the same
               // as leaving it out.
               if (r.Given("--seed")) r.o.seed = r.seed;
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             r.app.add_option("--frames", r.frames, "Run N frames, then exit")
                 ->type_name("N")
                 ->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max()));
         },
         {{Stage::Contents,
           [](Reading& r) -> std::optional<std::string> {
               // Likewise --frames 0 is passed on as a given 0.
               if (r.Given("--frames")) r.o.frames = r.frames;
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             r.app.add_flag("--fixed-step", r.o.fixedStep,
                            "Advance every frame by exactly 1/60 s instead of the real time");
         },
         {}},
        {[](Reading& r) {
             r.app
                 .add_option("--data-dir", r.o.dataDir,
                             "Folder for the saved data (default: the per-user app folder)")
                 ->type_name("DIR");
         },
         {{Stage::Files, [](Reading& r) { return UsableFolder(r, "--data-dir", r.o.dataDir, false); }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--log-level", r.o.logLevel,
                             "Log detail: trace|debug|info|warn|error|off (default info)")
                 ->type_name("L")
                 ->check(CLI::IsMember(kLogLevels).description(""));
         },
         {{Stage::Contents,
           [](Reading& r) -> std::optional<std::string> {
               // Tells an explicit "info" from the default, which the level alone cannot show.
               r.o.logLevelGiven = r.Given("--log-level");
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--screenshot", r.o.screenshot,
                             "Save the last frame as a PNG file when the run ends")
                 ->type_name("FILE");
         },
         {{Stage::Files, [](Reading& r) { return WritableFile(r, "--screenshot", r.o.screenshot); }}}},
        {[](Reading& r) {
             // Read as text: the check below throws its two numbers away, and the --replay rule
             // needs to see whether a size was given at all.
             r.app
                 .add_option("--size", r.size, "Window or headless picture size in pixels (default 450x800)")
                 ->type_name("WxH")
                 ->check(CLI::Validator(
                     [](std::string& text) -> std::string {
                         int w = 0, h = 0;
                         return ParseSize(text, w, h) ? std::string()
                                                      : text + " is not WxH with sides from 64 to 8192";
                     },
                     ""));
         },
         {{Stage::Contents,
           [](Reading& r) -> std::optional<std::string> {
               // The result needs no test, since a size of the wrong form was refused while
               // parsing. Without --size the default width and height stay.
               if (!r.size.empty()) ParseSize(r.size, r.o.width, r.o.height);
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--language", r.o.language,
                             "Show the texts in language L for this run only, without storing it (e.g. "
                             "French, ChineseTW, arabic)")
                 ->type_name("L")
                 ->check(CLI::Validator(
                     [](std::string& text) -> std::string {
                         // The list of languages is put together only for the error.
                         if (Common::ParseLanguage(text)) return {};
                         std::string names;
                         for (Common::Language l : Common::AllLanguages())
                             names += (names.empty() ? "" : ", ") + std::string(Common::LanguageName(l));
                         return text + " is not a language of the game; one of " + names;
                     },
                     ""));
         },
         {}},
        {[](Reading& r) {
             // take_all keeps every file when the option is repeated, so --settings a.toml
             // --settings b.toml gives two.
             r.app
                 .add_option("--settings", r.o.settingsFiles,
                             "A TOML file that overrides the game's tunables and links (with --report: "
                             "several, compared side by side)")
                 ->type_name("FILE")
                 ->take_all();
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               // Outside a report one game has one set of settings, and LoadSettingsFiles stores
               // none when there are several.
               if (r.o.settingsFiles.size() > 1 && r.o.report.empty())
                   return SeeHelp("only --report compares several --settings files");
               return std::nullopt;
           }},
          {Stage::Contents, LoadSettingsFiles}}},
        {[](Reading& r) {
             r.app.add_flag("--dump-scene", r.o.dumpScene,
                            "Print the scene tree as JSON on stdout when the run ends");
         },
         {}},
        {[](Reading& r) {
             r.app
                 .add_option("--open", r.o.open,
                             "Open a dialog after the first frame: settings|language|rate|review|link")
                 ->type_name("NAME")
                 ->check(CLI::IsMember(kDialogs).description(""));
         },
         {}},
        {[](Reading& r) {
             r.app.add_flag("--reminders", r.o.reminders,
                            "Print the reminders scheduled in the data folder, then exit");
         },
         {}},
        {[](Reading& r) {
             r.app.add_flag("--autoplay", r.o.autoplay,
                            "Let the bot play through the real input path (frames are then exactly 1/60 s)");
         },
         {{Stage::Contents, [](Reading& r) { return r.o.autoplay ? FixesTheStep(r) : std::nullopt; }}}},
        {[](Reading& r) {
             // The limit is that of an int, because the value is stored in one; --report sets a
             // much lower one in its own rule.
             r.app.add_option("--games", r.o.games, "With --autoplay: play N games, then exit (default 1)")
                 ->type_name("N")
                 ->check(WholeNumber(1, std::uint64_t(std::numeric_limits<int>::max())));
         },
         {{Stage::Combination, [](Reading& r) { return NeedsAutoplay(r, "--games"); }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--autoplay-speed", r.o.autoplaySpeed,
                             "With --autoplay: speed long volleys up to 1, 2 or 3 times (default 1)")
                 ->type_name("N")
                 ->check(CLI::Range(1, 3));
         },
         {{Stage::Combination, [](Reading& r) { return NeedsAutoplay(r, "--autoplay-speed"); }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--record", r.o.recordFile,
                             "Write a replay of this run to FILE (frames are then exactly 1/60 s)")
                 ->type_name("FILE");
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               if (!r.Given("--record")) return std::nullopt;
               // Told here for both options, so the --record-dir row has no such test.
               if (r.Given("--record-dir")) return SeeHelp("--record and --record-dir exclude each other");
               // One file holds one game; without --autoplay the number of games plays no part.
               if (r.o.autoplay && r.o.games > 1)
                   return SeeHelp("--record keeps one game; use --record-dir for several");
               return std::nullopt;
           }},
          {Stage::Files, [](Reading& r) { return WritableFile(r, "--record", r.o.recordFile); }},
          {Stage::Contents,
           [](Reading& r) { return r.Given("--record") ? FixesTheStep(r) : std::nullopt; }}}},
        {[](Reading& r) {
             // Passes true for written, unlike --data-dir: an existing folder that is read-only is
             // refused, as replays have to be put there.
             r.app
                 .add_option("--record-dir", r.o.recordDir,
                             "With --autoplay: one replay per game, DIR/game-N.jsonl")
                 ->type_name("DIR");
         },
         {{Stage::Combination, [](Reading& r) { return NeedsAutoplay(r, "--record-dir"); }},
          {Stage::Files, [](Reading& r) { return UsableFolder(r, "--record-dir", r.o.recordDir, true); }},
          {Stage::Contents,
           [](Reading& r) { return r.Given("--record-dir") ? FixesTheStep(r) : std::nullopt; }}}},
        {[](Reading& r) {
             // Three rules in order: refuse the clashes, load the file, then fix the step. Loading
             // comes in the last stage, so a clash is told without opening the replay.
             r.app.add_option("--replay", r.replayFile, "Play a replay back, headless or in a window")
                 ->type_name("FILE");
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               if (!r.Given("--replay")) return std::nullopt;
               // The replay brings its own seed, size, store and settings.
               for (const char* clash : {"--seed", "--record", "--record-dir", "--games"})
                   if (r.Given(clash)) return SeeHelp(fmt::format("--replay takes no {}", clash));
               // Judged by value, so --autoplay=false goes together with a replay.
               if (r.o.autoplay) return SeeHelp("--replay takes no --autoplay");
               if (!r.size.empty()) return SeeHelp("--replay takes no --size");
               if (!r.o.dataDir.empty()) return SeeHelp("--replay takes no --data-dir");
               return std::nullopt;
           }},
          {Stage::Contents, LoadReplay},
          {Stage::Contents,
           [](Reading& r) { return r.Given("--replay") ? FixesTheStep(r) : std::nullopt; }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--replay-speed", r.o.replaySpeed,
                             "With --replay: game frames per frame shown, 1 to 3 (default 1)")
                 ->type_name("N")
                 ->check(WholeNumber(1, 3));
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               if (r.Given("--replay-speed") && !r.Given("--replay"))
                   return SeeHelp("--replay-speed needs --replay");
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--report", r.o.report,
                             "With --autoplay: play --games N games (seeds 1..N, or from --first-seed) on every "
                             "core and write a balance report as HTML, with every game's figures as CSV and "
                             "every turn's as FILE-turns.csv beside it")
                 ->type_name("FILE.html");
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               if (r.o.report.empty()) return std::nullopt;
               // A report needs a source of games: the bot plays them, or --merge reads them from
               // CSVs.
               if (!r.o.autoplay && r.o.merge.empty()) return SeeHelp("--report needs --autoplay (or --merge)");
               // A report keeps every game's figures: an int's worth of games would not fit in memory.
               if (r.o.games > kMaxReportGames)
                   return SeeHelp(
                       fmt::format("--report plays at most {} games per settings file", kMaxReportGames));
               return std::nullopt;
           }},
          {Stage::Contents,
           [](Reading& r) -> std::optional<std::string> {
               // Every series a report would play, checked now: a sweep value out of its key's range is
               // refused before any game is played.
               if (r.o.report.empty() || !r.o.merge.empty()) return std::nullopt;
               // Counted by the same Plan that Run uses later, so the limit applies to the very
               // series that would be played. It reads the skills stored by the --bot rule, which
               // ran in the first stage.
               std::size_t series = 0;
               if (const auto error = BalanceReport::CheckPlan(r.o, series)) return error;
               // Ten series of 100000 games are just allowed and eleven make 1100000 and are
               // refused. The games per series were capped in the first stage, which keeps this
               // product small.
               if (series * std::size_t(r.o.games) > std::size_t(kMaxReportGamesInAll))
                   return SeeHelp(fmt::format("--report plays at most {} games in all", kMaxReportGamesInAll));
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--bot", r.bots,
                             "With --autoplay: how well the bot plays, weak|normal|strong or a level from 0 to "
                             "100 (normal is 50); with --report a list, weak,normal,strong, plays each")
                 ->type_name("SKILL");
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               if (!r.Given("--bot")) return std::nullopt;
               if (!r.o.autoplay) return SeeHelp("--bot needs --autoplay");
               std::vector<BotSkill> skills;
               std::size_t at = 0;
               // Splits at the commas: "weak,70" gives "weak" and then "70". The body runs at
               // least once, so an empty value is refused like any other bad skill, and so is the
               // empty piece after the comma in "weak,".
               do {
                   const std::size_t comma = r.bots.find(',', at);
                   const std::string one = r.bots.substr(at, comma == std::string::npos ? comma : comma - at);
                   const std::optional<BotSkill> skill = BotSkill::Parse(one);
                   if (!skill)
                       return SeeHelp(fmt::format("--bot {}: expected weak, normal, strong or a level from 0 to {}",
                                                  Common::TomlText::OneLine(one), BotSkill::kMax));
                   skills.push_back(*skill);
                   // npos serves as the end mark. After a last comma, at equals the length of the
                   // text, for which substr still returns an empty piece.
                   at = comma == std::string::npos ? comma : comma + 1;
               } while (at != std::string::npos);
               if (skills.size() > 1 && r.o.report.empty()) return SeeHelp("only --report plays several --bot skills");
               // Stored only after every skill has passed.
               r.o.bots = std::move(skills);
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             // The top of the range leaves room for the largest report: Play adds the game's index
             // to this seed, and with at most 100000 games the sum cannot wrap around.
             r.app
                 .add_option("--first-seed", r.firstSeed,
                             "With --report: the first game's seed (default 1), so a shard of a larger report "
                             "plays its own seed range")
                 ->type_name("N")
                 ->check(WholeNumber(0, std::numeric_limits<std::uint64_t>::max() - kMaxReportGames));
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               if (!r.Given("--first-seed")) return std::nullopt;
               if (r.o.report.empty()) return SeeHelp("--first-seed needs --report");
               // Play would take the first seed and silently ignore the other.
               if (r.Given("--seed")) return SeeHelp("--first-seed and --seed exclude each other");
               r.o.firstSeed = r.firstSeed;
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--sweep", r.o.sweep,
                             "With --report: play the same seeds at each value of one settings key, "
                             "KEY=A:B:STEP (A to B) or KEY=A,B,C, e.g. upgrade_max=1:5:1")
                 ->type_name("KEY=VALUES");
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               if (!r.Given("--sweep")) return std::nullopt;
               if (r.o.report.empty()) return SeeHelp("--sweep needs --report");
               // Only the form is judged here and the result is dropped. Whether the values suit
               // the key depends on the settings files, so CheckPlan finds that out in the last
               // stage.
               auto parsed = BalanceReport::Sweep::Parse(r.o.sweep);
               if (const std::string* error = std::get_if<std::string>(&parsed)) return SeeHelp(*error);
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             r.app
                 .add_option("--merge", r.o.merge,
                             "With --report: make the report from the CSVs of earlier reports (shards of one "
                             "report by seed range) instead of playing")
                 ->type_name("FILE.csv")
                 ->take_all();
         },
         {{Stage::Combination,
           [](Reading& r) -> std::optional<std::string> {
               if (!r.Given("--merge")) return std::nullopt;
               if (r.o.report.empty()) return SeeHelp("--merge needs --report");
               // Tested by being given, not by value, so even --autoplay=false is refused beside
               // --merge.
               for (const char* clash : {"--autoplay", "--games", "--bot", "--sweep", "--first-seed", "--settings"})
                   if (r.Given(clash)) return SeeHelp(fmt::format("--merge plays nothing and takes no {}", clash));
               return std::nullopt;
           }},
          {Stage::Files,
           [](Reading& r) -> std::optional<std::string> {
               namespace fs = std::filesystem;
               for (const std::string& file : r.o.merge) {
                   std::error_code ec;
                   // Ends at the first file that cannot be read and names it. What the files hold
                   // is judged later, when Run merges them.
                   if (!fs::is_regular_file(file, ec) || access(file.c_str(), R_OK) != 0)
                       return Unusable("--merge", file, "not a readable file");
               }
               return std::nullopt;
           }}}},
        {[](Reading& r) {
             // Report workers are started with this flag, and ParseWorker reads the lines it adds.
             r.app.add_flag("--turn-stats", r.o.turnStats,
                            "With --autoplay: also print a line per turn (score, balls, bricks), what reached "
                            "the line at a loss and where each game's diamonds came from and went");
         },
         {}},
    };
    return rows;
}

}  // namespace

// Returns -1 when the program should go on, 0 after showing the help and 2 when the command line
// was refused. After a refusal the options may be partly filled and should not be used.
int CommandLine::Parse(int argc, char** argv, AppOptions& o, std::ostream& out, std::ostream& err) {
    CLI::App app{
        "Tarvix: aim, fire a volley of balls, break the numbered bricks before they reach the bottom.",
        "tarvix"};
    app.set_help_flag("-h,--help", "Show this help and exit");
    // Must live until the rules have run, as the parser writes into it and every rule reads from
    // it.
    Reading reading{app, o};
    for (const OptionRow& row : OptionTable()) row.declare(reading);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::string msg = e.what();
        // Some parser messages span several lines, and an error here is a single line.
        std::replace(msg.begin(), msg.end(), '\n', ' ');
        err << "tarvix: " << Common::TomlText::OneLine(msg) << " (see --help)\n";
        return 2;
    }
    // Each stage goes through the whole table before the next begins. With a bad --record path and
    // --bot without --autoplay, the bot is told first although its row stands lower, since its
    // rule belongs to the first stage.
    for (const Stage stage : {Stage::Combination, Stage::Files, Stage::Contents})
        for (const OptionRow& row : OptionTable())
            for (const Rule& rule : row.rules)
                if (rule.stage == stage)
                    if (const std::optional<std::string> refused = rule.check(reading)) {
                        err << "tarvix: " << *refused << "\n";
                        return 2;
                    }
    return -1;
}

}  // namespace Ostrelle::Tarvix
