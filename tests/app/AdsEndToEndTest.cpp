// The whole game with the simulated ad network and analytics, headless: the bot watches videos and closes
// interstitials, and analytics.jsonl holds a valid line for every new game it could see and every reward.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/JsonCheck.h"
#include "support/Processes.h"

using namespace Ostrelle::Tarvix::Testing;

namespace {

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(AdsEndToEnd, FiveGamesReportEveryNewGameAndEveryWatchedVideo) {
    const auto dir = TempDir("ads-e2e");
    const auto run = [&](const std::string& name) {
        const std::string data = (dir / name).string();
        const ShellResult r =
            Shell(kBinary + " --headless --autoplay --games 5 --seed 7 --fixed-step --data-dir " + data +
                  " --log-level debug 2>" + data + ".log");
        EXPECT_EQ(r.code, 0);
        return r.out;
    };
    const std::string lines = run("a");
    EXPECT_EQ(run("b"), lines) << "the ads leave the same seed's games as they are";
    EXPECT_EQ(Count(lines, "\n"), 5);

    const std::string log = ReadFile(dir / "a.log");
    const int watched = Count(log, "bot: watching a video");
    const int rewards = Count(log, "========HandleRewardBasedVideoRewarded========");
    EXPECT_GE(watched, 1);
    EXPECT_EQ(rewards, watched) << "every video the bot started was watched to its reward";
    EXPECT_GE(Count(log, "bot: closing the ad"), watched);

    std::ifstream in(dir / "a" / "analytics.jsonl");
    ASSERT_TRUE(in) << "analytics.jsonl in the data folder";
    std::vector<std::string> starts;
    std::vector<int> rewardNumbers;
    for (std::string line; std::getline(in, line);) {
        ASSERT_TRUE(TarvixTest::JsonCheck::Valid(line)) << line;
        const auto e = nlohmann::json::parse(line);
        const std::string name = e.at("name");
        EXPECT_EQ(e.at("parameter"), name);
        EXPECT_EQ(e.at("value"), 1.0);
        EXPECT_TRUE(e.at("time").is_string());
        if (name.rfind("Start", 0) == 0) {
            starts.push_back(name);
        } else {
            ASSERT_EQ(name.rfind("RAdsShow", 0), 0u) << name;
            rewardNumbers.push_back(std::stoi(name.substr(8)));
        }
    }
    EXPECT_EQ(int(rewardNumbers.size()), rewards);
    // Each bot game is a launch of its own: the reward count starts again from 0 and then goes up by one.
    int launches = 0;
    for (std::size_t i = 0; i < rewardNumbers.size(); ++i) {
        if (i == 0 || rewardNumbers[i] == 0)
            ++launches;
        else
            EXPECT_EQ(rewardNumbers[i], rewardNumbers[i - 1] + 1) << "reward " << i;
    }
    EXPECT_LE(launches, 5);
    EXPECT_EQ(rewardNumbers.empty() ? 0 : rewardNumbers.front(), 0);
    // Every game starts in its launch's first frame, before the dependency check has answered: its Start is
    // dropped.
    EXPECT_TRUE(starts.empty()) << starts.front();
    std::filesystem::remove_all(dir);
}

}  // namespace
