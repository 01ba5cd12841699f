// The balance report: what it reads from its workers, the page and CSVs it writes and reads back, and real
// runs: a compare of two settings files on the same seeds, two identical ones, a sweep, shards merged.
#include "app/BalanceReport.h"

#include <gtest/gtest.h>

#include "app/ReportStats.h"

#include <fmt/format.h>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "support/Processes.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Tarvix::Testing;

namespace {

// The tests up to the CSV one call the parser, the writers and the reader directly on made-up text
// and games, so their expected figures can be worked out by hand. The later ones start the real
// program through Shell and judge it by its exit code, its output and the files it writes.
// ReadReport and Turns bring those files back as series and then as samples for the bootstrap. The
// comparisons rest on the series of one run holding the same seeds in the same order.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(BalanceReport, ReadsTheGameTheTurnsAndTheDiamondsOfAWorker) {
    // The four turn lines leave three turns: 1, 2 and 4. Turn 3 has no line, yet the game's own
    // count stays 4, so turnFigures may be shorter than turns.
    const char* output =
        "turn game=1 turn=1 score=0 balls=1 bricks=3 median=1 top=1\n"
        "turn game=1 turn=2 score=5 balls=2 bricks=6 median=2 top=3\n"
        "turn game=1 turn=2 score=5 balls=2 bricks=6 median=2 top=3\n"  // a line seen twice counts once
        "turn game=1 turn=4 score=30 balls=3 bricks=9 median=4 top=7\n"  // a turn can be missed
        "loss game=1 number=6 column=3 balls=3\n"
        "diamonds game=1 gained=14 pickups=4 videos=10 spent=9\n"
        "game 1: turns=4 score=30 balls=3\n";
    BalanceReport::Game g;
    ASSERT_TRUE(BalanceReport::ParseWorker(output, g));
    EXPECT_EQ(g.turns, 4);
    EXPECT_EQ(g.score, 30);
    EXPECT_EQ(g.balls, 3);
    // The 14 diamonds gained are the 4 from pickups plus the 10 from videos. The 9 spent are kept
    // apart and not taken off.
    EXPECT_EQ(std::tuple(g.diamonds, g.fromPickups, g.fromVideos, g.spent), std::tuple(14, 4, 10, 9));
    EXPECT_EQ(std::tuple(g.lossNumber, g.lossColumn, g.lossBalls), std::tuple(6, 3, 3));
    ASSERT_EQ(g.turnFigures.size(), 3u);
    const BalanceReport::Turn& last = g.turnFigures.back();
    EXPECT_EQ(std::tuple(last.turn, last.score, last.balls, last.bricks, last.median, last.top),
              std::tuple(4, 30, 3, 9, 4, 7));

    BalanceReport::Game none;
    // Output without the closing "game 1:" line is refused, even if turns were seen before it, and
    // so is empty output.
    EXPECT_FALSE(BalanceReport::ParseWorker("turn game=1 turn=2 score=5\n", none));
    EXPECT_FALSE(BalanceReport::ParseWorker("", none));
}

// Every figure follows from the three arguments, so equal calls give equal games. The seed spreads
// the diamonds over 0 to 2 and the loss column over 1 to 7: seed 7 gives column 1, seed 8 column
// 2.
BalanceReport::Game MadeGame(std::uint64_t seed, int turns, int score) {
    BalanceReport::Game g;
    g.seed = seed;
    g.turns = turns;
    g.score = score;
    g.balls = turns / 2;
    g.diamonds = g.fromPickups = int(seed % 3);
    g.lossNumber = turns;
    g.lossColumn = int(seed % 7) + 1;
    g.lossBalls = turns / 2;
    // Multiplying before dividing lets the score climb to exactly the final one: with 9 turns and
    // 110 points, turn 1 has 12, turn 8 has 97 and turn 9 has 110. With no turns the loop, and so
    // the division, never runs.
    for (int t = 1; t <= turns; ++t) g.turnFigures.push_back({t, score * t / turns, 1 + t / 2, 3 + t, t, 2 * t});
    return g;
}

// Two series of eight games, the second with a name the page and the CSV must quote.
std::vector<BalanceReport::Series> TwoSeries() {
    BalanceReport::Series a, b;
    a.changes = "game.upgrade_max = 3";
    b.settings = "hard <&> \"x\", too";
    b.bot = "weak";
    b.changes = "game.upgrade_max = 5; game.palette = \"colour_blind\"";
    b.failures = {"seed 9: no game line"};
    // The first series gets 9 to 16 turns and 110 to 180 points, the second 5 to 8 turns and 41 to
    // 48 points. The ranges do not overlap, so every seed differs in the same direction and the
    // verdict cannot be in doubt.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        a.games.push_back(MadeGame(seed, 8 + int(seed), 100 + 10 * int(seed)));
        b.games.push_back(MadeGame(seed, 5 + int(seed % 4), 40 + int(seed)));
    }
    return {a, b};
}

