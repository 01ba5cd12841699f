// The balance report's page: the summary first (with its intervals), the verdicts of a compare, the settings
// behind each column, then the charts. One file: inline SVG and CSS, no script and no outside file.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "app/BalanceReport.h"
#include "app/ReportCharts.h"
#include "app/ReportSections.h"
#include "app/ReportStats.h"

namespace Ostrelle::Tarvix::BalanceReport {

namespace {

// Html passes this as an argument of fmt::format, not as part of the format text, so the braces of
// the CSS stay single. The class names are shared with the section functions: "differs" marks list
// items in CompareSection and rows in SettingsSection, "group" the series rows in SummarySection,
// "ci" the intervals. Rename one there and here together.
const char* const kStyle =
    "body{font-family:sans-serif;margin:16px auto;padding:0 12px;color:#222;max-width:1240px;line-height:1.4}"
    "h2{margin-top:28px;border-bottom:1px solid #ddd}"
    ".charts{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,520px),1fr));gap:12px}"
    "figure{margin:0}figcaption{font-size:13px;color:#555}"
    ".wide{overflow-x:auto}table{border-collapse:collapse;font-size:14px}"
    "td,th{border:1px solid #ccc;padding:3px 8px;text-align:right;white-space:nowrap}th{background:#f3f3f3}"
    "td.name,th.name{text-align:left}.ci{color:#666;font-size:12px}"
    "tr.differs td{background:#fff3c4}tr.differs td.name::after{content:\" \\2260\"}"
    "li.differs{font-weight:bold}li{margin:3px 0}th.group{text-align:left;background:#e8eef6}"
    // A phone: intervals under their figures so the summary fits the width, as every chart does.
    "@media (max-width:600px){body{padding:0 6px}.ci{display:block}table{font-size:12px}td,th{padding:2px 3px}"
    "}";

// Seeds in every series: the page states the range once.
std::pair<std::uint64_t, std::uint64_t> SeedRange(const std::vector<Series>& series) {
    // With no games in any series both ends stay 0, and the page then reads "seeds 0 to 0".
    std::uint64_t lo = 0, hi = 0;
    // Seed 0 is an ordinary seed, so a flag tells the first game from the rest; starting the
    // minimum from 0 without it would hold the low end at 0 for seeds 100 to 200.
    bool any = false;
    for (const Series& s : series)
        for (const Game& g : s.games) {
            lo = any ? std::min(lo, g.seed) : g.seed;
            hi = any ? std::max(hi, g.seed) : g.seed;
            any = true;
        }
    return {lo, hi};
}

// The span is what the narrow-screen style moves under its figure, so the interval has to stay
// inside it.
std::string WithInterval(const Interval& i) {
    return fmt::format("{} <span class=\"ci\">({} to {})</span>", Figure(i.value), Figure(i.low), Figure(i.high));
}

// The games of two series on the seeds both played, in the same order.
void Paired(const Series& a, const Series& b, const Metric& m, std::vector<double>& va, std::vector<double>& vb) {
    // The result follows b's order: with a on seeds 1, 2, 3 and b on 3, 1, 5, va gets a's figures
    // for 3 and 1, and vb gets b's for 3 and 1. Should a seed repeat in a, its last game counts.
    // Both vectors are appended to, so the caller passes empty ones.
    std::map<std::uint64_t, double> byseed;
    for (const Game& g : a.games) byseed[g.seed] = m.of(g);
    for (const Game& g : b.games)
        if (const auto it = byseed.find(g.seed); it != byseed.end()) {
            va.push_back(it->second);
            vb.push_back(m.of(g));
        }
}

// Turns "x = 1; y = 2" into the pairs (x, 1) and (y, 2). Each piece is cut at its first " = ", so
// a later one stays in the value, and a piece without one is dropped.
std::vector<std::pair<std::string, std::string>> SplitChanges(const std::string& changes) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = 0;
    while (at < changes.size()) {
        std::size_t end = changes.find("; ", at);
        if (end == std::string::npos) end = changes.size();
        const std::string one = changes.substr(at, end - at);
        const std::size_t eq = one.find(" = ");
        if (eq != std::string::npos) out.emplace_back(one.substr(0, eq), one.substr(eq + 3));
        // After the last piece this lands beyond the end of the text, which is what ends the loop.
        at = end + 2;
    }
    return out;
}

}  // namespace

