// The balance report's page: inline SVG charts and a table of percentiles, no script and no outside file.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/BalanceReport.h"

namespace Ostrelle::Tarvix::BalanceReport {

namespace {

const char* const kColours[] = {"#2f7fd8", "#e0672b", "#2aa36b", "#b04fc9", "#c9a227", "#d43f5e"};
// Sizes in SVG units. The margins leave a plot area 532 wide (600 - 52 - 16) and 190 high (260 -
// 30 - 40).
constexpr double kW = 600, kH = 260, kLeft = 52, kRight = 16, kTop = 30, kBottom = 40;

// Goes over the input once, so the ampersands it adds are not escaped again. Single quotes pass
// through: an attribute that holds the result needs double quotes.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Quotes a field just when a comma, a quote or a line break would split it, and doubles the quotes
// inside: a"b becomes "a""b".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Wraps round after six colours: series 6 is drawn in the colour of series 0.
const char* Colour(std::size_t i) { return kColours[i % std::size(kColours)]; }

using Metric = std::function<int(const Game&)>;

// The value below which a share p of the sorted values lies (nearest rank).
int Percentile(std::vector<int> v, double p) {
    // An empty list gives 0, which also keeps v.size() - 1 below from wrapping round.
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Ranks count from 1. Ten values at p 0.25 give ceil(2.5) = 3, so index 2; p 1.0 gives rank
    // 10, index 9, the largest. Rank 0 is moved up to the first value.
    const std::size_t rank = std::size_t(std::ceil(p * double(v.size())));
    return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

std::vector<int> Values(const Series& s, const Metric& m) {
    std::vector<int> v;
    for (const Game& g : s.games) v.push_back(m(g));
    return v;
}

// Opens the svg element and leaves it open: the caller appends its shapes and then the closing
// tag.
std::string Axes(std::string_view title, std::string_view xLabel, std::string_view yLabel, double xMin,
                 double xMax, double yMax) {
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\" font-size=\"11\">\n<title>{2}</title>\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
        "<text x=\"{3}\" y=\"18\" font-size=\"13\" font-weight=\"bold\">{2}</text>\n",
        kW, kH, Escape(title), kLeft);
    // SVG's y grows downwards, so y0 (220) is the bottom of the plot and y1 (30) its top; heights
    // are subtracted from y0.
    const double x0 = kLeft, x1 = kW - kRight, y0 = kH - kBottom, y1 = kTop;
    svg += fmt::format("<path d=\"M{} {}V{}H{}\" stroke=\"#444\" fill=\"none\"/>\n", x0, y1, y0, x1);
    // Five labels on each axis, at the quarters: i = 2 puts the y label's tick at 220 - 190 * 2 /
    // 4 = 125.
    for (int i = 0; i <= 4; ++i) {
        const double y = y0 - (y0 - y1) * i / 4.0;
        // Scales up to 1 need decimals, or shares such as 0.25 and 0.50 would be rounded to whole
        // numbers.
        svg += fmt::format(
            "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{}</text>\n", x0 - 4, y + 4,
            yMax <= 1.0 ? fmt::format("{:.2f}", yMax * i / 4.0) : fmt::format("{:.0f}", yMax * i / 4.0));
        const double x = x0 + (x1 - x0) * i / 4.0;
        // The text is rounded but the position is not: from 1 to 10 the second label stands at
        // 3.25 and reads 3.
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x, y0 + 14,
                           fmt::format("{:.0f}", xMin + (xMax - xMin) * i / 4.0));
    }
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", (x0 + x1) / 2,
                       kH - 6, Escape(xLabel));
    svg += fmt::format(
        "<text x=\"12\" y=\"{0:.1f}\" text-anchor=\"middle\" transform=\"rotate(-90 12 "
        "{0:.1f})\">{1}</text>\n",
        (y0 + y1) / 2, Escape(yLabel));
    return svg;
}

std::string Legend(const std::vector<Series>& series) {
    // A single series needs no key, as the page's opening paragraph names it in its colour.
    if (series.size() < 2) return {};
    std::string svg;
    for (std::size_t i = 0; i < series.size(); ++i) {
        // Rows start at x 434 and are 16 apart, inside the plot's right end. The callers append
        // the legend last so that it lies over the data.
        const double x = kW - kRight - 150, y = kTop + 4 + 16 * double(i);
        svg +=
            fmt::format("<rect x=\"{}\" y=\"{}\" width=\"10\" height=\"10\" fill=\"{}\"/>", x, y, Colour(i));
        svg += fmt::format("<text x=\"{}\" y=\"{}\">{}</text>\n", x + 14, y + 9, Escape(series[i].name));
    }
    return svg;
}

