// The balance report's two CSVs: one row per game, and one row per turn of every game (long format, for a
// spreadsheet's pivot or a notebook). Both are read back to merge the shards of a report.
#include <algorithm>
#include <charconv>
#include <map>
#include <tuple>
#include <type_traits>

#include <fmt/format.h>

#include "app/BalanceReport.h"
#include "app/GameSettings.h"
#include "common/FloatText.h"
#include "common/TomlText.h"

namespace Ostrelle::Tarvix::BalanceReport {

namespace {

// ReadCsv compares this line whole and then takes fields by position, so a new or moved column
// also changes the format string in Csv, the count of 16 and the indexes in ReadCsv: 0 to 3 the
// series, 4 the changes, 5 the seed, 6 to 15 the ten figures.
constexpr std::string_view kGamesHeader =
    "settings,bot,sweep_key,sweep_value,changes,seed,turns,score,balls,diamonds,diamonds_from_pickups,"
    "diamonds_from_videos,diamonds_spent,loss_number,loss_column,loss_balls";
// Eleven columns, tied in the same way to TurnsCsv and ReadCsv. The changes are left out: a turn
// finds its game by series and seed, so it means nothing without the games CSV.
constexpr std::string_view kTurnsHeader =
    "settings,bot,sweep_key,sweep_value,seed,turn,score,balls,bricks,median_number,top_number";
constexpr std::size_t kSeriesFields = 4;  // settings, bot, sweep key and value name a series
// Far beyond any game played (games end within a hundred turns): a figure past these is not a game's.
constexpr int kMaxTurns = 100000;
constexpr int kMaxFigure = 1000000000;

// Text without a comma, quote or line break goes out as it is. Other text is wrapped in quotes
// with its inner quotes doubled: 5" ball becomes "5"" ball".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// The result already holds its separating commas, so it must not go through CsvField again. The
// order is that of SeriesKey.
std::string SeriesFields(const Series& s) {
    return fmt::format("{},{},{},{}", CsvField(s.settings), CsvField(s.bot), CsvField(s.sweepKey),
                       CsvField(s.sweepValue));
}

// One line's fields; quotes as CsvField writes them. False when a quote is left open.
bool SplitLine(std::string_view line, std::vector<std::string>& fields) {
    // One empty field from the start and one more per separating comma: a,,b gives three fields,
    // the middle one empty.
    fields.assign(1, {});
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a comma is text. Two quotes in a row stand for one and the second is
            // skipped; a single one ends the quoted part. So "a,""b""" reads as a,"b".
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += '"', ++i;
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return !quoted;
}

// A whole number must fill the text: an empty text, 12a, a leading space or a value too large for
// T all fail. A failed read may still have changed out (12a leaves 12), so callers must go by the
// result.
template <class T>
bool Read(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // Through common/FloatText: the browser build's C++ library has no floating from_chars.
        const std::optional<double> v = Common::DoubleFromText(text);
        if (v) out = T(*v);
        return v.has_value();
    } else {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
    }
}

// Calls row(fields, lineNumber) for every line after the header; the first error it or the text gives.
template <class Row>
std::optional<std::string> EachRow(std::string_view text, std::string_view header, std::size_t fieldCount,
                                   std::string_view source, Row row) {
    std::vector<std::string> fields;
    std::size_t number = 0, start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A file saved with Windows line ends has a carriage return here, which would spoil the
        // header comparison and the row's last number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Past the line break, or past the end when the last line has none; either way the loop
        // stops without an extra empty row.
        start = end + 1;
        ++number;
        if (number == 1) {
            if (line != header) return fmt::format("{}: not a balance report's CSV (its first line differs)", source);
            continue;
        }
        // Blank lines are passed over but already counted, so the numbers in messages match the
        // file's own lines.
        if (line.empty()) continue;
        if (!SplitLine(line, fields) || fields.size() != fieldCount)
            return fmt::format("{}:{}: expected {} fields", source, number, fieldCount);
        if (auto error = row(fields, number)) return error;
    }
    // Reached only for an empty text. A header alone is valid and gives no rows.
    if (number == 0) return fmt::format("{}: empty", source);
    return std::nullopt;
}

using SeriesKey = std::tuple<std::string, std::string, std::string, std::string>;

}  // namespace

std::string Csv(const std::vector<Series>& series) {
    std::string out = std::string(kGamesHeader) + "\n";
    for (const Series& s : series)
        for (const Game& g : s.games)
            out += fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{}\n", SeriesFields(s), CsvField(s.changes),
                               g.seed, g.turns, g.score, g.balls, g.diamonds, g.fromPickups, g.fromVideos, g.spent,
                               g.lossNumber, g.lossColumn, g.lossBalls);
    return out;
}

std::string TurnsCsv(const std::vector<Series>& series) {
    std::string out = std::string(kTurnsHeader) + "\n";
    for (const Series& s : series) {
        const std::string name = SeriesFields(s);
        for (const Game& g : s.games)
            for (const Turn& t : g.turnFigures)
                out += fmt::format("{},{},{},{},{},{},{},{}\n", name, g.seed, t.turn, t.score, t.balls, t.bricks,
                                   t.median, t.top);
    }
    return out;
}

