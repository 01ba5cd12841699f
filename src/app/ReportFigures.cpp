// The balance report's charts: a sweep's curves, the difficulty curve, why games end, where diamonds come
// from and go, and the distributions of the summary's figures.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

#include <fmt/format.h>

#include "app/ReportCharts.h"
#include "app/ReportSections.h"
#include "app/ReportStats.h"
#include "common/FloatText.h"

namespace Ostrelle::Tarvix::BalanceReport {

namespace {

// Below this many games still playing a turn's median and band say little; the curve stops there.
constexpr std::size_t kMinSurvivors = 5;
// Difficulty curves are drawn for this many series at most (the CSVs hold them all).
constexpr std::size_t kMaxCurves = 8;

// Both arguments go into the page as they are, so a caption must already be valid HTML. The svg
// may be several charts in a row, as DifficultySection passes.
std::string Figured(const std::string& svg, const std::string& caption = {}) {
    return "<figure>\n" + svg + (caption.empty() ? "" : "<figcaption>" + caption + "</figcaption>\n") + "</figure>\n";
}

// One name per series, in order and including series without games, so that the i-th name goes
// with SeriesColour(i) in a legend.
std::vector<std::string> Names(const std::vector<Series>& series) {
    std::vector<std::string> names;
    for (const Series& s : series) names.push_back(s.Name());
    return names;
}

std::vector<const char*> Colours(std::size_t n) {
    std::vector<const char*> c;
    for (std::size_t i = 0; i < n; ++i) c.push_back(SeriesColour(i));
    return c;
}

// Bars side by side per category, one colour per series.
std::string GroupedBars(std::string_view title, std::string_view xLabel, std::string_view yLabel,
                        const std::vector<std::string>& categories, const std::vector<Series>& series,
                        const std::vector<std::vector<double>>& values, std::string_view unit) {
    // values is indexed by series first and category second, and needs a row for every series. The
    // axis starts at 0 and reaches at least 1, so figures that are all zero still give it a
    // length.
    double top = 0;
    for (const auto& v : values)
        for (double x : v) top = std::max(top, x);
    Plot plot(title, xLabel, yLabel, 0, double(categories.size()), 0, std::max(1.0, top));
    std::vector<std::pair<double, std::string>> labels;
    // Category c owns the stretch from c to c + 1, and its name stands in the middle: the first at
    // 0.5, the second at 1.5.
    for (std::size_t c = 0; c < categories.size(); ++c) labels.emplace_back(double(c) + 0.5, categories[c]);
    // Must come before the first plot.X below, because it replaces the rounded x axis by one that
    // ends exactly at the last category.
    plot.XLabels(labels, 0, double(categories.size()));
    const double slot = (plot.X(1) - plot.X(0));
    // The bars share 80 % of a slot, leaving a tenth free on either side. With 3 categories across
    // the 526 units between Left() and Right(), a slot is about 175 wide and each of two series
    // gets a bar of about 70.
    const double bar = slot * 0.8 / double(std::max<std::size_t>(1, series.size()));
    std::string marks;
    for (std::size_t c = 0; c < categories.size(); ++c) {
        for (std::size_t s = 0; s < series.size(); ++s) {
            const double v = values[s][c], y = plot.Y(v);
            // SVG's y grows downwards, so a bar starts at its value's y and its height is the
            // distance from there to Bottom(). Its drawn width is one unit less than its share,
            // which parts neighbours, but never under 1.
            marks += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"><title>{}: {}: {} {}"
                "</title></rect>\n",
                plot.X(double(c)) + slot * 0.1 + bar * double(s), y, std::max(1.0, bar - 1), plot.Bottom() - y,
                SeriesColour(s), Escape(series[s].Name()), Escape(categories[c]), Figure(v), unit);
        }
    }
    plot.Add(marks);
    // A single series needs no legend; the hover titles name it.
    if (series.size() > 1) plot.Legend(Names(series), Colours(series.size()));
    return plot.Svg();
}

// Counts per bin of whole numbers, round bins the same for every series; the bars of several series are
// drawn over each other, see-through and outlined so each stays visible.
std::string Histogram(const std::vector<Series>& series, std::string_view title, std::string_view xLabel,
                      const Metric& m) {
    // Without a game both ends stay 0, which gives one empty bin below and a chart without bars.
    // The first game sets both ends, so the 0 does not stretch the range.
    double lo = 0, hi = 0;
    bool any = false;
    for (const Series& s : series)
        for (const Game& g : s.games) {
            const double v = m.of(g);
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
    // Only the step between the first two edges is used, as the bin width. It is at least 1,
    // because narrower bins would stand empty between whole numbers.
    const std::vector<double> edges = NiceTicks(lo, hi + 1, 20);
    const double width = std::max(1.0, edges.size() > 1 ? edges[1] - edges[0] : 1.0);
    // The first bin starts at a multiple of the width at or below the smallest value. Values from
    // 7 to 42 with a width of 5 start at 5 and need floor(37 / 5) + 1 = 8 bins, up to 45.
    const double first = std::floor(lo / width) * width;
    const std::size_t bins = std::size_t(std::floor((hi - first) / width)) + 1;
    std::vector<std::vector<int>> counts(series.size(), std::vector<int>(bins, 0));
    int most = 1;
    for (std::size_t s = 0; s < series.size(); ++s)
        for (const Game& g : series[s].games) {
            // In that example 42 falls in bin int(37 / 5) = 7, the last one. The minimum keeps the
            // index inside the row whatever the rounding of the division.
            int& c = counts[s][std::min(bins - 1, std::size_t((m.of(g) - first) / width))];
            most = std::max(most, ++c);
        }
    Plot plot(title, xLabel, "games", first, first + double(bins) * width, 0, most);
    // Two series overlap, see-through and outlined (blue and orange stay apart for every colour vision);
    // more would be a blur, so they stand side by side within each bin.
    const bool overlap = series.size() <= 2;
    const double share = overlap ? 1.0 : 1.0 / double(series.size());
    std::string marks;
    for (std::size_t s = 0; s < series.size(); ++s)
        for (std::size_t b = 0; b < bins; ++b) {
            const int c = counts[s][b];
            // An empty bin gets no mark, so there is no flat outline on the axis to hover over.
            if (c == 0) continue;
            const double x0 = plot.X(first + double(b) * width), x1 = plot.X(first + double(b + 1) * width);
            // Two units of every bin are left free, one at each side. Overlapping series all start
            // at the same x and take the full width; otherwise each of three series takes a third,
            // moved right by its index.
            const double w = (x1 - x0 - 2) * share, x = x0 + 1 + (overlap ? 0 : w * double(s));
            // Only exactly two series are drawn more see-through, as only then does one bar lie
            // over another. The title gives the bin's last whole number, so a bin from 5 up to 10
            // reads 5 to 9.
            marks += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\" fill-opacity=\"{}\" "
                "stroke=\"{}\"><title>{}: {} to {}: {} games</title></rect>\n",
                x, plot.Y(c), std::max(0.5, w), plot.Bottom() - plot.Y(c), SeriesColour(s),
                series.size() == 2 ? 0.45 : 0.85, SeriesColour(s), Escape(series[s].Name()),
                Tick(first + double(b) * width), Tick(first + double(b + 1) * width - 1), c);
        }
    plot.Add(marks);
    if (series.size() > 1) plot.Legend(Names(series), Colours(series.size()));
    return plot.Svg();
}

// At least 1, even without games, so an axis or loop that starts at turn 1 has an end.
int LongestGame(const std::vector<Series>& series) {
    int t = 1;
    for (const Series& s : series)
        for (const Game& g : s.games) t = std::max(t, g.turns);
    return t;
}

// Per turn, the figure of every game that was still playing it.
std::map<int, std::vector<double>> ByTurn(const Series& s, int Turn::*field) {
    // Keyed by turn in rising order, which DifficultySection needs to stop at the first thin turn.
    // A turn no game recorded has no entry, and games read without their turns leave the map
    // empty.
    std::map<int, std::vector<double>> out;
    for (const Game& g : s.games)
        for (const Turn& t : g.turnFigures) out[t.turn].push_back(double(t.*field));
    return out;
}

}  // namespace