// The order here is the order of the rows in SummarySection and of the sentences in
// CompareSection. Names and units go into the HTML without Escape, so they must hold no markup.
// The list is built at the first call and lives as long as the program, so callers may keep the
// reference.
const std::vector<Metric>& SummaryMetrics() {
    static const std::vector<Metric> metrics = {
        {"turns", "turns", [](const Game& g) { return double(g.turns); }},
        {"score", "points", [](const Game& g) { return double(g.score); }},
        {"final balls", "balls", [](const Game& g) { return double(g.balls); }},
        {"diamonds gained", "diamonds", [](const Game& g) { return double(g.diamonds); }},
    };
    return metrics;
}

std::vector<double> Values(const Series& s, const Metric& m) {
    std::vector<double> v;
    v.reserve(s.games.size());
    for (const Game& g : s.games) v.push_back(m.of(g));
    return v;
}

// Rounds first and picks the sign from the rounded value: -0.04 becomes "0", not a minus sign
// before a zero. From 100 up there are no decimals (1250.4 gives "1250"), below that there is one
// (12.34 gives "12.3").
std::string Figure(double v, bool sign) {
    const double shown = std::abs(v) >= 100 ? std::round(v) : std::round(v * 10) / 10;
    std::string text = std::abs(v) >= 100 ? fmt::format("{:.0f}", std::abs(shown)) : fmt::format("{:.1f}", std::abs(shown));
    // "12.0" is cut to "12". This also covers 99.96, which takes the one-decimal path, rounds to
    // "100.0" and ends as "100".
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    // The digits come from the absolute value, so the typographic minus can go in front instead of
    // the hyphen fmt would print.
    if (shown < 0) return "\u2212" + text;
    // Zero gets no plus even when a sign is asked for.
    return (sign && shown > 0 ? "+" : "") + text;
}

std::string SummarySection(const std::vector<Series>& series) {
    std::string out =
        "<h2 id=\"summary\">Summary</h2>\n<div class=\"wide\"><table>\n<tr><th class=\"name\">figure</th>"
        "<th>median <span class=\"ci\">(95 % CI)</span></th><th>mean <span class=\"ci\">(95 % CI)</span></th>"
        "<th>p10</th><th>p90</th></tr>\n";
    for (const Series& s : series) {
        out += fmt::format("<tr><th class=\"group\" colspan=\"5\">{} ({} games)</th></tr>\n", Escape(s.Name()),
                           s.games.size());
        for (const Metric& m : SummaryMetrics()) {
            const std::vector<double> v = Values(s, m);
            // Each interval starts from a new Bootstrap with the default seed, so it depends only
            // on the values in hand. With one shared generator, adding a series or a metric would
            // shift the intervals of the rows after it.
            const Interval median = Bootstrap().Of(v, Median), mean = Bootstrap().Of(v, Mean);
            out += fmt::format(
                "<tr><td class=\"name\">{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td></tr>\n", m.name,
                WithInterval(median), WithInterval(mean), Figure(Quantile(v, 0.1)), Figure(Quantile(v, 0.9)));
        }
    }
    return out + "</table></div>\n";
}

// The first series is the baseline and each later one is measured against it. With fewer than two
// series the result is empty, so Html can add it without a check.
std::string CompareSection(const std::vector<Series>& series) {
    if (series.size() < 2) return {};
    const Series& base = series.front();
    std::string out = fmt::format(
        "<h2 id=\"compare\">Compared with {}</h2>\n<p>Every series played the same seeds, so each difference is taken seed by seed "
        "and its interval comes from resampling the seeds (each seed bringing its game from both series). A "
        "difference is stated when its 95 % interval excludes zero.</p>\n",
        Escape(base.Name()));
    for (std::size_t i = 1; i < series.size(); ++i) {
        out += fmt::format("<h3>{}</h3>\n<ul>\n", Escape(series[i].Name()));
        for (const Metric& m : SummaryMetrics()) {
            // New vectors for each metric, because Paired appends to what it is given.
            std::vector<double> a, b;
            Paired(base, series[i], m, a, b);
            // The baseline goes in as a, and Difference takes b minus a: a baseline mean of 20 and
            // a mean of 23 here read as "+3".
            const Interval d = Bootstrap().Difference(a, b, Mean);
            const std::string ci =
                fmt::format("95 % CI {} to {}", Figure(d.low, true), Figure(d.high, true));
            // These medians cover just the seeds found in both series, so they can differ from the
            // medians in the summary table when one series lacks a game.
            const std::string medians = fmt::format("median {} against {}, over {} seeds", Figure(Median(b)),
                                                    Figure(Median(a)), a.size());
            // The test uses the unrounded ends: an interval of 0.4 to 3.1 is stated as a
            // difference, one of -0.2 to 3.1 is not.
            if (d.ExcludesZero())
                out += fmt::format("<li class=\"differs\">{} {} on average, {} ({})</li>\n", Figure(d.value, true), m.unit,
                                   ci, medians);
            else
                out += fmt::format("<li class=\"same\">no clear difference in {}: {} on average, {} ({})</li>\n", m.unit,
                                   Figure(d.value, true), ci, medians);
        }
        out += "</ul>\n";
    }
    return out;
}

