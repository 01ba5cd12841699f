// A real autoplay run on a store that takes no more writes (a full disk): the game plays on from memory with
// the same balance and saved games it would have stored, the file keeps a state the game had, and the
// player is told once that progress cannot be saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "common/Services.h"
#include "flow/Utils.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "screens/UnsavedNotice.h"
#include "support/BotRunOptions.h"
#include "support/Processes.h"

namespace fs = std::filesystem;
using namespace Ostrelle;
using Platform::SqliteKeyValueStore;

namespace {

constexpr const char* kSaveKey = "Tarvix_GameData";

// Each change of the stored balance or saved game, as the game reads them back, in order.
std::vector<std::string> Play(const fs::path& dir, bool full) {
    {
        SqliteKeyValueStore store((dir / SqliteKeyValueStore::FILE_NAME).string());
        store.SetInt("COINS", 500);
    }
    return Tarvix::Testing::RunAndKill(
               [&](int fd) {
                   if (!std::freopen("/dev/null", "w", stdout)) _exit(4);
                   Tarvix::AppOptions o = Tarvix::Testing::QuietBotRun(dir, 3);
                   Tarvix::AppHooks hooks;
                   std::string last;
                   Common::IKeyValueStore* capped = nullptr;
                   hooks.perFrameHook = [&](Common::Scene&) {
                       Common::IKeyValueStore& store = Common::Services::Store();
                       if (full && &store != capped) {
                           if (auto* sqlite = dynamic_cast<SqliteKeyValueStore*>(&store))
                               sqlite->LimitGrowth(0);
                           capped = &store;
                       }
                       const std::string now =
                           std::to_string(store.GetInt("COINS")) + " " +
                           std::to_string(std::hash<std::string>{}(store.GetString(kSaveKey)));
                       if (now == last) return;
                       last = now;
                       const std::string line = "S " + now + " " + std::to_string(store.SavingFails()) + " " +
                                                std::to_string(Tarvix::UnsavedNotice::Shown()) + "\n";
                       if (write(fd, line.data(), line.size()) != ssize_t(line.size())) _exit(3);
                   };
                   Tarvix::RunWithOptions(o, hooks);
               },
               0)
        .lines;
}

std::string Pair(const std::string& line) { return line.substr(0, line.rfind(' ', line.rfind(' ') - 1)); }

TEST(FullDisk, TheGamePlaysOnFromMemoryAsOnDiskAndSaysSoOnce) {
    const fs::path root = Tarvix::Testing::TempDir("full-disk");
    const std::vector<std::string> disk = Play(root / "disk", false);
    const std::vector<std::string> memory = Play(root / "memory", true);
    ASSERT_GT(disk.size(), 20u);
    ASSERT_EQ(disk.size(), memory.size());
    int spent = 0;
    for (std::size_t i = 0; i < disk.size(); ++i) {
        SCOPED_TRACE("change " + std::to_string(i));
        EXPECT_EQ(Pair(memory[i]), Pair(disk[i]));
        int a = 0, b = 0;
        if (i > 0 && std::sscanf(disk[i - 1].c_str(), "S %d", &a) == 1 &&
            std::sscanf(disk[i].c_str(), "S %d", &b) == 1 && b < a)
            ++spent;
    }
    EXPECT_GE(spent, 2) << "balls were bought with the stored diamonds";
    // Failing and told; the notice stays shown for the run, whether writes work again or not.
    bool told = false;
    for (const std::string& l : memory) told = told || l.substr(l.size() - 3) == "1 1";
    EXPECT_TRUE(told);
    EXPECT_EQ(memory.back().back(), '1');

    // The file holds one of the states the game had: a balance stored beside its saved game.
    SqliteKeyValueStore store((root / "memory" / SqliteKeyValueStore::FILE_NAME).string());
    const std::string onDisk = "S " + std::to_string(store.GetInt("COINS")) + " " +
                               std::to_string(std::hash<std::string>{}(store.GetString(kSaveKey)));
    bool had = onDisk == "S 500 " + std::to_string(std::hash<std::string>{}(""));
    for (const std::string& l : disk) had = had || Pair(l) == onDisk;
    EXPECT_TRUE(had) << onDisk;
    fs::remove_all(root);
}

}  // namespace
