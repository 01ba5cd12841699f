// A real autoplay run killed at random moments of wall-clock time (mid-frame, mid-write), then the store read
// back: it must hold a state the uninterrupted run had (a balance beside the saved game it was stored with),
// so no diamond is lost or paid twice. Some runs play on a store that takes no writes for a while (a full
// disk). TARVIX_KILLS sets how many kills (12 by default; TARVIX_KILLS=200 for a longer run).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppRunner.h"
#include "common/Services.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/BotRunOptions.h"
#include "support/Processes.h"

namespace fs = std::filesystem;
using namespace Ostrelle;
using Platform::SqliteKeyValueStore;

namespace {

constexpr const char* kSaveKey = "Tarvix_GameData";
using State = std::pair<int, std::size_t>;  // the balance, the saved game's hash

State Read(Common::IKeyValueStore& store) {
    return {store.GetInt("COINS"), std::hash<std::string>{}(store.GetString(kSaveKey))};
}

// The game in this process: 6 bot games; on a full store from frame 300 to 900 when full is set. Each change
// of the stored state goes to fd as "coins hash" (fd < 0: nowhere).
void Play(const fs::path& dir, bool full, int fd) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(4);
    Tarvix::AppOptions o = Tarvix::Testing::QuietBotRun(dir, 6);
    Tarvix::Testing::NoAdFills(o);
    Tarvix::AppHooks hooks;
    int frame = 0;
    State last{-1, 0};
    hooks.perFrameHook = [&](Common::Scene&) {
        Common::IKeyValueStore& store = Common::Services::Store();
        if (full && (frame == 300 || frame == 900))
            if (auto* sqlite = dynamic_cast<SqliteKeyValueStore*>(&store))
                sqlite->LimitGrowth(frame == 300 ? 0 : 1 << 20);
        ++frame;
        const State now = Read(store);
        if (fd < 0 || now == last) return;
        last = now;
        const std::string line = std::to_string(now.first) + " " + std::to_string(now.second) + "\n";
        if (write(fd, line.data(), line.size()) != ssize_t(line.size())) _exit(3);
    };
    Tarvix::RunWithOptions(o, hooks);
}

TEST(RandomKill, AfterAKillAtAnyMomentTheStoreHoldsAStateTheRunHad) {
    const fs::path root = Tarvix::Testing::TempDir("random-kill");
    const char* asked = std::getenv("TARVIX_KILLS");
    const int kills = asked ? std::max(1, std::atoi(asked)) : 12;

    // The uninterrupted run, and how long it takes: every pair of balance and saved game it stored.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<std::string> lines =
        Tarvix::Testing::RunAndKill([&](int fd) { Play(root / "reference", false, fd); }, 0).lines;
    const auto runTime = std::chrono::steady_clock::now() - start;
    std::vector<State> seen{{0, std::hash<std::string>{}("")}};
    for (const std::string& l : lines) {
        int coins = 0;
        unsigned long long hash = 0;
        ASSERT_EQ(std::sscanf(l.c_str(), "%d %llu", &coins, &hash), 2) << l;
        seen.emplace_back(coins, std::size_t(hash));
    }
    ASSERT_GT(seen.size(), 30u);
    const std::set<State> had(seen.begin(), seen.end());

    std::mt19937 rng(20270102);
    std::uniform_int_distribution<long> moment(
        0, long(std::chrono::duration_cast<std::chrono::microseconds>(runTime).count()));
    int midRun = 0;
    for (int k = 0; k < kills; ++k) {
        const long at = moment(rng);
        const bool full = k % 4 == 3;
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(at) + " us" +
                     (full ? ", full" : ""));
        const fs::path dir = root / "kill";
        fs::remove_all(dir);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Play(dir, full, -1);
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!fs::exists(dir / SqliteKeyValueStore::FILE_NAME)) continue;  // killed before the store was made
        SqliteKeyValueStore store((dir / SqliteKeyValueStore::FILE_NAME).string());
        ASSERT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.MovedAsidePath().empty()) << "the kill left a damaged store";
        const State after = Read(store);
        EXPECT_EQ(had.count(after), 1u) << "balance " << after.first << " beside a save the run never stored";
        if (after != seen.front()) ++midRun;
    }
    EXPECT_GE(midRun, kills / 2) << "most kills met a run under way";
    std::printf("random kills: %d, %d of them with progress stored, the run taking %.2f s\n", kills, midRun,
                std::chrono::duration<double>(runTime).count());
    fs::remove_all(root);
}

}  // namespace