std::string SweepSection(const std::vector<Series>& series) {
    // The first series decides for the whole report: without a sweep key there the section is left
    // out.
    if (series.empty() || series.front().sweepKey.empty()) return {};
    // One line per settings file and bot, across the sweep's values.
    std::vector<std::pair<std::string, std::vector<const Series*>>> lines;
    for (const Series& s : series) {
        // The unit separator keeps the two parts apart, so that settings ab with bot c and
        // settings a with bot bc do not become one line.
        const std::string name = s.settings + "\x1f" + s.bot;
        // A linear search in a vector keeps the lines in the order they first appear, which also
        // fixes their colours and legend entries.
        auto it = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == name; });
        if (it == lines.end()) it = lines.insert(lines.end(), {name, {}});
        it->second.push_back(&s);
    }
    const std::string key = series.front().sweepKey;
    std::string out = fmt::format(
        "<h2 id=\"sweep\">Sweep over {}</h2>\n<p>The same seeds at every value; the bands are the medians' 95 % intervals.</p>\n"
        "<div class=\"charts\">\n",
        Escape(key));
    // The first two summary metrics, which DistributionsSection charts as turns and score. Both
    // places rely on that order.
    for (const Metric& m : {SummaryMetrics()[0], SummaryMetrics()[1]}) {
        double xLo = 0, xHi = 0, yHi = 1;
        bool any = false;
        struct Curve {
            std::vector<double> x, low, mid, high;
            std::vector<std::string> titles;
        };
        std::vector<Curve> curves;
        for (const auto& [name, members] : lines) {
            Curve c;
            for (const Series* s : members) {
                // A sweep's values are numbers: the sweep wrote them, the CSV reader checked them.
                const double x = Common::DoubleFromText(s->sweepValue).value_or(0);
                // One bootstrap per point and metric: the median is the line, and the interval's
                // ends are the band.
                const Interval i = Bootstrap().Of(Values(*s, m), Median);
                c.x.push_back(x);
                c.low.push_back(i.low);
                c.mid.push_back(i.value);
                c.high.push_back(i.high);
                c.titles.push_back(fmt::format("{}: median {} {} (95 % CI {} to {}), mean {}", s->Name(), Figure(i.value),
                                               m.unit, Figure(i.low), Figure(i.high), Figure(Mean(Values(*s, m)))));
                // The x range is that of the values themselves, so a sweep from 20 to 40 does not
                // start at 0. The y axis does, and reaches the highest upper end of the intervals
                // so that no band is cut off.
                xLo = any ? std::min(xLo, x) : x;
                xHi = any ? std::max(xHi, x) : x;
                yHi = std::max(yHi, i.high);
                any = true;
            }
            curves.push_back(std::move(c));
        }
        Plot plot(fmt::format("Median {} against {}", m.name, key), key, m.unit, xLo, xHi, 0, yHi);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < curves.size(); ++i) {
            // Band and line come first and the points after them, because later marks lie on top
            // and the points carry each value's own figures.
            plot.Band(curves[i].x, curves[i].low, curves[i].mid, curves[i].high, SeriesColour(i),
                      fmt::format("median {} with its 95 % interval", m.name));
            plot.Points(curves[i].x, curves[i].mid, SeriesColour(i), curves[i].titles, 4);
            const Series& first = *lines[i].second.front();
            // The bot is named only when it is not the normal one, to keep the legend short.
            names.push_back(first.settings + (first.bot == "normal" ? "" : " \u00b7 " + first.bot + " bot"));
        }
        if (curves.size() > 1) plot.Legend(names, Colours(curves.size()));
        out += Figured(plot.Svg());
    }
    return out + "</div>\n";
}

