// A real autoplay run killed right after diamonds changed hands (picked up, spent on a ball), then the store
// read back: the balance must be the one stored with the saved game beside it, so a resume neither loses a
// diamond nor pays one twice.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "common/Services.h"
#include "flow/Utils.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/BotRunOptions.h"
#include "support/Processes.h"

namespace fs = std::filesystem;
using namespace Ostrelle;
using Tarvix::AppHooks;
using Tarvix::AppOptions;

namespace {

constexpr const char* kSaveKey = "Tarvix_GameData";

AppOptions Options(const fs::path& dir) {
    AppOptions o = Tarvix::Testing::QuietBotRun(dir, 8);
    Tarvix::Testing::NoAdFills(o);
    return o;
}

// Runs the game in a child that writes lines per frame from perFrame (given the frame number, each line
// ending in a line break); the parent may kill the child after killAfter lines (0: never). Returns the lines.
std::vector<std::string> RunChild(const fs::path& dir, std::function<std::string(int)> perFrame,
                                  int killAfter) {
    return Tarvix::Testing::RunAndKill(
               [&](int fd) {
                   if (!std::freopen("/dev/null", "w", stdout)) _exit(4);
                   AppOptions o = Options(dir);
                   AppHooks hooks;
                   int frame = 0;
                   hooks.perFrameHook = [&](Common::Scene&) {
                       const std::string lines = perFrame(++frame);
                       if (!lines.empty() && write(fd, lines.data(), lines.size()) != ssize_t(lines.size()))
                           _exit(3);
                   };
                   Tarvix::RunWithOptions(o, hooks);
               },
               killAfter)
        .lines;
}

std::size_t Hash(const std::string& s) { return std::hash<std::string>{}(s); }

TEST(DiamondKill, TheBalanceAlwaysMatchesTheSavedGameBesideIt) {
    const fs::path root = Tarvix::Testing::TempDir("diamond-kill");

    // The uninterrupted run: the balance stored with each saved text, and the frames where the balance shown
    // changed (a diamond picked up or spent).
    std::string lastText = "\x01";
    int lastShown = -1;
    const std::vector<std::string> reference = RunChild(
        root / "reference",
        [&](int frame) {
            std::string out;
            Common::IKeyValueStore& store = Common::Services::Store();
            const std::string text = store.HasKey(kSaveKey) ? store.GetString(kSaveKey) : "\x01";
            if (text != lastText && text != "\x01")
                out += "S " + std::to_string(Hash(text)) + " " + std::to_string(store.GetInt("COINS")) + "\n";
            lastText = text;
            const int shown = Tarvix::Utils::GetCoins();
            if (shown != lastShown && lastShown >= 0) out += "M " + std::to_string(frame) + "\n";
            lastShown = shown;
            return out;
        },
        0);
    std::map<std::size_t, std::set<int>> coinsBySave;
    std::vector<int> moments;
    for (const std::string& l : reference) {
        unsigned long long h = 0;
        int v = 0;
        if (std::sscanf(l.c_str(), "S %llu %d", &h, &v) == 2) coinsBySave[std::size_t(h)].insert(v);
        if (std::sscanf(l.c_str(), "M %d", &v) == 1) moments.push_back(v);
    }
    ASSERT_GT(coinsBySave.size(), 10u) << "the run saved its turns";
    ASSERT_GE(moments.size(), 3u) << "diamonds changed hands in the run";

    // Kill a few frames after some of those moments, and at a few plain ones between.
    std::vector<int> kills;
    const std::size_t step = std::max<std::size_t>(1, moments.size() / 6);
    for (std::size_t i = 0; i < moments.size(); i += step) kills.push_back(moments[i] + 3);
    for (int k : {200, 900, 1700, 2600}) kills.push_back(k);
    int checked = 0;
    for (const int k : kills) {
        SCOPED_TRACE("killed after frame " + std::to_string(k));
        const fs::path dir = root / ("kill-" + std::to_string(k));
        RunChild(
            dir, [](int) { return std::string("F\n"); }, k);
        Platform::SqliteKeyValueStore store((dir / Platform::SqliteKeyValueStore::FILE_NAME).string());
        ASSERT_TRUE(store.IsOpen());
        if (!store.HasKey(kSaveKey)) continue;  // a new game before its first save
        const std::string text = store.GetString(kSaveKey);
        const auto it = coinsBySave.find(Hash(text));
        ASSERT_NE(it, coinsBySave.end()) << "a saved text the uninterrupted run never stored";
        EXPECT_EQ(it->second.count(store.GetInt("COINS")), 1u)
            << "balance " << store.GetInt("COINS") << " beside a save stored with " << *it->second.begin();
        ++checked;
    }
    EXPECT_GE(checked, int(kills.size()) / 2);
    fs::remove_all(root);
}

}  // namespace
