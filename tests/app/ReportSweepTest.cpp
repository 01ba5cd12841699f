// A sweep's values and settings, and the report's progress lines.
#include "app/ReportSweep.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/GameSettings.h"
#include "app/ReportProgress.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Tarvix::BalanceReport;

namespace {

TEST(ReportSweep, RangesAndListsGiveTheirValues) {
    struct Case {
        const char* spec;
        const char* section;
        std::vector<std::string> values;
    };
    // A range includes its last value if a step lands on it: 1:6:2 stops at 5, as 7 is past the
    // end. In binary 0.1 + 0.1 + 0.1 is slightly more than 0.3, so a plain running sum would miss
    // the last value or print a long tail of digits. A key without a section is given the one it
    // belongs to.
    const Case cases[] = {
        {"upgrade_max=1:5:2", "game", {"1", "3", "5"}},
        {"upgrade_max=1:6:2", "game", {"1", "3", "5"}},
        {"game.speed=0.1:0.3:0.1", "game", {"0.1", "0.2", "0.3"}},
        {"add_ball_probability=0.5,1", "game", {"0.5", "1"}},
        {"simulated_ads.rewarded_seconds=2,4", "simulated_ads", {"2", "4"}},
        {"upgrade_max=4:4:1", "game", {"4"}},
    };
    for (const Case& c : cases) {
        const auto parsed = Sweep::Parse(c.spec);
        ASSERT_TRUE(std::holds_alternative<Sweep>(parsed)) << c.spec << ": " << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<Sweep>(parsed).section, c.section) << c.spec;
        EXPECT_EQ(std::get<Sweep>(parsed).values, c.values) << c.spec;
    }
    // Among these, 3:1:1 runs backwards, a step of 0 or -1 never reaches the end, 0:100:1 would
    // make 101 values, and nan is a word that number parsers commonly accept.
    for (const char* bad : {"upgrade_max", "=1,2", "upgrade_max=", "upgrade_max=a,b", "upgrade_max=1:2",
                            "upgrade_max=3:1:1", "upgrade_max=1:2:0", "upgrade_max=1:2:-1", "nothing=1,2",
                            "upgrade_max=0:100:1", "upgrade_max=1,,2", "upgrade_max=nan"})
        EXPECT_TRUE(std::holds_alternative<std::string>(Sweep::Parse(bad))) << bad;
}

TEST(ReportSweep, EachValueChangesOnlyItsKeyOverTheBaseFile) {
    const Sweep sweep = std::get<Sweep>(Sweep::Parse("upgrade_max=5,7"));
    std::string text;
    // The base already sets upgrade_max, so its value has to be replaced; a second line with the
    // same key would not be valid TOML. speed must survive.
    ASSERT_EQ(sweep.Apply("[game]\nupgrade_max = 2\nspeed = 12\n", "7", text), std::nullopt);
    GameSettings s;
    ASSERT_EQ(s.LoadText(text, "swept"), std::nullopt) << text;
    EXPECT_EQ(s.upgradeMaxCellCount, 7);
    EXPECT_EQ(s.speed, 12);
    const auto changes = s.Changes();
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], (std::pair<std::string, std::string>("game.speed", "12")));
    EXPECT_EQ(changes[1], (std::pair<std::string, std::string>("game.upgrade_max", "7")));
    // With an empty base there is no [game] section to change, so Apply has to supply it.
    ASSERT_EQ(sweep.Apply("", "5", text), std::nullopt);
    ASSERT_EQ(s.LoadText(text, "swept"), std::nullopt) << text;
    EXPECT_EQ(s.upgradeMaxCellCount, 5);
    // A base that cannot be parsed gives an error message instead of a text.
    EXPECT_TRUE(sweep.Apply("[game", "5", text));
}

TEST(ReportSweep, ChangesListOnlyValuesThatDifferFromTheDefaults) {
    GameSettings s;
    ASSERT_EQ(s.LoadText("[game]\nupgrade_max = 2\npalette = \"colour_blind\"\ncell_colors = [\"#102030\"]\n", "f"),
              std::nullopt);
    // upgrade_max = 2 is the default: not a change.
    const auto changes = s.Changes();
    ASSERT_EQ(changes.size(), 2u);
    // Values come back as they are written in a settings file, strings with their quotes. The
    // order is not that of the text, which sets palette first.
    EXPECT_EQ(changes[0], (std::pair<std::string, std::string>("game.cell_colors", "[\"#102030\"]")));
    EXPECT_EQ(changes[1], (std::pair<std::string, std::string>("game.palette", "\"colour_blind\"")));
    EXPECT_TRUE(GameSettings().Changes().empty());
}

TEST(ReportProgress, ABarOnATerminalAndPlainLinesOtherwise) {
    using Clock = Progress::Clock;
    // The time is handed in with each call, so rates and remaining seconds are exact and no real
    // waiting is needed.
    const Clock::time_point t0{};
    std::ostringstream bar, lines;
    Progress onTerminal(bar, 100, true, t0), toFile(lines, 100, false, t0);
    for (int done = 0; done <= 100; done += 10) {
        // Ten games per second: at 50 games 5 s have passed, and the other 50 need 5 s more.
        const auto now = t0 + std::chrono::seconds(done / 10);
        onTerminal.Update(std::size_t(done), now);
        toFile.Update(std::size_t(done), now);
    }
    // Same instant as the last update, which already reported 100 games; the plain output must
    // still hold just one closing line.
    onTerminal.Finish(t0 + std::chrono::seconds(10));
    toFile.Finish(t0 + std::chrono::seconds(10));
    // The carriage return redraws the bar in place. Half of the games fill 15 of its 30 cells.
    EXPECT_NE(bar.str().find("\rreport [###############...............] 50/100 games, 10.0 games/s, 5 s left"),
              std::string::npos)
        << bar.str();
    // Finish ends the redrawn line, so whatever is printed next starts on a fresh one.
    EXPECT_EQ(bar.str().back(), '\n');
    // A line at the start, every five seconds and at the end, each on its own line, never redrawn.
    EXPECT_EQ(lines.str(),
              "report: 0/100 games, 0.0 games/s, time left unknown\n"
              "report: 50/100 games, 10.0 games/s, 5 s left\n"
              "report: 100/100 games, 10.0 games/s, 10.0 s in all\n");
}

}  // namespace