std::string DifficultySection(const std::vector<Series>& series) {
    std::string out =
        "<h2 id=\"difficulty\">Difficulty curve</h2>\n<p>Per turn, over the games still playing it: the median number on the board's "
        "bricks (each game's median) and the balls of the turn's volley, with their p10 to p90 bands. Under each, "
        "how many games were still playing: the later turns are the survivors' (the better games'), and the curve "
        "stops where fewer than 5 remain. Once the bricks outgrow the balls a volley no longer clears them; the next "
        "section shows what did reach the line.</p>\n<div class=\"charts\">\n";
    // Series past the limit are left out of this section only; the other sections still draw them.
    for (std::size_t si = 0; si < series.size() && si < kMaxCurves; ++si) {
        const Series& s = series[si];
        // Both maps come from the same turn records, so they hold the same turns with the same
        // number of entries. That is why balls.at(turn) below cannot fail.
        const auto bricks = ByTurn(s, &Turn::median), balls = ByTurn(s, &Turn::balls);
        // A series with fewer than 5 games would otherwise have no curve at all. With 3 games the
        // limit is 3, so the curve runs until the first of them ends; with 200 it is 5.
        const std::size_t least = std::min(kMinSurvivors, std::max<std::size_t>(1, s.games.size()));
        std::vector<double> x, bLo, bMid, bHi, nLo, nMid, nHi, alive;
        double top = 1;
        for (const auto& [turn, numbers] : bricks) {
            // Stops for good instead of skipping the turn, so the curve has no gap with a few
            // survivors' figures after it.
            if (numbers.size() < least) break;
            const std::vector<double>& ballsNow = balls.at(turn);
            x.push_back(turn);
            nLo.push_back(Quantile(numbers, 0.1));
            nMid.push_back(Quantile(numbers, 0.5));
            nHi.push_back(Quantile(numbers, 0.9));
            bLo.push_back(Quantile(ballsNow, 0.1));
            bMid.push_back(Quantile(ballsNow, 0.5));
            bHi.push_back(Quantile(ballsNow, 0.9));
            alive.push_back(double(numbers.size()));
            // The p90 values are the tops of the bands, so they bound everything drawn; bricks and
            // balls share one axis to make the crossing visible.
            top = std::max({top, nHi.back(), bHi.back()});
        }
        // No games, or games without turn figures: there is nothing to draw, and x.back() and
        // alive.front() below need at least one turn.
        if (x.empty()) continue;
        Plot plot(fmt::format("Bricks against balls: {}", s.Name()), "turn", "number / balls", 1, x.back(), 0, top);
        plot.Band(x, nLo, nMid, nHi, SeriesColour(1), "median brick number, p10 to p90");
        plot.Band(x, bLo, bMid, bHi, SeriesColour(0), "balls of the volley, p10 to p90");
        std::vector<std::string> titles;
        // Both lines get the same titles, so hovering over either shows the turn's bricks and
        // balls together.
        for (std::size_t i = 0; i < x.size(); ++i)
            titles.push_back(fmt::format("turn {}: {} games playing; brick number median {} (p10 {}, p90 {}); balls "
                                         "median {} (p10 {}, p90 {})",
                                         Tick(x[i]), Tick(alive[i]), Figure(nMid[i]), Figure(nLo[i]), Figure(nHi[i]),
                                         Figure(bMid[i]), Figure(bLo[i]), Figure(bHi[i])));
        plot.Points(x, nMid, SeriesColour(1), titles, 2.5);
        plot.Points(x, bMid, SeriesColour(0), titles, 2.5);
        plot.Legend({"median brick number", "balls"}, {SeriesColour(1), SeriesColour(0)});

        // The same x range as the chart above it, so the turns line up between the two; the lower
        // height marks it as an addition.
        Plot count("Games still playing", "turn", "games", 1, x.back(), 0, alive.front(), 150);
        std::string bars;
        // The distance between two turns, less a fifth as a gap. In a long game that can fall
        // under one unit, so the bars keep a width of at least 1.
        const double w = std::max(1.0, (count.X(2) - count.X(1)) * 0.8);
        for (std::size_t i = 0; i < x.size(); ++i)
            bars += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"#888\">"
                                "<title>turn {}: {} games</title></rect>\n",
                                count.X(x[i]) - w / 2, count.Y(alive[i]), w, count.Bottom() - count.Y(alive[i]),
                                Tick(x[i]), Tick(alive[i]));
        count.Add(bars);
        out += Figured(plot.Svg() + count.Svg());
    }
    return out + "</div>\n";
}