TEST(BalanceReport, ThePageIsWellFormedWithEverySectionAndEscapedNames) {
    const std::vector<BalanceReport::Series> series = TwoSeries();
    const std::string page = BalanceReport::Html(series);
    pugi::xml_document doc;
    // The XPath checks below need a parsed document, hence ASSERT. The second series' name would
    // break the parse if its < were written raw.
    ASSERT_TRUE(doc.load_string(page.c_str())) << "the page parses as XML";
    // The second heading ends in the name of the first series, which is the one the others are
    // compared with. Matching only the start lets a heading carry more text.
    for (const char* heading : {"Summary", "Compared with defaults", "Settings", "Difficulty curve", "Why games end",
                                "Diamonds", "Distributions"})
        EXPECT_TRUE(doc.select_node(fmt::format("//h2[starts-with(., '{}')]", heading).c_str())) << heading;
    EXPECT_LT(page.find("<h2 id=\"summary\">Summary"), page.find("<svg")) << "the summary comes first";
    // Looked up in the raw text, because the parsed document would already have turned the
    // entities back into characters.
    EXPECT_NE(page.find("hard &lt;&amp;&gt; &quot;x&quot;, too"), std::string::npos);
    EXPECT_NE(page.find("seed 9: no game line"), std::string::npos);
    // Both series' scores differ on every seed: the verdict says by how much.
    EXPECT_TRUE(doc.select_node("//li[@class='differs'][contains(., 'points on average, 95 % CI')]"));
    // upgrade_max differs between the columns, the palette is set in one only: both rows marked.
    EXPECT_TRUE(doc.select_node("//tr[@class='differs']/td[.='game.upgrade_max']"));
    EXPECT_TRUE(doc.select_node("//tr[@class='differs']/td[.='game.palette']"));
    // Every mark carries its values.
    EXPECT_GT(doc.select_nodes("//rect/title").size(), 20u);
    EXPECT_GT(doc.select_nodes("//circle/title").size(), 10u);
}