// Counts per bin of whole numbers, the same bins for every series, bars of each series drawn over the others.
std::string Histogram(const std::vector<Series>& series, std::string_view title, std::string_view xLabel,
                      const Metric& m) {
    int lo = 0, hi = 0;
    bool any = false;
    for (const Series& s : series)
        for (const Game& g : s.games) {
            // The first value sets both ends. Starting from 0 instead would stretch a range such
            // as 40 to 60 down to 0.
            lo = any ? std::min(lo, m(g)) : m(g);
            hi = any ? std::max(hi, m(g)) : m(g);
            any = true;
        }
    // Both ends count, so equal values give a span of 1. No games at all leave lo and hi at 0 and
    // give one empty bin.
    const int span = hi - lo + 1;
    const int bins = std::max(1, std::min(20, span));
    // Rounded up so that the bins cover the whole span: values 10 to 54 span 45, which gives 20
    // bins of (45 + 19) / 20 = 3. They reach past 54, and the last ones stay empty.
    const int width = (span + bins - 1) / bins;
    std::vector<std::vector<int>> counts(series.size(), std::vector<int>(std::size_t(bins), 0));
    // Shared by all series, so that their bars can be compared. Starting at 1 keeps the y scale
    // above zero when there are no games.
    int most = 1;
    for (std::size_t s = 0; s < series.size(); ++s)
        for (const Game& g : series[s].games) {
            int& c = counts[s][std::size_t(std::min(bins - 1, (m(g) - lo) / width))];
            most = std::max(most, ++c);
        }
    // The right end is where the last bin ends, not the largest value, so that the labels agree
    // with the bars: 10 + 20 * 3 = 70 in the example above.
    std::string svg = Axes(title, xLabel, "games", lo, lo + bins * width, most);
    const double x0 = kLeft, x1 = kW - kRight, y0 = kH - kBottom, y1 = kTop;
    const double bw = (x1 - x0) / bins;
    for (std::size_t s = 0; s < series.size(); ++s)
        for (int b = 0; b < bins; ++b) {
            const int c = counts[s][std::size_t(b)];
            if (c == 0) continue;
            const double h = (y0 - y1) * c / most;
            // Each bar is drawn 2 narrower than its bin and shifted by 1, which leaves a gap
            // between neighbours. Several series are made translucent so that bars behind stay
            // visible. The tooltip's range includes both ends: lo 10, width 3 and b 1 read 13 to
            // 15.
            svg += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" "
                "fill-opacity=\"{}\"><title>{}: {} to {}: {} games</title></rect>\n",
                x0 + bw * b + 1, y0 - h, bw - 2, h, Colour(s), series.size() > 1 ? 0.55 : 0.9,
                Escape(series[s].name), lo + b * width, lo + (b + 1) * width - 1, c);
        }
    return svg + Legend(series) + "</svg>\n";
}

// One line per series: y(t) for t = 1..tMax.
std::string Lines(const std::vector<Series>& series, std::string_view title, std::string_view yLabel,
                  int tMax, double yMax, const std::function<std::optional<double>(const Series&, int)>& y) {
    // At least 2, so that the axis has some length when tMax is 1.
    std::string svg = Axes(title, "turn", yLabel, 1, std::max(2, tMax), yMax);
    const double x0 = kLeft, x1 = kW - kRight, y0 = kH - kBottom, y1 = kTop;
    for (std::size_t s = 0; s < series.size(); ++s) {
        std::string d;
        for (int t = 1; t <= tMax; ++t) {
            const std::optional<double> v = y(series[s], t);
            // A turn without a value adds no point, so the line runs straight from the point
            // before it to the next one.
            if (!v) continue;
            // Uses the same scale as the axis: t = 1 falls on x0 and t = tMax on x1. The max
            // avoids dividing by zero when tMax is 1.
            const double x = x0 + (x1 - x0) * (t - 1) / std::max(1, tMax - 1);
            // The first point found starts the path, even if it is not turn 1. yMax must not be
            // zero.
            d += fmt::format("{}{:.1f} {:.1f}", d.empty() ? "M" : "L", x, y0 - (y0 - y1) * *v / yMax);
        }
        if (!d.empty())
            svg += fmt::format("<path d=\"{}\" stroke=\"{}\" stroke-width=\"2\" fill=\"none\"/>\n", d,
                               Colour(s));
    }
    return svg + Legend(series) + "</svg>\n";
}

int MaxTurns(const std::vector<Series>& series) {
    // Starts at 1 so that the line charts have a turn to show even without games.
    int t = 1;
    for (const Series& s : series)
        for (const Game& g : s.games) t = std::max(t, g.turns);
    return t;
}

}  // namespace