std::string EndingsSection(const std::vector<Series>& series) {
    std::string out =
        "<h2 id=\"endings\">Why games end</h2>\n<p>At every loss, the brick that reached the line: its number against the balls of "
        "the last volley, and its column.</p>\n<ul>\n";
    // One bound for both axes of the scatter chart, so the line of equal numbers runs from corner
    // to corner. Starting at 1 keeps the axes from having no length.
    double top = 1, most = 1;
    int columns = 1;
    for (const Series& s : series) {
        int over = 0;
        std::vector<double> numbers, balls;
        for (const Game& g : s.games) {
            // Adds 1 when the brick held strictly more than the balls; a brick of 40 against 40
            // balls does not count.
            over += g.lossNumber > g.lossBalls;
            numbers.push_back(g.lossNumber);
            balls.push_back(g.lossBalls);
            top = std::max({top, double(g.lossNumber), double(g.lossBalls)});
            columns = std::max(columns, g.lossColumn);
        }
        // Keeps the division by the number of games below from dividing by zero; such a series
        // gets no list entry.
        if (s.games.empty()) continue;
        out += fmt::format(
            "<li>{}: in {:.0f} % of the losses the brick held more than the last volley's balls (median {} "
            "against {} balls)</li>\n",
            Escape(s.Name()), 100.0 * over / double(s.games.size()), Figure(Median(numbers)), Figure(Median(balls)));
    }
    out += "</ul>\n<div class=\"charts\">\n";

    Plot plot("What reached the line", "balls of the last volley", "number on the brick", 0, top, 0, top);
    // Drawn before the circles so that it lies under them.
    plot.Add(fmt::format("<path d=\"M{:.1f} {:.1f}L{:.1f} {:.1f}\" stroke=\"#999\" stroke-dasharray=\"5 4\">"
                         "<title>number = balls</title></path>\n",
                         plot.X(0), plot.Y(0), plot.X(top), plot.Y(top)));
    std::string marks;
    for (std::size_t si = 0; si < series.size(); ++si) {
        // Losses with the same balls and brick number fall on the same spot, so they are counted
        // into one circle instead of hiding each other.
        std::map<std::pair<int, int>, int> at;
        for (const Game& g : series[si].games) most = std::max(most, double(++at[{g.lossBalls, g.lossNumber}]));
        for (const auto& [where, n] : at)
            marks += fmt::format(
                "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\" fill-opacity=\"0.5\" stroke=\"{}\">"
                "<title>{}: {} loss(es) with {} balls against a {}</title></circle>\n",
                plot.X(where.first), plot.Y(where.second), 2.5 + 2.5 * std::sqrt(double(n)), SeriesColour(si),
                SeriesColour(si), Escape(series[si].Name()), n, where.first, where.second);
    }
    plot.Add(marks);
    if (series.size() > 1) plot.Legend(Names(series), Colours(series.size()));
    out += Figured(plot.Svg(), "Above the dashed line the brick held more than there were balls to throw at it.");

    std::vector<std::string> categories;
    // Columns are numbered from 1 up to the highest one in any loss, so an unused column on the
    // right does not show.
    for (int c = 1; c <= columns; ++c) categories.push_back(std::to_string(c));
    // Every series gets a full row of zeros, because GroupedBars reads a value for each series and
    // category.
    std::vector<std::vector<double>> counts(series.size(), std::vector<double>(std::size_t(columns), 0));
    for (std::size_t si = 0; si < series.size(); ++si)
        for (const Game& g : series[si].games)
            if (g.lossColumn >= 1 && g.lossColumn <= columns) ++counts[si][std::size_t(g.lossColumn - 1)];
    out += Figured(GroupedBars("Losses by column", "column (from the left)", "games", categories, series, counts, "games"));
    return out + "</div>\n";
}