TEST(BalanceReport, TheCsvsReadBackAsWrittenAndShardsMergeInSeedOrder) {
    const std::vector<BalanceReport::Series> series = TwoSeries();
    const std::string games = BalanceReport::Csv(series), turns = BalanceReport::TurnsCsv(series);
    EXPECT_EQ(games.substr(0, games.find('\n')),
              "settings,bot,sweep_key,sweep_value,changes,seed,turns,score,balls,diamonds,diamonds_from_pickups,"
              "diamonds_from_videos,diamonds_spent,loss_number,loss_column,loss_balls");
    std::vector<BalanceReport::Series> back;
    // The second series' name holds a comma and quotes, so write, read and write again gives the
    // same text only if quoting and unquoting agree.
    ASSERT_EQ(BalanceReport::ReadCsv(games, turns, "all.csv", back), std::nullopt);
    EXPECT_EQ(BalanceReport::Csv(back), games);
    EXPECT_EQ(BalanceReport::TurnsCsv(back), turns);
    // The series are const, so the lambda clears the failures in a copy. The two pages can only be
    // equal if Html gives the same text for equal figures, intervals included.
    EXPECT_EQ(BalanceReport::Html(back), BalanceReport::Html([&] {
                  auto s = series;
                  for (auto& one : s) one.failures.clear();  // failures are no game's figures
                  return s;
              }()));

    // The later seeds first: the games still come out by seed.
    std::vector<BalanceReport::Series> late = series, early = series;
    // Of both series, late keeps seeds 5 to 8 and early seeds 1 to 4. Both are read into the same
    // vector, so the second read has to join its games to series already there, ahead of the later
    // seeds.
    for (auto& s : late) s.games.erase(s.games.begin(), s.games.begin() + 4);
    for (auto& s : early) s.games.resize(4);
    std::vector<BalanceReport::Series> merged;
    ASSERT_EQ(BalanceReport::ReadCsv(BalanceReport::Csv(late), BalanceReport::TurnsCsv(late), "b.csv", merged),
              std::nullopt);
    ASSERT_EQ(BalanceReport::ReadCsv(BalanceReport::Csv(early), BalanceReport::TurnsCsv(early), "a.csv", merged),
              std::nullopt);
    EXPECT_EQ(BalanceReport::Csv(merged), games);
    EXPECT_EQ(BalanceReport::TurnsCsv(merged), turns);

    const auto error = BalanceReport::ReadCsv(BalanceReport::Csv(early), "", "a-again.csv", merged);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("a-again.csv:2: seed 1 of defaults is there twice"), std::string::npos) << *error;
    // Seed 1 is a repeat here too, but the message expected is the one about the settings: a
    // series whose changes differ from those already read under its name is reported first.
    auto other = early;
    other[0].changes = "game.upgrade_max = 4";
    const auto clash = BalanceReport::ReadCsv(BalanceReport::Csv(other), "", "c.csv", merged);
    ASSERT_TRUE(clash);
    EXPECT_NE(clash->find("c.csv:2: defaults has other settings here (game.upgrade_max = 4) than before"),
              std::string::npos)
        << *clash;
    std::vector<BalanceReport::Series> none;
    // Figures no game has are refused, so a damaged file cannot make the page draw a billion turns.
    const std::string header = games.substr(0, games.find('\n') + 1);
    const std::string turnsHeader = turns.substr(0, turns.find('\n') + 1);
    const std::string game = "defaults,normal,,,,1,3,30,2,0,0,0,0,1,2,2\n";
    struct Bad {
        std::string games, turns, says;
    };
    // The first three rows fail on the game itself: -3 turns, 3000000 turns, column 21. The others
    // pair the good three-turn game of seed 1 with bad turns: turn 4, a turn of seed 2, which has
    // no game, and turn 2 given twice. Turn rows have no changes field, so their seed comes fifth,
    // not sixth.
    const Bad bad[] = {
        {"defaults,normal,,,,1,-3,30,2,0,0,0,0,1,2,2\n", "", "expected whole numbers from 0 to"},
        {"defaults,normal,,,,1,3000000,30,2,0,0,0,0,1,2,2\n", "", "more than 100000 turns"},
        {"defaults,normal,,,,1,3,30,2,0,0,0,0,1,21,2\n", "", "a column past 20"},
        {game, "defaults,normal,,,1,4,0,1,1,1,1\n", "(its turns):2: not a turn of a game"},
        {game, "defaults,normal,,,2,1,0,1,1,1,1\n", "(its turns):2: not a turn of a game"},
        {game, "defaults,normal,,,1,2,0,1,1,1,1\ndefaults,normal,,,1,2,0,1,1,1,1\n", "(its turns):3: not a turn"},
    };
    for (const Bad& b : bad) {
        // A new vector for each case, since they all use seed 1 of defaults and one left from an
        // earlier case could cause a different refusal.
        std::vector<BalanceReport::Series> into;
        // Without turn rows the text stays empty, with no header either, so the refusal comes from
        // the games' CSV.
        const auto refused = BalanceReport::ReadCsv(header + b.games, b.turns.empty() ? "" : turnsHeader + b.turns,
                                                    "d.csv", into);
        ASSERT_TRUE(refused) << b.says;
        EXPECT_NE(refused->find(b.says), std::string::npos) << *refused;
    }
    auto swept = early;
    swept[0].sweepKey = "upgrade_max";
    swept[0].sweepValue = "three";
    EXPECT_NE(BalanceReport::ReadCsv(BalanceReport::Csv(swept), "", "s.csv", none)
                  ->find("s.csv:2: the sweep's value three is not a number"),
              std::string::npos);
    // Emptied so that nothing the last read may have left can affect the next ones.
    none.clear();
    EXPECT_NE(BalanceReport::ReadCsv("seed,turns\n1,2\n", "", "x.csv", none)->find("not a balance report's CSV"),
              std::string::npos);
    // The row stops after the turns and has 7 of the 16 fields.
    EXPECT_NE(BalanceReport::ReadCsv(games.substr(0, games.find('\n') + 1) + "defaults,normal,,,,1,2\n", "", "x.csv",
                                     none)
                  ->find("x.csv:2: expected 16 fields"),
              std::string::npos);
}

// The series of a report's CSV, read back.
std::vector<BalanceReport::Series> ReadReport(const std::filesystem::path& html) {
    // Both paths are derived from the page's: balance.html has its games in balance.csv and its
    // turns in balance-turns.csv.
    const std::string csv = BalanceReport::CsvPath(html.string());
    std::vector<BalanceReport::Series> series;
    const auto error = BalanceReport::ReadCsv(ReadFile(csv), ReadFile(BalanceReport::TurnsCsvPath(csv)), csv, series);
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value. The
    // callers check the number of series themselves.
    EXPECT_EQ(error, std::nullopt);
    return series;
}

