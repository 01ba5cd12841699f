// A data folder the game may not write: it says so by name, plays the saved game and records it finds, and
// keeps its changes in memory without touching the folder.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/AppServices.h"
#include "common/Services.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "support/Processes.h"

namespace fs = std::filesystem;
using namespace Ostrelle;

namespace {

// Fills a real SQLite store, then has a child process without write access open the same folder,
// read the values and change them. The child reports through its exit status, since its memory,
// log included, is lost to the parent. The parent waits for it, then compares the folder and the
// file with what it left there.
TEST(ReadOnlyDataDir, IsNamedAndItsValuesArePlayedWithChangesInMemory) {
    const fs::path dir = Tarvix::Testing::TempDir("read-only-data");
    const std::string db = (dir / Platform::SqliteKeyValueStore::FILE_NAME).string();
    {
        // The inner scope closes this store before the write time is taken and the process forks.
        Platform::SqliteKeyValueStore store(db);
        store.SetInt("COINS", 7);
        store.SetInt("BEST_SCORE", 40);
        store.SetString("Tarvix_GameData", "<resources />");
    }
    const auto before = fs::last_write_time(db);

    // A process of its own, because giving up root cannot be undone and would affect every test
    // run afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Root writes anywhere: run the child as nobody, for whom the folder is read-only.
        if (geteuid() == 0) {
            fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
            // The group goes first: once the user is changed, the process no longer has the right
            // to change its group.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(10);
        } else {
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        }
        std::ostringstream log;
        // Set before the store is installed, so the message about the folder lands in this log.
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("t", std::make_shared<spdlog::sinks::ostream_sink_st>(log)));
        Tarvix::InstallStore(dir.string());
        Common::IKeyValueStore& store = Common::Services::Store();
        // Each check owns a bit: a wrong BEST_SCORE together with a logged error gives 2 + 32 =
        // 34.
        int failures = 0;
        failures |= (store.GetInt("COINS") != 7) << 0;
        failures |= (store.GetInt("BEST_SCORE") != 40) << 1;
        failures |= (store.GetString("Tarvix_GameData") != "<resources />") << 2;
        store.SetInt("COINS", 9);
        store.Atomically([&] { store.SetString("Tarvix_GameData", ""); });
        failures |= (store.GetInt("COINS") != 9) << 3;
        const std::string text = log.str();
        failures |= (text.find("\"" + dir.string() + "\" is read-only") == std::string::npos) << 4;
        failures |= (text.find("[error]") != std::string::npos) << 5;
        // Called by hand, as _exit runs no destructors.
        Common::Services::Reset();
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit, so a crashed child fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks, one bit each (10: cannot become nobody)";

    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(fs::last_write_time(db), before);
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().string(), db) << "no side file";
    // Opened only after the folder was listed, so any file this store might add is not blamed on
    // the child.
    Platform::SqliteKeyValueStore store(db);
    EXPECT_EQ(store.GetInt("COINS"), 7) << "the file is untouched";
    fs::remove_all(dir);
}

}  // namespace