std::string DiamondsSection(const std::vector<Series>& series) {
    std::string out =
        "<h2 id=\"diamonds\">Diamonds</h2>\n<p>Per game on average: where they came from (pickups, videos) and where they went "
        "(balls bought).</p>\n<div class=\"wide\"><table>\n<tr><th class=\"name\">series</th><th>pickups</th>"
        "<th>videos</th><th>spent</th><th>kept</th></tr>\n";
    // In the order of the three means pushed below; GroupedBars matches them by position.
    const std::vector<std::string> categories = {"from pickups", "from videos", "spent on balls"};
    std::vector<std::vector<double>> values;
    for (const Series& s : series) {
        std::vector<double> pickups, videos, spent;
        for (const Game& g : s.games) {
            pickups.push_back(g.fromPickups);
            videos.push_back(g.fromVideos);
            spent.push_back(g.spent);
        }
        values.push_back({Mean(pickups), Mean(videos), Mean(spent)});
        // What was kept is worked out from the means, pickups plus videos less spent: 12 + 5 - 9
        // gives 8. It is not a column of the games CSV.
        out += fmt::format("<tr><td class=\"name\">{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n",
                           Escape(s.Name()), Figure(values.back()[0]), Figure(values.back()[1]),
                           Figure(values.back()[2]), Figure(values.back()[0] + values.back()[1] - values.back()[2]));
    }
    out += "</table></div>\n<div class=\"charts\">\n";
    out += Figured(GroupedBars("Diamonds per game", "", "diamonds", categories, series, values, "diamonds per game"));
    return out + "</div>\n";
}