// Keeps the order of the games, so the same index in two series of one run is the same seed.
std::vector<double> Turns(const BalanceReport::Series& s) {
    std::vector<double> v;
    for (const auto& g : s.games) v.push_back(g.turns);
    return v;
}

TEST(BalanceReport, ComparesTwoSettingsFilesOnTheSameSeeds) {
    const auto dir = TempDir("report");
    const auto harder = dir / "harder.toml";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the program starts.
    std::ofstream(harder) << "[game]\nstart_min_cell_count = 3\nturns_to_upgrade_max = 1\n";
    const auto easier = dir / "easier.toml";
    std::ofstream(easier) << "[game]\nempty_probability = 5\n";
    const auto html = dir / "balance.html";
    // Six games for each of two settings files make the 12 in the progress line. Joining stderr to
    // the output lets the test look for redrawn lines as well.
    const ShellResult r = Shell(kBinary + " --autoplay --games 6 --report " + html.string() + " --settings " +
                                easier.string() + " --settings " + harder.string() + " 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("report: 12/12 games"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\r'), std::string::npos) << "no bar redrawn in place when stderr is not a terminal";

    const std::vector<BalanceReport::Series> series = ReadReport(html);
    ASSERT_EQ(series.size(), 2u);
    // A series is named after its file without the extension, and the series keep the order of the
    // --settings options.
    EXPECT_EQ(series[0].settings, "easier");
    EXPECT_EQ(series[0].changes, "game.empty_probability = 5");
    EXPECT_EQ(series[1].changes, "game.start_min_cell_count = 3");  // turns_to_upgrade_max = 1 is the default
    for (const auto& s : series) {
        ASSERT_EQ(s.games.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            const BalanceReport::Game& g = s.games[i];
            // Without --first-seed the seeds start at 1, so both series play seeds 1 to 6.
            EXPECT_EQ(g.seed, i + 1);
            EXPECT_EQ(int(g.turnFigures.size()), g.turns) << "a turn line for every turn played";
            EXPECT_EQ(g.diamonds, g.fromPickups + g.fromVideos);
            EXPECT_GE(g.lossColumn, 1);
            EXPECT_LE(g.lossColumn, 7);
        }
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ReadFile(html).c_str()));
}

TEST(BalanceReport, TwoIdenticalSettingsShowNoDifference) {
    const auto dir = TempDir("report-same");
    // Equal contents under two names still give two series, so the page has a comparison to draw.
    for (const char* name : {"a.toml", "b.toml"}) std::ofstream(dir / name) << "[game]\nupgrade_max = 3\n";
    const auto html = dir / "same.html";
    const ShellResult r = Shell(kBinary + " --autoplay --games 6 --report " + html.string() + " --settings " +
                                (dir / "a.toml").string() + " --settings " + (dir / "b.toml").string() + " 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ReadFile(html).c_str()));
    // One line for each of the four compared figures. Every seed gives the same game twice, so
    // each difference is exactly 0 and its interval shrinks to 0 to 0.
    EXPECT_EQ(doc.select_nodes("//li[@class='same'][starts-with(., 'no clear difference in')]").size(), 4u);
    EXPECT_EQ(doc.select_nodes("//li[@class='differs']").size(), 0u);
    EXPECT_TRUE(doc.select_node("//li[contains(., 'no clear difference in turns: 0 on average, 95 % CI 0 to 0')]"));
    EXPECT_FALSE(doc.select_node("//tr[@class='differs']/td[.='game.upgrade_max']"));
}

TEST(BalanceReport, ASweepOverUpgradeMaxShortensTheGamesAsItRises) {
    const auto dir = TempDir("report-sweep");
    const auto html = dir / "sweep.html";
    // The range is A:B:STEP with the end included: 1:5:2 plays 1, 3 and 5, which come back as
    // three series in that order.
    const ShellResult r =
        Shell(kBinary + " --autoplay --games 10 --report " + html.string() + " --sweep upgrade_max=1:5:2 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::vector<BalanceReport::Series> series = ReadReport(html);
    ASSERT_EQ(series.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(series[i].sweepKey, "upgrade_max");
        EXPECT_EQ(series[i].sweepValue, std::to_string(1 + 2 * i));
    }
    // The brick numbers grow faster: fewer turns on the same seeds, surely so from the lowest to the highest.
    BalanceReport::Bootstrap bootstrap;
    // Difference is the second sample minus the first, so fewer turns at 5 than at 1 make it
    // negative. With the upper end below 0 the whole interval is.
    const BalanceReport::Interval d = bootstrap.Difference(Turns(series[0]), Turns(series[2]), BalanceReport::Mean);
    EXPECT_LT(d.high, 0) << d.value << " (" << d.low << " to " << d.high << ")";
    // Only the means are compared for 3 against 5, as the gap is smaller than the one from 1 to 5.
    EXPECT_GT(BalanceReport::Mean(Turns(series[1])), BalanceReport::Mean(Turns(series[2])));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ReadFile(html).c_str()));
    EXPECT_TRUE(doc.select_node("//h2[@id='sweep'][.='Sweep over upgrade_max']"));
}

