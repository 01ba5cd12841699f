// The balance report: many bot games on every core, their figures as one self-contained HTML page with
// inline SVG charts, every game's figures as CSV beside it and every turn's in a second, long-format CSV.
// Each game runs in a worker process of this program (`--autoplay --games 1 --turn-stats`), so the game
// itself stays single-threaded. Games are independent: shards by seed range merge into the same report.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"

namespace Ostrelle::Tarvix::BalanceReport {

// The figures of one turn as it began.
struct Turn {
    int turn = 0, score = 0;
    int balls = 0;   // this turn's volley, before any ball bought
    int bricks = 0;  // on the board, with their numbers' median and highest
    int median = 0, top = 0;
};

struct Game {
    std::uint64_t seed = 0;
    int turns = 0, score = 0, balls = 0;
    int diamonds = 0;                           // gained: from pickups and from videos
    int fromPickups = 0, fromVideos = 0, spent = 0;  // spent: on balls
    int lossNumber = 0, lossColumn = 0, lossBalls = 0;  // the brick that reached the line, the last volley
    std::vector<Turn> turnFigures;
};

// The games of one way of playing: a settings file (or the defaults), maybe one value of a sweep, a bot.
struct Series {
    std::string settings = "defaults";  // the file's name without folder and extension
    std::string bot = "normal";
    std::string sweepKey, sweepValue;   // empty unless a sweep made this series
    std::string changes;                // "section.key = value" that differ from the defaults, "; " apart
    std::vector<Game> games;            // ordered by seed
    std::vector<std::string> failures;  // one line per worker that gave no game

    // "defaults", "easy · upgrade_max = 3", "hard · weak bot".
    std::string Name() const;
    bool SameAs(const Series& o) const {
        return settings == o.settings && bot == o.bot && sweepKey == o.sweepKey && sweepValue == o.sweepValue;
    }
};

// Reads a worker's standard output; false when it holds no game line.
bool ParseWorker(std::string_view output, Game& game);

// The page, the games' CSV and the turns' CSV for these series.
std::string Html(const std::vector<Series>& series);
std::string Csv(const std::vector<Series>& series);
std::string TurnsCsv(const std::vector<Series>& series);
// Adds the games of a CSV that Csv wrote (and its turns' CSV, when given) to series, a series per
// settings, bot and sweep value in the order they first come; games stay ordered by seed. The error line
// when the text is not such a CSV or a seed comes twice in one series.
std::optional<std::string> ReadCsv(std::string_view games, std::string_view turns, std::string_view source,
                                   std::vector<Series>& series);

// FILE.html -> FILE.csv and FILE-turns.csv.
std::string CsvPath(const std::string& html);
std::string TurnsCsvPath(const std::string& csv);

// What a report would play is playable: the settings files load, a sweep's values fit their key. Sets
// series to how many series it would play; the error line otherwise.
std::optional<std::string> CheckPlan(const AppOptions& options, std::size_t& series);

// --report: plays, writes the page and both CSVs, shows progress on err (a bar when it is a terminal).
// Exit code 0; 2 when the files cannot be made (before anything is played); 1 when writing them failed or
// a worker failed. With --merge, reads the shards' CSVs instead of playing.
int Run(const AppOptions& options, std::ostream& err, bool terminal = false);

}  // namespace Ostrelle::Tarvix::BalanceReport