// Merges one shard into series; call it once per shard. Games are collected aside and moved in
// only after both texts have passed, so an error merges no game, though a series first seen in
// this shard may already have been appended without games.
std::optional<std::string> ReadCsv(std::string_view games, std::string_view turns, std::string_view source,
                                   std::vector<Series>& series) {
    // Positions rather than pointers, because appending a series can move the others in memory.
    std::map<SeriesKey, std::size_t> index;
    for (std::size_t i = 0; i < series.size(); ++i)
        index[{series[i].settings, series[i].bot, series[i].sweepKey, series[i].sweepValue}] = i;
    // The games of this file, by series and seed, so the turns find theirs.
    std::map<std::pair<std::size_t, std::uint64_t>, Game> read;
    auto error = EachRow(games, kGamesHeader, 16, source, [&](const std::vector<std::string>& f,
                                                               std::size_t line) -> std::optional<std::string> {
        const SeriesKey key{f[0], f[1], f[2], f[3]};
        double value = 0;
        // The number itself is dropped; only the check counts, since SweepSection later places the
        // text on its x axis. Without a sweep key the value is not looked at.
        if (!f[2].empty() && !Read(f[3], value))
            return fmt::format("{}:{}: the sweep's value {} is not a number", source, line, Common::TomlText::OneLine(f[3]));
        // series.size() is the position the series gets if it is appended just below, so the index
        // is right before the series exists.
        auto [at, added] = index.try_emplace(key, series.size());
        if (added) {
            Series s;
            std::tie(s.settings, s.bot, s.sweepKey, s.sweepValue) = key;
            s.changes = f[4];
            series.push_back(std::move(s));
        } else if (series[at->second].changes != f[4]) {
            // Shards of one report play the same settings; a file of the same name but other values is not.
            return fmt::format("{}:{}: {} has other settings here ({}) than before ({})", source, line,
                               Common::TomlText::OneLine(series[at->second].Name()), Common::TomlText::OneLine(f[4]),
                               Common::TomlText::OneLine(series[at->second].changes));
        }
        Game g;
        int* const ints[] = {&g.turns,      &g.score,      &g.balls,      &g.diamonds,
                             &g.fromPickups, &g.fromVideos, &g.spent,      &g.lossNumber,
                             &g.lossColumn,  &g.lossBalls};
        bool ok = Read(f[5], g.seed);
        for (std::size_t i = 0; i < std::size(ints); ++i)
            ok = ok && Read(f[6 + i], *ints[i]) && *ints[i] >= 0 && *ints[i] <= kMaxFigure;
        if (!ok) return fmt::format("{}:{}: expected whole numbers from 0 to {} after the changes", source, line, kMaxFigure);
        if (g.turns > kMaxTurns || g.lossColumn > GameSettings::kMaxColumns)
            return fmt::format("{}:{}: more than {} turns or a column past {}", source, line, kMaxTurns,
                               GameSettings::kMaxColumns);
        const std::vector<Game>& have = series[at->second].games;
        // A seed may appear once per series, both within this shard and against the shards merged
        // before. Otherwise a game would count twice in the figures.
        if (read.count({at->second, g.seed}) ||
            std::any_of(have.begin(), have.end(), [&](const Game& o) { return o.seed == g.seed; }))
            return fmt::format("{}:{}: seed {} of {} is there twice", source, line, g.seed,
                               Common::TomlText::OneLine(series[at->second].Name()));
        read[{at->second, g.seed}] = std::move(g);
        return std::nullopt;
    });
    if (error) return error;
    // The turns are optional. Without them the games are merged with no turn figures.
    if (!turns.empty()) {
        const std::string turnsSource = std::string(source) + " (its turns)";
        error = EachRow(turns, kTurnsHeader, 11, turnsSource, [&](const std::vector<std::string>& f,
                                                                   std::size_t line) -> std::optional<std::string> {
            Turn t;
            std::uint64_t seed = 0;
            int* const ints[] = {&t.turn, &t.score, &t.balls, &t.bricks, &t.median, &t.top};
            bool ok = Read(f[kSeriesFields], seed);
            for (std::size_t i = 0; i < std::size(ints); ++i)
                ok = ok && Read(f[kSeriesFields + 1 + i], *ints[i]) && *ints[i] >= 0 && *ints[i] <= kMaxFigure;
            const auto at = index.find({f[0], f[1], f[2], f[3]});
            // Only this shard's games are searched: a turn of a game merged from an earlier shard
            // is refused, even though its series is in the index.
            const auto game = at == index.end() ? read.end() : read.find({at->second, seed});
            // Turns come in order, each once, none past the game's last.
            if (!ok || game == read.end() || t.turn < 1 || t.turn > game->second.turns ||
                (!game->second.turnFigures.empty() && t.turn <= game->second.turnFigures.back().turn))
                return fmt::format("{}:{}: not a turn of a game in {}", turnsSource, line, source);
            // The check above keeps these in rising order. After turn 3, another 3 or a 2 is
            // refused, while a 5 is taken.
            game->second.turnFigures.push_back(t);
            return std::nullopt;
        });
        if (error) return error;
    }
    // Each game goes to its place by seed: 2 joining 1 and 4 gives 1, 2, 4. This needs the games
    // already there to be in seed order.
    for (auto& [where, game] : read) {
        std::vector<Game>& have = series[where.first].games;
        have.insert(std::upper_bound(have.begin(), have.end(), game.seed,
                                     [](std::uint64_t seed, const Game& o) { return seed < o.seed; }),
                    std::move(game));
    }
    return std::nullopt;
}

}  // namespace Ostrelle::Tarvix::BalanceReport