TEST(BalanceReport, TwoShardsMergeIntoTheWholeRunsReport) {
    const auto dir = TempDir("report-merge");
    const std::string settings = (dir / "s.toml").string();
    std::ofstream(settings) << "[game]\nupgrade_max = 3\n";
    const auto run = [&](const std::string& args) {
        const ShellResult r = Shell(kBinary + " " + args + " 2>&1");
        EXPECT_EQ(r.code, 0) << args << ": " << r.out;
    };
    const std::string both = " --settings " + settings + " --bot normal,weak";
    // The whole run plays seeds 1 to 6. The shards split them into 5 to 6 and 1 to 4, each with
    // both bots, so the merge has to join two series.
    run("--autoplay --games 6 --report " + (dir / "whole.html").string() + both);
    run("--autoplay --games 2 --first-seed 5 --report " + (dir / "late.html").string() + both);
    run("--autoplay --games 4 --first-seed 1 --report " + (dir / "early.html").string() + both);
    // As a shell glob names them: each shard's turns CSV beside its games' CSV.
    run("--merge " + (dir / "late.csv").string() + " " + (dir / "late-turns.csv").string() + " " +
        (dir / "early-turns.csv").string() + " " + (dir / "early.csv").string() + " --report " +
        (dir / "merged.html").string());
    // The files must match byte for byte, so nothing that depends on the shards, such as their
    // names or their order, may reach the merged report.
    for (const char* file : {".csv", "-turns.csv", ".html"})
        EXPECT_EQ(ReadFile(dir / (std::string("merged") + file)), ReadFile(dir / (std::string("whole") + file)))
            << file;
}

TEST(BalanceReport, RefusesBeforePlaying) {
    const auto dir = TempDir("report-bad");
    struct Case {
        std::string args, says;
        int code;
    };
    // Some limits need a little arithmetic: 1:100:1 is 100 values where 50 are allowed, and 100000
    // games for 11 bots are 1100000, past the million. 1:5 lacks its step, and 5:1:1 runs
    // backwards.
    const Case cases[] = {
        {"--autoplay --games 2 --report " + (dir / "no/such/folder/r.html").string(), "cannot write", 2},
        {"--report " + (dir / "r.html").string(), "--report needs --autoplay", 2},
        {"--autoplay --settings a.toml --settings b.toml", "only --report compares", 2},
        {"--autoplay --bot weak,strong", "only --report plays several --bot skills", 2},
        {"--autoplay --bot expert", "--bot expert: expected weak, normal, strong or a level from 0 to 100", 2},
        {"--autoplay --bot 101", "--bot 101: expected", 2},
        {"--autoplay --report r.html --sweep upgrade_max=1:5", "expected numbers, A:B:STEP", 2},
        {"--autoplay --report r.html --sweep upgrade_max=5:1:1", "expected numbers, A:B:STEP", 2},
        {"--autoplay --report r.html --sweep upgrade_max=1:100:1", "at most 50 values", 2},
        {"--autoplay --report r.html --sweep no_such_key=1,2", "no settings key no_such_key", 2},
        {"--autoplay --report r.html --sweep upgrade_max=1,500", "upgrade_max: expected an integer from 0 to 100", 2},
        {"--autoplay --report r.html --sweep upgrade_max=1.5,2", "expected an integer", 2},
        {"--autoplay --sweep upgrade_max=1,2", "--sweep needs --report", 2},
        {"--autoplay --first-seed 4", "--first-seed needs --report", 2},
        {"--autoplay --report r.html --first-seed 4 --seed 2", "exclude each other", 2},
        {"--autoplay --games 100000 --report r.html --bot 0,1,2,3,4,5,6,7,8,9,10", "at most 1000000 games in all", 2},
        {"--merge a.csv", "--merge needs --report", 2},
        {"--merge " + (dir / "none.csv").string() + " --report r.html", "not a readable file", 2},
        {"--autoplay --merge a.csv --report r.html", "--merge plays nothing and takes no --autoplay", 2},
    };
    for (const Case& c : cases) {
        const ShellResult r = Shell(kBinary + " " + c.args + " 2>&1");
        // Each refusal ends with code 2, and the text has to name the cause, so a case cannot pass
        // by failing for another reason.
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    }
}

}  // namespace