// gamesPerSeries is just printed; the counts, charts and means go by the games each series holds,
// which may be fewer when some failed.
std::string Html(const std::vector<Series>& series, int gamesPerSeries) {
    const Metric turns = [](const Game& g) { return g.turns; };
    const Metric score = [](const Game& g) { return g.score; };
    const Metric balls = [](const Game& g) { return g.balls; };
    const Metric diamonds = [](const Game& g) { return g.diamonds; };
    const int tMax = MaxTurns(series);

    std::string out =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<title>Tarvix balance report</title>\n<style>\n"
        "body{font-family:sans-serif;margin:24px;color:#222;max-width:1260px}"
        "figure{display:inline-block;margin:8px}table{border-collapse:collapse}"
        "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right}th{background:#f3f3f3}"
        "td:first-child,th:first-child{text-align:left}\n</style>\n</head>\n<body>\n"
        "<h1>Tarvix balance report</h1>\n";
    out += fmt::format("<p>{} bot game(s) per settings, the same seeds for each: ", gamesPerSeries);
    for (std::size_t i = 0; i < series.size(); ++i)
        out += fmt::format("{}<b style=\"color:{}\">{}</b> ({} played)", i ? ", " : "", Colour(i),
                           Escape(series[i].name), series[i].games.size());
    out += ".</p>\n";

    auto figure = [&](const std::string& svg) { out += "<figure>\n" + svg + "</figure>\n"; };
    figure(Histogram(series, "Turns per game", "turns", turns));
    figure(Histogram(series, "Score per game", "score", score));
    figure(Histogram(series, "Balls at the end of a game", "balls", balls));
    figure(Histogram(series, "Diamonds gained per game", "diamonds", diamonds));
    figure(Lines(series, "Games still playing at each turn", "share of games", tMax, 1.0,
                 [](const Series& s, int t) -> std::optional<double> {
                     // Without games there is no share to give, and the division below would be by
                     // zero.
                     if (s.games.empty()) return std::nullopt;
                     // A game counts on its last turn too: with games of 3, 5, 5 and 8 turns, turn
                     // 5 gives 3 / 4 = 0.75.
                     const auto alive = std::count_if(s.games.begin(), s.games.end(),
                                                      [t](const Game& g) { return g.turns >= t; });
                     return double(alive) / double(s.games.size());
                 }));
    // Lines divides by this, so it starts at 1 for runs where no game scored. It is taken from the
    // final scores.
    double scoreMax = 1;
    for (const Series& s : series)
        for (const Game& g : s.games) scoreMax = std::max(scoreMax, double(g.score));
    figure(Lines(series, "Mean score at each turn (games that reached it)", "score", tMax, scoreMax,
                 [](const Series& s, int t) -> std::optional<double> {
                     // Turn 1 has no entry in scoreAtTurn and is drawn at 0. This return also
                     // keeps t - 2 from going negative and becoming a huge index.
                     if (t < 2) return 0.0;
                     double sum = 0;
                     int n = 0;
                     for (const Game& g : s.games)
                         if (std::size_t(t - 2) < g.scoreAtTurn.size()) {
                             sum += g.scoreAtTurn[std::size_t(t - 2)];
                             ++n;
                         }
                     if (n == 0) return std::nullopt;
                     return sum / n;
                 }));

    out +=
        "<h2>Percentiles</h2>\n<table>\n<tr><th>settings</th><th>figure</th><th>mean</th><th>p10</th>"
        "<th>p25</th><th>p50</th><th>p75</th><th>p90</th><th>max</th></tr>\n";
    // The names go into the table unescaped, so they must stay plain text.
    const std::pair<const char*, Metric> metrics[] = {
        {"turns", turns}, {"score", score}, {"balls", balls}, {"diamonds", diamonds}};
    for (const Series& s : series)
        for (const auto& [name, m] : metrics) {
            const std::vector<int> v = Values(s, m);
            // Summed as a double, so large scores cannot overflow an int. A series without games
            // keeps 0 here and gets 0 from Percentile as well.
            double mean = 0;
            for (int x : v) mean += x;
            if (!v.empty()) mean /= double(v.size());
            out += fmt::format("<tr><td>{}</td><td>{}</td><td>{:.1f}</td>", Escape(s.name), name, mean);
            // The order must match the header cells above; 1.0 fills the max column.
            for (double p : {0.10, 0.25, 0.50, 0.75, 0.90, 1.0})
                out += fmt::format("<td>{}</td>", Percentile(v, p));
            out += "</tr>\n";
        }
    out += "</table>\n";
    // Failure texts may hold any characters, so they are escaped like the names.
    for (const Series& s : series)
        for (const std::string& f : s.failures)
            out += fmt::format("<p>Failed ({}): {}</p>\n", Escape(s.name), Escape(f));
    out += "</body>\n</html>\n";
    return out;
}

// One row per game, series after series. The name is the one field put through CsvField; failures
// are left out.
std::string Csv(const std::vector<Series>& series) {
    std::string out = "settings,seed,turns,score,balls,diamonds\n";
    for (const Series& s : series)
        for (const Game& g : s.games)
            out += fmt::format("{},{},{},{},{},{}\n", CsvField(s.name), g.seed, g.turns, g.score, g.balls,
                               g.diamonds);
    return out;
}

}  // namespace Ostrelle::Tarvix::BalanceReport
