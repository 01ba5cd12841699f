// The balance report: many bot games on every core, their figures as one self-contained HTML page with
// inline SVG charts, and the same figures as CSV beside it. Each game runs in a worker process of this
// program (`--autoplay --games 1 --turn-stats`), so the game itself stays single-threaded.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"

namespace Ostrelle::Tarvix::BalanceReport {

struct Game {
    std::uint64_t seed = 0;
    int turns = 0, score = 0, balls = 0, diamonds = 0;
    std::vector<int> scoreAtTurn;  // index t: the score when turn t + 2 began (the first line is turn 2)
};

// The games played under one settings file (or the defaults).
struct Series {
    std::string name;
    std::vector<Game> games;
    std::vector<std::string> failures;  // one line per worker that gave no game
};

// Reads a worker's standard output; false when it holds no game line.
bool ParseWorker(std::string_view output, Game& game);

// The page and the CSV for these series (same seeds in each).
std::string Html(const std::vector<Series>& series, int gamesPerSeries);
std::string Csv(const std::vector<Series>& series);

// --report: plays, writes FILE.html and FILE.csv, shows progress on err. Exit code 0; 2 when the files
// cannot be made (before anything is played); 1 when writing them failed or a worker failed.
int Run(const AppOptions& options, std::ostream& err);

}  // namespace Ostrelle::Tarvix::BalanceReport
