// The bot's skills: how they are named, and that they play as their names say, over the same hundred seeds.
#include "app/BotSkill.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/BalanceReport.h"
#include "app/ReportStats.h"
#include "support/Processes.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Tarvix::Testing;

namespace {

// The first test plays nothing: it checks that words and numbers parse to the same skill and that
// weak and strong lie on opposite sides of normal. The second runs the program once with all three
// skills, reads the games back from the report's CSV and compares the scores by bootstrap
// intervals.
TEST(BotSkill, NamesAndLevelsMeanTheSameSkill) {
    struct Case {
        const char* text;
        int level;
        const char* name;
    };
    // Writing Case in the first element lets the list's type be deduced. A level that has a word
    // takes it as its name, so "50" comes back as "normal", while 60 stays "60".
    for (const Case c : {Case{"weak", 25, "weak"}, {"normal", 50, "normal"}, {"strong", 75, "strong"},
                         {"50", 50, "normal"}, {"0", 0, "0"}, {"100", 100, "100"}, {"60", 60, "60"}}) {
        const auto skill = BotSkill::Parse(c.text);
        ASSERT_TRUE(skill) << c.text;
        EXPECT_EQ(skill->level, c.level) << c.text;
        EXPECT_EQ(skill->Name(), c.name) << c.text;
    }
    // The whole text must be a lower-case word or a plain number from 0 to 100: signs, exponents,
    // spaces and trailing letters are refused.
    for (const char* bad : {"", "Weak", "101", "-1", "5x", "1e1", " 5"}) EXPECT_FALSE(BotSkill::Parse(bad)) << bad;
    // The normal bot is the default one, to the last figure: its games must not change.
    const BotSkill normal = *BotSkill::Parse("normal"), plain;
    EXPECT_EQ(std::tuple(normal.angleStep, normal.fan, normal.aimNoise, normal.releaseJitter, normal.bounces),
              std::tuple(plain.angleStep, plain.fan, plain.aimNoise, plain.releaseJitter, plain.bounces));
    const BotSkill weak = *BotSkill::Parse("weak"), strong = *BotSkill::Parse("strong");
    EXPECT_GT(weak.angleStep, normal.angleStep);
    EXPECT_GT(weak.aimNoise, 0);
    EXPECT_LT(strong.angleStep, normal.angleStep);
    EXPECT_GT(strong.bounces, 0);
}

TEST(BotSkill, OverAHundredSeedsTheWeakBotScoresLessAndTheStrongOneMoreThanTheNormal) {
    const auto dir = TempDir("bot-skill");
    const auto html = dir / "skills.html";
    const ShellResult r = Shell(kBinary + " --autoplay --games 100 --bot normal,weak,strong --report " +
                                html.string() + " 2>&1");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::string csv = BalanceReport::CsvPath(html.string());
    std::stringstream text;
    text << std::ifstream(csv).rdbuf();
    std::vector<BalanceReport::Series> series;
    // Only the scores are needed, so the turns CSV is left out, which the reader accepts.
    ASSERT_EQ(BalanceReport::ReadCsv(text.str(), "", csv, series), std::nullopt);
    ASSERT_EQ(series.size(), 3u);
    std::vector<double> scores[3];
    // The series follow the order of --bot: 0 is normal, 1 weak, 2 strong.
    for (int s = 0; s < 3; ++s) {
        ASSERT_EQ(series[std::size_t(s)].games.size(), 100u) << series[std::size_t(s)].bot;
        for (const auto& g : series[std::size_t(s)].games) scores[s].push_back(g.score);
    }
    BalanceReport::Bootstrap bootstrap;
    // Normal goes first, because Difference subtracts the first sample from the second. The whole
    // interval must then lie below 0 for weak and above 0 for strong.
    const BalanceReport::Interval weak = bootstrap.Difference(scores[0], scores[1], BalanceReport::Mean);
    const BalanceReport::Interval strong = bootstrap.Difference(scores[0], scores[2], BalanceReport::Mean);
    EXPECT_LT(weak.high, 0) << "weak - normal: " << weak.value << " (" << weak.low << " to " << weak.high << ")";
    EXPECT_GT(strong.low, 0) << "strong - normal: " << strong.value << " (" << strong.low << " to " << strong.high
                             << ")";
}

}  // namespace
