// A store file whose values another program wrote wrong (a coin count of 1e300, a best score of text, a saved
// game of 2 MiB): the game names each in one line, plays exactly as on a fresh store, and stores good values.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/store/SqliteKeyValueStore.h"
#include "support/Processes.h"

namespace {

using namespace Ostrelle::Tarvix::Testing;
using Ostrelle::Platform::SqliteKeyValueStore;
namespace fs = std::filesystem;

TEST(DamagedStore, EachBadValueIsOneLineAndTheGamePlaysAsOnAFreshStore) {
    const fs::path dir = TempDir("damaged-store");
    const std::string db = (dir / "data" / SqliteKeyValueStore::FILE_NAME).string();
    fs::create_directories(dir / "data");
    { SqliteKeyValueStore made(db); }
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(handle,
                     "INSERT INTO kv VALUES ('COINS', 'int', 1e300), ('BEST_SCORE', 'int', 'lots'), "
                     "('Tarvix_GameData', 'string', printf('<resources>%.*c</resources>', 2097152, 'x'))",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(handle);

    const std::string run = kBinary + " --headless --autoplay --seed 7 --log-level warn --data-dir ";
    const ShellResult fresh = Shell(run + (dir / "fresh").string() + " 2>/dev/null");
    const ShellResult damaged = Shell(run + (dir / "data").string() + " 2>" + (dir / "err").string());
    EXPECT_EQ(damaged.code, 0);
    ASSERT_EQ(damaged.out.rfind("game 1: ", 0), 0u) << damaged.out;
    EXPECT_EQ(damaged.out, fresh.out);

    std::ifstream err(dir / "err");
    std::string said, line;
    int lines = 0;
    while (std::getline(err, line)) said += line + "\n", ++lines;
    EXPECT_EQ(lines, 3) << said;
    for (const char* key :
         {"\"COINS\" is damaged", "\"BEST_SCORE\" is damaged", "\"Tarvix_GameData\" is damaged"})
        EXPECT_NE(said.find(key), std::string::npos) << said;

    SqliteKeyValueStore after(db);
    EXPECT_GT(after.GetInt("BEST_SCORE", -1), 0) << "the game over wrote a good record";
    EXPECT_GE(after.GetInt("COINS", -1), 0);
    fs::remove_all(dir);
}

}  // namespace