std::string DistributionsSection(const std::vector<Series>& series) {
    // The metrics are taken by position, and the titles and units here are fixed text, so a change
    // in the order of SummaryMetrics has to be followed here.
    const std::vector<Metric>& m = SummaryMetrics();
    std::string out = "<h2 id=\"distributions\">Distributions</h2>\n<div class=\"charts\">\n";
    out += Figured(Histogram(series, "Turns per game", "turns", m[0]));
    out += Figured(Histogram(series, "Score per game", "score", m[1]));
    out += Figured(Histogram(series, "Balls at the end of a game", "balls", m[2]));
    out += Figured(Histogram(series, "Diamonds gained per game", "diamonds", m[3]));
    // The longest game of all series, so that every line of the two charts below shares one turn
    // axis.
    const int tMax = LongestGame(series);
    Plot share("Games still playing at each turn", "turn", "share of games", 1, tMax, 0, 1);
    double scoreTop = 1;
    // The axis is sized by the games' final scores, not by the means drawn on it.
    for (const Series& s : series)
        for (const Game& g : s.games) scoreTop = std::max(scoreTop, double(g.score));
    Plot score("Mean score at each turn (games that reached it)", "turn", "score", 1, tMax, 0, scoreTop);
    for (std::size_t si = 0; si < series.size(); ++si) {
        const Series& s = series[si];
        // A series without games has no share to work out, as it would divide by zero. Its legend
        // entry stays, which keeps names and colours in step.
        if (s.games.empty()) continue;
        std::vector<double> x, y, sx, sy;
        std::vector<std::string> titles, scoreTitles;
        // Games still playing turn t: those that lasted t turns or more, summed from the longest down.
        std::vector<std::size_t> lasted(std::size_t(tMax) + 2, 0);
        // First a plain count of games by length. A game of 0 turns lands in slot 0 and so lowers
        // the share from turn 1 on.
        for (const Game& g : s.games) ++lasted[std::size_t(std::clamp(g.turns, 0, tMax))];
        // Adding from the end turns the counts into how many lasted at least t turns. Games of 2,
        // 4 and 4 turns give 1 at slot 2 and 2 at slot 4, and then 3, 3, 2, 2 for turns 1 to 4.
        // The two spare slots keep t + 1 inside the vector at t = tMax.
        for (int t = tMax; t >= 0; --t) lasted[std::size_t(t)] += lasted[std::size_t(t) + 1];
        for (int t = 1; t <= tMax; ++t) {
            const std::size_t alive = lasted[std::size_t(t)];
            x.push_back(t);
            y.push_back(double(alive) / double(s.games.size()));
            titles.push_back(fmt::format("{}: turn {}: {} of {} games", s.Name(), t, alive, s.games.size()));
        }
        // The mean is over the games that recorded the turn, so late turns show only the long
        // games, and the title says how many there were.
        for (const auto& [turn, scores] : ByTurn(s, &Turn::score)) {
            sx.push_back(turn);
            sy.push_back(Mean(scores));
            scoreTitles.push_back(fmt::format("{}: turn {}: mean score {} over {} games", s.Name(), turn,
                                              Figure(sy.back()), scores.size()));
        }
        // The share comes from the game lengths alone and is drawn even without turn figures; the
        // score line needs those figures.
        share.Line(x, y, SeriesColour(si), s.Name());
        share.Points(x, y, SeriesColour(si), titles, 2);
        score.Line(sx, sy, SeriesColour(si), s.Name());
        score.Points(sx, sy, SeriesColour(si), scoreTitles, 2);
    }
    if (series.size() > 1) {
        share.Legend(Names(series), Colours(series.size()));
        score.Legend(Names(series), Colours(series.size()));
    }
    out += Figured(share.Svg());
    out += Figured(score.Svg());
    return out + "</div>\n";
}

}  // namespace Ostrelle::Tarvix::BalanceReport