std::string SettingsSection(const std::vector<Series>& series) {
    // Runs parallel to series: entry i holds the changes of column i. Keys keep the order in which
    // they are first met, which becomes the order of the rows.
    std::vector<std::vector<std::pair<std::string, std::string>>> changes;
    std::vector<std::string> keys;
    for (const Series& s : series) {
        changes.push_back(SplitChanges(s.changes));
        for (const auto& [key, value] : changes.back())
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    std::string out = "<h2 id=\"settings\">Settings</h2>\n<p>Each column's values that differ from the defaults";
    out += series.size() > 1 ? "; a row marked \u2260 differs between the columns.</p>\n" : ".</p>\n";
    out += "<div class=\"wide\"><table>\n<tr><th class=\"name\">key</th>";
    for (const Series& s : series) out += fmt::format("<th>{}</th>", Escape(s.Name()));
    out += "</tr>\n";
    // Expects one cell per series, in the order of the header. Cells are compared as text with the
    // first one, so "0.5" and "0.50" count as different.
    const auto row = [&](const std::string& name, const std::vector<std::string>& cells) {
        const bool differs = std::any_of(cells.begin(), cells.end(), [&](const std::string& c) { return c != cells[0]; });
        out += fmt::format("<tr{}><td class=\"name\">{}</td>", differs ? " class=\"differs\"" : "", Escape(name));
        for (const std::string& c : cells) out += fmt::format("<td>{}</td>", Escape(c));
        out += "</tr>\n";
    };
    std::vector<std::string> files, bots;
    for (const Series& s : series) {
        files.push_back(s.settings == "defaults" ? "(defaults)" : s.settings);
        bots.push_back(s.bot);
    }
    row("settings file", files);
    row("bot", bots);
    for (const std::string& key : keys) {
        std::vector<std::string> cells;
        for (const auto& list : changes) {
            const auto it = std::find_if(list.begin(), list.end(), [&](const auto& kv) { return kv.first == key; });
            // A column that leaves the key alone still needs a cell, or later cells would slide to
            // the left. The word "default" also makes the row count as differing when another
            // column sets the key.
            cells.push_back(it == list.end() ? "default" : it->second);
        }
        row(key, cells);
    }
    if (keys.empty()) out += "<tr><td class=\"name\" colspan=\"99\">no value differs from the defaults</td></tr>\n";
    return out + "</table></div>\n";
}

std::string Html(const std::vector<Series>& series) {
    const auto [lo, hi] = SeedRange(series);
    // Series can hold different numbers of games, so the opening sentence gives the largest.
    std::size_t most = 0;
    for (const Series& s : series) most = std::max(most, s.games.size());
    std::string out = fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
        "<title>Tarvix balance report</title>\n<style>\n{}\n</style>\n</head>\n<body>\n"
        "<h1>Tarvix balance report</h1>\n",
        kStyle);
    out += fmt::format(
        "<p>{} bot game(s) per series on seeds {} to {}, the same seeds for every series. Intervals are 95 % "
        "bootstrap intervals over the games ({} resamples, seeded, so the same games always give the same "
        "intervals). Hover over a chart's marks for their values.</p>\n",
        most, lo, hi, Bootstrap::kResamples);
    out += SummarySection(series);
    out += CompareSection(series);
    out += SettingsSection(series);
    out += SweepSection(series);
    out += DifficultySection(series);
    out += EndingsSection(series);
    out += DiamondsSection(series);
    out += DistributionsSection(series);
    // Failures come last, one paragraph each, with the series' name so that it is clear which
    // column they belong to.
    for (const Series& s : series)
        for (const std::string& f : s.failures)
            out += fmt::format("<p>Failed ({}): {}</p>\n", Escape(s.Name()), Escape(f));
    out += "</body>\n</html>\n";
    return out;
}

}  // namespace Ostrelle::Tarvix::BalanceReport
