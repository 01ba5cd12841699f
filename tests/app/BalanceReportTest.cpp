// The balance report: what it reads from its workers, the page it writes (well-formed, one chart per
// figure), and a real run comparing two settings files on the same seeds.
#include "app/BalanceReport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "support/Processes.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Tarvix::Testing;

namespace {

// Binary mode keeps the bytes as written. A file that can't be opened gives an empty string, which
// then fails the checks on its content.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Counts the node itself and then everything below it, so charts are found at whatever depth the
// page nests them.
int CountSvgs(const pugi::xml_node& node) {
    int n = std::string_view(node.name()) == "svg";
    for (const pugi::xml_node& child : node.children()) n += CountSvgs(child);
    return n;
}

TEST(BalanceReport, ReadsTheGameTheTurnsAndTheDiamondsOfAWorker) {
    // The list starts at turn 2, the first turn a worker reports here. Turn 4 has no line, so it
    // takes turn 3's score, which turns the three reported scores into 5, 12, 12, 30.
    const char* output =
        "turn game=1 turn=2 score=5\n"
        "turn game=1 turn=3 score=12\n"
        "turn game=1 turn=5 score=30\n"  // a turn line can be missed: the score carries over
        "diamonds game=1 gained=4\n"
        "game 1: turns=5 score=30 balls=3\n";
    BalanceReport::Game g;
    ASSERT_TRUE(BalanceReport::ParseWorker(output, g));
    EXPECT_EQ(g.turns, 5);
    EXPECT_EQ(g.score, 30);
    EXPECT_EQ(g.balls, 3);
    EXPECT_EQ(g.diamonds, 4);
    EXPECT_EQ(g.scoreAtTurn, (std::vector<int>{5, 12, 12, 30}));

    // Turn lines alone are no result: without the closing game line the parse fails, as it does on
    // empty output.
    BalanceReport::Game none;
    EXPECT_FALSE(BalanceReport::ParseWorker("turn game=1 turn=2 score=5\n", none));
    EXPECT_FALSE(BalanceReport::ParseWorker("", none));
}

TEST(BalanceReport, ThePageIsWellFormedWithOneChartPerFigureAndEscapedNames) {
    // The values of a game are seed, turns, score, balls, diamonds and the scores by turn, the
    // order in which the CSV below lists the first five. The second series has a name with
    // characters special to XML and to CSV, and an error line that must show up on the page.
    BalanceReport::Series a{"defaults", {{1, 10, 100, 5, 3, {4, 9}}, {2, 3, 12, 1, 0, {2}}}, {}};
    BalanceReport::Series b{"hard <&> \"x\"", {{1, 4, 20, 2, 1, {3}}}, {"seed 2: no game line"}};
    const std::string page = BalanceReport::Html({a, b}, 2);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(page.c_str())) << "the page parses as XML";
    EXPECT_EQ(CountSvgs(doc), 6);
    EXPECT_NE(page.find("hard &lt;&amp;&gt; &quot;x&quot;"), std::string::npos);
    EXPECT_NE(page.find("seed 2: no game line"), std::string::npos);

    const std::string csv = BalanceReport::Csv({a, b});
    // CSV leaves < and & as they are. The quotes in the name are doubled and the field is put in
    // quotes, while the plain name stays bare.
    EXPECT_EQ(csv,
              "settings,seed,turns,score,balls,diamonds\n"
              "defaults,1,10,100,5,3\n"
              "defaults,2,3,12,1,0\n"
              "\"hard <&> \"\"x\"\"\",1,4,20,2,1\n");
}

TEST(BalanceReport, ComparesTwoSettingsFilesOnTheSameSeeds) {
    const auto dir = TempDir("report");
    const auto harder = dir / "harder.toml";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(harder) << "[game]\nstart_min_cell_count = 3\nturns_to_upgrade_max = 1\n";
    const auto easier = dir / "easier.toml";
    std::ofstream(easier) << "[game]\nempty_probability = 5\n";
    const auto html = dir / "balance.html";
    // Six games for each of two settings files make the 12 in the report line. Standard error is
    // merged in so that the assertion messages show it.
    const ShellResult r = Shell(kBinary + " --autoplay --games 6 --report " + html.string() + " --settings " +
                                easier.string() + " --settings " + harder.string() + " 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("report: 12/12 games"), std::string::npos) << r.out;

    // The CSV is written beside the page under the same base name, though the command line names
    // just the HTML file.
    const std::string csv = ReadFile(dir / "balance.csv");
    std::istringstream lines(csv);
    std::string line;
    // Takes the header line off, so the loop counts games.
    std::getline(lines, line);
    int rows = 0, harderRows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        // The comparison adds 1 for a row whose settings name is harder, the file's name without
        // its extension.
        harderRows += line.rfind("harder,", 0) == 0;
    }
    EXPECT_EQ(rows, 12);
    EXPECT_EQ(harderRows, 6);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(ReadFile(html).c_str()));
    EXPECT_EQ(CountSvgs(doc), 6);
}

TEST(BalanceReport, RefusesBeforePlaying) {
    const auto dir = TempDir("report-bad");
    struct Case {
        std::string args, says;
        int code;
    };
    // The first case has valid arguments but a folder that does not exist. The other two are wrong
    // combinations: a report without autoplay, and two settings files without a report.
    const Case cases[] = {
        {"--autoplay --games 2 --report " + (dir / "no/such/folder/r.html").string(), "cannot write", 2},
        {"--report " + (dir / "r.html").string(), "--report needs --autoplay", 2},
        {"--autoplay --settings a.toml --settings b.toml", "only --report compares", 2},
    };
    for (const Case& c : cases) {
        const ShellResult r = Shell(kBinary + " " + c.args + " 2>&1");
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
    }
}

}  // namespace
