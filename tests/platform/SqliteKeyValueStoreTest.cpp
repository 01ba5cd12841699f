/*
 * Checks a key-value store kept in one SQLite file, both through its own calls and through the raw
 * bytes and rows of that file. The fixture gives each test a temporary folder and sends the
 * default log to a string, so what the store reports is asserted like any result. Most tests open
 * a store in an inner block and then look at the file again. Closing the first store matters
 * there, because an open one locks out a second. The tests of kills and of a full disk run the
 * writer in another process and judge from outside what it left behind.
 */
#include "platform/store/SqliteKeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "flow/GameDataManager.h"
#include "support/Processes.h"

namespace fs = std::filesystem;
using Ostrelle::Platform::SqliteKeyValueStore;
namespace Testing = Ostrelle::Tarvix::Testing;

namespace {

// Binary mode keeps every byte as it is, which the comparison with a moved file relies on. A file
// that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file. The string is written by its length, so nul bytes inside go out too,
// and the stream is closed on return, before a store opens the file.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A temporary folder per test, and the log captured so tests can see what the store reports.
class SqliteKeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp puts the unique name into this buffer, so it has to be a writable string, and
        // dir_ can take it only after the call.
        std::string tmpl = (fs::temp_directory_path() / "tarvix-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        previousLogger_ = spdlog::default_logger();
        // The sink writes into log_ by reference. It is installed before the test body runs, so
        // lines logged while a store opens are caught as well.
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log_);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("store-test", sink));
    }
    void TearDown() override {
        // The old logger comes back first, as the test's sink refers to log_, which goes away with
        // the fixture. The error code keeps a failed removal from throwing.
        spdlog::set_default_logger(previousLogger_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string DbPath() const { return (dir_ / SqliteKeyValueStore::FILE_NAME).string(); }
    std::string Log() const { return log_.str(); }

    // Gives the files in dir itself, not in its subfolders, whose names start with the store's
    // name and ".corrupt-". The -wal and -shm companions are left out, so one moved store counts
    // as one file.
    std::vector<fs::path> MovedAsideFiles(const fs::path& dir) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(SqliteKeyValueStore::FILE_NAME + ".corrupt-", 0) == 0 &&
                name.find("-wal") == name.npos && name.find("-shm") == name.npos) {
                found.push_back(e.path());
            }
        }
        return found;
    }

    fs::path dir_;
    std::ostringstream log_;
    // Held for the length of the test so that TearDown can put it back.
    std::shared_ptr<spdlog::logger> previousLogger_;
};

using Value = std::variant<int, float, std::string>;

// Reads key with all three getters; only the one of the stored type may return something but the default.
void ExpectOnly(SqliteKeyValueStore& store, const std::string& key, const Value& expected) {
    SCOPED_TRACE("key " + key);
    // None of these defaults is a value the tables store, so a default coming back proves that the
    // getter found nothing of its type. For the key "float" holding 0.1f, GetInt must give -424242
    // and GetString "default".
    const int defInt = -424242;
    const float defFloat = 4.5f;
    const std::string defString = "default";
    EXPECT_EQ(store.GetInt(key, defInt),
              std::holds_alternative<int>(expected) ? std::get<int>(expected) : defInt);
    EXPECT_EQ(store.GetFloat(key, defFloat),
              std::holds_alternative<float>(expected) ? std::get<float>(expected) : defFloat);
    EXPECT_EQ(store.GetString(key, defString),
              std::holds_alternative<std::string>(expected) ? std::get<std::string>(expected) : defString);
    // HasKey does not depend on the type: it must be true even though two of the three getters
    // gave their default.
    EXPECT_TRUE(store.HasKey(key));
}

// A variant holds one alternative at a time and get_if gives null for the others, so one setter
// runs per call.
void Set(SqliteKeyValueStore& store, const std::string& key, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) store.SetInt(key, *i);
    if (auto* f = std::get_if<float>(&v)) store.SetFloat(key, *f);
    if (auto* s = std::get_if<std::string>(&v)) store.SetString(key, *s);
}

TEST_F(SqliteKeyValueStoreTest, TypedValuesRoundTripAndSurviveReopening) {
    // Values at the edges of their types: the lowest int, a float below the smallest normal one, a
    // text with a nul inside (hence its explicit length). 2.0f must not become readable as an int,
    // nor the text "42" as a number.
    const std::pair<std::string, Value> cases[] = {
        {"int", 123456789},
        {"negative int", -2147483647 - 1},
        {"zero int", 0},
        {"float", 0.1f},
        {"tiny float", 1e-38f},
        {"whole float", 2.0f},
        {"string", std::string("<GameData turn=\"3\"/>")},
        {"empty string", std::string()},
        {"string with nul", std::string("a\0b", 3)},
        {"unicode string", std::string("Größe \xe2\x9c\x93")},
        {"digits string", std::string("42")},
    };
    {
        SqliteKeyValueStore store(DbPath());
        ASSERT_TRUE(store.IsOpen());
        // Overwriting with another type leaves only the new type readable.
        store.SetString("int", "was a string");
        // All are written before any is read, so a write that disturbed another key would show.
        // "int" held a text until here, and GetString on it must now give its default.
        for (const auto& [key, v] : cases) Set(store, key, v);
        for (const auto& [key, v] : cases) ExpectOnly(store, key, v);
        EXPECT_EQ(store.GetInt("absent", 7), 7);
        EXPECT_EQ(store.GetFloat("absent", 1.5f), 1.5f);
        EXPECT_EQ(store.GetString("absent", "none"), "none");
        EXPECT_FALSE(store.HasKey("absent"));
    }
    // The first store is closed by now, so these values can come only from the file.
    SqliteKeyValueStore reopened(DbPath());
    for (const auto& [key, v] : cases) ExpectOnly(reopened, key, v);
    EXPECT_FALSE(reopened.HasKey("absent"));
    EXPECT_TRUE(reopened.MovedAsidePath().empty());
    EXPECT_EQ(Log().find("[error]"), std::string::npos) << Log();
}

// Keys that would change a statement if pasted into it, or be cut short if passed as C strings,
// must each find their own value, before and after reopening.
TEST_F(SqliteKeyValueStoreTest, KeysWithQuotesAndSqlMetacharactersAreJustKeys) {
    const std::vector<std::string> keys = {
        "'",  "\"",     "''", "'; DROP TABLE kv; --",     "Robert'); DELETE FROM kv; --", "%", "a_c",
        "?1", ":value", "",   std::string("nul\0key", 7), std::string(5000, 'k'),
    };
    {
        SqliteKeyValueStore store(DbPath());
        // Each key gets its index plus 100, so a mix-up between two keys shows as a wrong number
        // and -1 can only mean absent.
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
        for (std::size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100);
        // Neither LIKE wildcards nor a cut at the nul byte widen a lookup.
        EXPECT_FALSE(store.HasKey("abc"));
        // "nul\0key" is stored with its full 7 bytes. A lookup that stopped at the nul byte would
        // take it for this key.
        EXPECT_FALSE(store.HasKey("nul"));
        EXPECT_FALSE(store.HasKey("%%"));
    }
    SqliteKeyValueStore reopened(DbPath());
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(reopened.GetInt(keys[i], -1), static_cast<int>(i) + 100);
}

TEST_F(SqliteKeyValueStoreTest, DeleteKeyRemovesOnlyThatKeyForGood) {
    {
        SqliteKeyValueStore store(DbPath());
        store.SetInt("Sound", 0);
        store.SetString(Ostrelle::Tarvix::GameDataManager::kDataName, "<GameData/>");
        store.DeleteKey(Ostrelle::Tarvix::GameDataManager::kDataName);
        // Deleting a key that is absent must pass quietly and leave the others alone.
        store.DeleteKey("never stored");
        EXPECT_FALSE(store.HasKey(Ostrelle::Tarvix::GameDataManager::kDataName));
        EXPECT_EQ(store.GetString(Ostrelle::Tarvix::GameDataManager::kDataName, "absent"), "absent");
        EXPECT_TRUE(store.HasKey("Sound"));
        store.Flush();
    }
    SqliteKeyValueStore reopened(DbPath());
    EXPECT_FALSE(reopened.HasKey(Ostrelle::Tarvix::GameDataManager::kDataName));
    // The default 1 differs from the stored 0, so a 0 here proves that the row is still in the
    // file.
    EXPECT_EQ(reopened.GetInt("Sound", 1), 0);
}

// A number is reported only after SetInt has returned, so each reported number stands for a write
// that must be in the file after the kill.
TEST_F(SqliteKeyValueStoreTest, KilledWriterLosesNoCompletedWrite) {
    constexpr int WRITES = 1000000;  // far more than it gets through before the kill
    constexpr int KILL_AFTER = 300;
    // Gives each key a value of its own that is never the -1 used for absent: 0 gives 1, 1 gives
    // 8, 2 gives 15.
    auto valueOf = [](int i) { return i * 7 + 1; };
    const auto run = Testing::RunAndKill(
        [&](int fd) {
            SqliteKeyValueStore store(DbPath());
            for (int i = 0; i < WRITES; ++i) {
                store.SetInt("k" + std::to_string(i), valueOf(i));
                // When the report cannot be written the writer leaves at once through _exit,
                // without running destructors, so the store is not closed in an orderly way.
                if (!Testing::WriteLine(fd, std::to_string(i))) _exit(3);
            }
        },
        KILL_AFTER);
    int lastReported = -1;
    for (const std::string& line : run.lines) {
        const int i = std::atoi(line.c_str());
        // The numbers must follow each other without a gap, so lastReported alone tells which keys
        // to look for below.
        ASSERT_EQ(i, lastReported + 1);
        lastReported = i;
    }
    ASSERT_TRUE(run.killed) << "the writer was not killed mid-way";
    // Had the writer reached its last number, the kill would have proved nothing about a store in
    // the middle of its writes.
    ASSERT_LT(lastReported, WRITES - 1);

    SqliteKeyValueStore store(DbPath());
    ASSERT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.MovedAsidePath().empty()) << Log();
    int missing = 0;
    // Adds 1 for each key whose value is absent or wrong. Keys after lastReported are not looked
    // at: the next write may have finished without being reported.
    for (int i = 0; i <= lastReported; ++i)
        missing += store.GetInt("k" + std::to_string(i), -1) != valueOf(i);
    EXPECT_EQ(missing, 0) << "of " << lastReported + 1 << " reported writes";
}

// Values written in one unit agree after a kill at any moment: both are from the same unit, and it is the
// last one reported or the one after it.
TEST_F(SqliteKeyValueStoreTest, KilledWriterKeepsEachUnitWholeOrNotAtAll) {
    constexpr int KILL_AFTER = 300;
    const auto run = Testing::RunAndKill(
        [&](int fd) {
            SqliteKeyValueStore store(DbPath());
            // The loop has no end of its own: only the kill or a failed report stops it.
            for (int i = 1;; ++i) {
                store.Atomically([&] {
                    store.SetInt("COINS", i);
                    // The inner unit has to join the outer one. If it committed by itself, a kill
                    // right after it could leave "save" one turn ahead of BEST_SCORE.
                    store.Atomically([&] { store.SetString("save", "turn " + std::to_string(i)); });
                    store.SetInt("BEST_SCORE", i);
                });
                if (!Testing::WriteLine(fd, std::to_string(i))) _exit(3);
            }
        },
        KILL_AFTER);
    ASSERT_TRUE(run.killed);
    ASSERT_FALSE(run.lines.empty());
    // The last line is enough, since the numbers only rise. back() needs the check above that
    // there is a line.
    const int lastReported = std::atoi(run.lines.back().c_str());

    SqliteKeyValueStore store(DbPath());
    ASSERT_TRUE(store.IsOpen());
    const int coins = store.GetInt("COINS", -1);
    EXPECT_GE(coins, lastReported);
    // The kill can fall between the commit and its report. With 300 reported last, COINS may be
    // 300 or 301, and the text must then be "turn 300" or "turn 301" to match.
    EXPECT_LE(coins, lastReported + 1);
    EXPECT_EQ(store.GetString("save"), "turn " + std::to_string(coins));
    EXPECT_EQ(store.GetInt("BEST_SCORE", -1), coins);
}

// The exception has to come out of Atomically to the caller, and the value from before the unit
// must be back: 4, not the 9 seen inside.
TEST_F(SqliteKeyValueStoreTest, AUnitLeftByAnExceptionWritesNothing) {
    SqliteKeyValueStore store(DbPath());
    store.SetInt("COINS", 4);
    EXPECT_THROW(store.Atomically([&] {
        store.SetInt("COINS", 9);
        EXPECT_EQ(store.GetInt("COINS"), 9) << "reads inside see the unit's writes";
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.GetInt("COINS"), 4);
    store.SetInt("COINS", 5);  // the store is usable after it
}

// A store file with many rows, closed cleanly, as the bytes a truncation would cut.
std::string StoreBytes(const fs::path& dir) {
    {
        // The block closes the store before the file is read, as SQLite may keep the latest rows
        // in the -wal file until the last connection closes. 400 texts of 300 characters make at
        // least 120,000 bytes, so a cut at half the size falls well inside the data.
        SqliteKeyValueStore store((dir / "source.db").string());
        for (int i = 0; i < 400; ++i)
            store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    }
    return ReadBytes(dir / "source.db");
}

// Uses SQLite directly, so the file has only what sql puts in it. A foreign.db already in dir
// would be opened and added to, so the caller has to empty the folder between calls.
std::string ForeignDatabaseBytes(const fs::path& dir, const char* sql) {
    const fs::path p = dir / "foreign.db";
    sqlite3* db = nullptr;
    sqlite3_open(p.string().c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(p);
}

// Whatever is wrong with the file, the store must move it away unchanged, log the old path, the
// new path and the reason, and start empty under the usual name.
TEST_F(SqliteKeyValueStoreTest, BadFileIsMovedAsideWithItsBytesAndReportedByName) {
    const fs::path scratch = dir_ / "scratch";
    fs::create_directories(scratch);
    struct Case {
        const char* name;
        // A function, so that a file is built only when its case runs, in a scratch folder emptied
        // after the case before.
        std::function<std::string()> bytes;
        const char* reason;  // a piece of the logged reason
    };
    const Case cases[] = {
        {"garbage",
         [] {
             // The fixed seed gives the same garbage on each run, so a failure can be repeated.
             std::mt19937 rng(7);
             std::string s(8192, '\0');
             for (char& c : s) c = static_cast<char>(rng());
             return s;
         },
         "not a database"},
        {"text file", [] { return std::string("COINS=12\nBEST_SCORE=40\n"); }, "not a database"},
        {"truncated header", [&] { return StoreBytes(scratch).substr(0, 60); }, "malformed"},
        {"truncated body",
         [&] {
             const std::string s = StoreBytes(scratch);
             return s.substr(0, s.size() / 2);
         },
         "malformed"},
        {"foreign tables",
         [&] { return ForeignDatabaseBytes(scratch, "CREATE TABLE players (name TEXT, score INT);"); },
         "another program (tables: players)"},
        {"foreign application id",
         [&] { return ForeignDatabaseBytes(scratch, "PRAGMA application_id = 77; CREATE TABLE kv (k, v);"); },
         "application id 77"},
        {"our id with another table",
         [&] {
             // Here the application id is accepted, so it is the table's columns that have to give
             // the file away.
             return ForeignDatabaseBytes(scratch,
                                         "PRAGMA application_id = 1414682200; CREATE TABLE kv (k, v);");
         },
         "schema is not ours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so that a reason logged for an earlier one cannot satisfy the
        // checks below.
        log_.str("");
        const fs::path dir = dir_ / c.name;
        fs::create_directories(dir);
        const std::string original = c.bytes();
        // The bytes are in memory by now. Without this, the next foreign case would open the last
        // one's foreign.db and keep its tables and application id.
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        const fs::path db = dir / SqliteKeyValueStore::FILE_NAME;
        WriteBytes(db, original);
        {
            auto store = SqliteKeyValueStore::OpenInDir(dir.string());
            ASSERT_NE(store, nullptr) << Log();
            const auto aside = MovedAsideFiles(dir);
            ASSERT_EQ(aside.size(), 1u) << Log();
            EXPECT_EQ(store->MovedAsidePath(), aside[0].string());
            EXPECT_EQ(ReadBytes(aside[0]), original);
            const std::string log = Log();
            EXPECT_NE(log.find("[error]"), std::string::npos) << log;
            EXPECT_NE(log.find(db.string()), std::string::npos) << log;
            EXPECT_NE(log.find(aside[0].string()), std::string::npos) << log;
            EXPECT_NE(log.find(c.reason), std::string::npos) << log;

            // The new store takes nothing over from the bad file, not even from the text that says
            // COINS=12.
            EXPECT_EQ(store->GetInt("COINS", 0), 0);
            store->SetInt("COINS", 5);
        }
        log_.str("");
        // Opening again must find the new store good: the 5 is there, no second file is moved
        // aside and no error is logged.
        SqliteKeyValueStore fresh(db.string());
        EXPECT_EQ(fresh.GetInt("COINS", 0), 5);
        EXPECT_TRUE(fresh.MovedAsidePath().empty());
        EXPECT_EQ(MovedAsideFiles(dir).size(), 1u);
        EXPECT_EQ(Log().find("[error]"), std::string::npos) << Log();
    }
}

// A file of zero bytes is a valid empty database to SQLite, so nothing is there to save and
// nothing may be moved aside.
TEST_F(SqliteKeyValueStoreTest, EmptyFileIsTakenAsANewStore) {
    WriteBytes(DbPath(), "");
    SqliteKeyValueStore store(DbPath());
    store.SetInt("COINS", 3);
    EXPECT_EQ(store.GetInt("COINS"), 3);
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_TRUE(MovedAsideFiles(dir_).empty());
}

// The limit on file size holds for a whole process, so the writing is done in a forked child,
// which sends its findings through a pipe. The parent then opens the file without the limit.
TEST_F(SqliteKeyValueStoreTest, OnAFullDiskWritesAreReadBackFromMemoryAndTheFileKeepsItsLastState) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A disk that is full: no file may grow beyond what it holds now.
        close(fds[0]);
        // Opened after the fork, as a SQLite connection must not be carried from one process into
        // another.
        SqliteKeyValueStore store(DbPath());
        store.SetString("kept", "old");
        // By default this signal ends the process when a file would pass the limit. Ignored, it
        // lets the write fail with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        std::error_code ec;
        // The limit applies to each file separately, so it is set to the larger of the database
        // and its write-ahead log, whichever the next write would extend.
        const auto size = std::max(fs::file_size(DbPath(), ec), fs::file_size(DbPath() + "-wal", ec));
        const rlimit limit{size, size};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        store.SetString("kept", std::string(1 << 20, 'n'));
        store.SetString("big", std::string(1 << 20, 'b'));
        const std::string kept = store.GetString("kept", "default");
        // Packs the findings into one line, then the log: three letters and the length of "kept",
        // the first letter of "big", then HasKey and SavingFails as digits. All as expected gives
        // "nnn1048576|b|11|".
        const std::string report = kept.substr(0, 3) + std::to_string(kept.size()) + "|" +
                                   store.GetString("big", "default").substr(0, 1) + "|" +
                                   std::to_string(store.HasKey("big")) + std::to_string(store.SavingFails()) +
                                   "|" + log_.str();
        if (write(fds[1], report.data(), report.size()) < 0) _exit(4);
        // Leaves without going back into the test framework, whose TearDown would delete the
        // folder the parent still has to read.
        _exit(0);
    }
    // The parent has to close its own writing end, or the read loop would never see the end of the
    // pipe.
    close(fds[1]);
    std::string report;
    char buf[4096];
    // Read to the end before waiting: a child blocked on a full pipe would never exit, and waitpid
    // would hang.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << ": " << report;

    EXPECT_EQ(report.rfind("nnn1048576|b|11|", 0), 0u) << report;
    // One line for the run, naming the file, however many writes fail.
    const std::size_t said = report.find(DbPath() + ": cannot write");
    EXPECT_NE(said, std::string::npos) << report;
    // The search starts past the first match: the path and 20 more characters, more than the 14 of
    // ": cannot write". Anything found from there on would be a second message.
    EXPECT_EQ(report.find("cannot write", said + DbPath().size() + 20), std::string::npos) << report;

    SqliteKeyValueStore store(DbPath());
    EXPECT_TRUE(store.MovedAsidePath().empty()) << Log();
    // The long texts were readable in the child only from its memory, so they ended with it.
    EXPECT_EQ(store.GetString("kept", "default"), "old");
    EXPECT_FALSE(store.HasKey("big"));
}

// A full store (a page limit) stands for a full disk: the diamonds go down and up from memory exactly as on
// disk, a unit waits whole, and when writing works the next write takes everything in one transaction.
TEST_F(SqliteKeyValueStoreTest, FailedWritesAreKeptInOrderAndWrittenWhenWritingWorksAgain) {
    {
        SqliteKeyValueStore store(DbPath());
        store.SetInt("COINS", 500);
        store.SetString("SAVE", "turn 1");
        store.SetInt("TIP_SHOWN", 1);
    }
    // Three purchases and a reward on a full store; the saved game grows by pages each time.
    const auto play = [](SqliteKeyValueStore& store) {
        // From here on the file may not grow, so writes that need new pages fail and are kept in
        // memory.
        store.LimitGrowth(0);
        int coins = store.GetInt("COINS");
        // COINS goes from 500 to 488, 464 and 416 while SAVE grows to 12, 24 and 48 KB. Each price
        // is taken from the local coins, and the store has to agree after each unit.
        for (const int price : {12, 24, 48}) {
            store.Atomically([&] {
                store.SetInt("COINS", coins -= price);
                store.SetString("SAVE", std::string(std::size_t(price) * 1024, 's'));
            });
            EXPECT_EQ(store.GetInt("COINS"), coins);
            EXPECT_EQ(store.GetString("SAVE").size(), std::size_t(price) * 1024);
        }
        // Builds on a value that was never saved: 416 read from memory, plus 5, makes 421.
        store.SetInt("COINS", store.GetInt("COINS") + 5);
        // A deletion has to wait in memory like a write and hide the row still in the file. With
        // COINS and SAVE it makes the 3 values the log names at the end, however often each was
        // written.
        store.DeleteKey("TIP_SHOWN");
        EXPECT_EQ(store.GetInt("COINS"), 500 - 12 - 24 - 48 + 5);
        EXPECT_FALSE(store.HasKey("TIP_SHOWN"));
        EXPECT_TRUE(store.SavingFails());
    };
    {
        // Ended (or killed) while full: the file holds its last whole state.
        SqliteKeyValueStore store(DbPath());
        // The store closes with the limit still on, so what it kept in memory is lost and the next
        // block finds 500, "turn 1" and TIP_SHOWN.
        play(store);
    }
    {
        SqliteKeyValueStore store(DbPath());
        EXPECT_EQ(store.GetInt("COINS"), 500);
        EXPECT_EQ(store.GetString("SAVE"), "turn 1");
        EXPECT_TRUE(store.HasKey("TIP_SHOWN"));
        play(store);
        // Raising the limit is not enough by itself. The write of BEST_SCORE below carries the
        // waiting values along, after which SavingFails turns false.
        store.LimitGrowth(1 << 20);
        store.SetInt("BEST_SCORE", 30);
        EXPECT_FALSE(store.SavingFails());
    }
    SqliteKeyValueStore store(DbPath());
    EXPECT_EQ(store.GetInt("COINS"), 421);
    EXPECT_EQ(store.GetString("SAVE").size(), 48u * 1024);
    EXPECT_FALSE(store.HasKey("TIP_SHOWN"));
    EXPECT_EQ(store.GetInt("BEST_SCORE"), 30);
    // Each run that failed said so once, the first what it could not save at its end, the second that it
    // wrote again.
    const std::string log = Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
    EXPECT_NE(log.find("3 value(s) kept in memory could not be saved"), std::string::npos) << log;
}

TEST_F(SqliteKeyValueStoreTest, TheWriteAheadLogStaysSmall) {
    SqliteKeyValueStore store(DbPath());
    // 2000 units of about 12 KB write some 24 MB in all, far over the bound, so the log has to be
    // reused over and over to pass.
    const std::string save(12 * 1024, 's');
    std::uintmax_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
        store.Atomically([&] {
            store.SetInt("COINS", i);
            store.SetString("SAVE", save + std::to_string(i));
        });
        std::error_code ec;
        // Measured after each unit, to catch the peak and not just the final size. If the log is
        // absent, file_size gives the largest uintmax_t, so the test fails and does not pass for
        // want of a file.
        largest = std::max(largest, fs::file_size(DbPath() + "-wal", ec));
    }
    EXPECT_LT(largest, 1100u * 1024) << "a 16 KB store's log, a quarter of what SQLite lets it grow to";
}

// A locked file is not a bad file: the second store must stay closed and give defaults, and must
// not move the file away from under the first.
TEST_F(SqliteKeyValueStoreTest, StoreInUseIsLeftAloneByASecondOpener) {
    SqliteKeyValueStore first(DbPath());
    first.SetInt("COINS", 9);
    {
        SqliteKeyValueStore second(DbPath());
        EXPECT_FALSE(second.IsOpen());
        EXPECT_EQ(second.GetInt("COINS", -1), -1);
        second.SetInt("COINS", 1);  // logged, dropped
    }
    EXPECT_NE(Log().find(DbPath() + ": cannot open: database is locked"), std::string::npos) << Log();
    EXPECT_TRUE(MovedAsideFiles(dir_).empty());
    // The first store has to go on working after the second has come and gone.
    first.SetInt("BEST_SCORE", 30);
    EXPECT_EQ(first.GetInt("COINS"), 9);
    EXPECT_EQ(first.GetInt("BEST_SCORE"), 30);
}

TEST_F(SqliteKeyValueStoreTest, OpenInDirMakesTheFolderOrGivesNothing) {
    const fs::path nested = dir_ / "a" / "b";
    auto store = SqliteKeyValueStore::OpenInDir(nested.string());
    ASSERT_NE(store, nullptr);
    // Both missing folders are made, and the path names the file inside them.
    EXPECT_EQ(store->Path(), (nested / "tarvix.db").string());
    EXPECT_TRUE(fs::exists(nested / "tarvix.db"));

    // A folder inside a plain file cannot be made, not even by root.
    WriteBytes(dir_ / "plain", "x");
    EXPECT_EQ(SqliteKeyValueStore::OpenInDir((dir_ / "plain" / "sub").string()), nullptr);
    EXPECT_NE(Log().find((dir_ / "plain" / "sub").string()), std::string::npos) << Log();
}

// A file written by anything: values of the wrong storage class or range, or giant texts, read as absent
// (said once per key) and the key is the game's again once written; the read-only copy drops them the same
// way.
TEST_F(SqliteKeyValueStoreTest, DamagedValuesReadAsAbsentAreNamedOnceAndGoneOnceWritten) {
    struct Case {
        const char* key;
        const char* type;
        const char* value;  // an SQL expression
        const char* says;   // empty: a good value
    };
    // The last three rows are good values at the edge: the lowest int, an integer 2 read as 2.0f,
    // and a text of exactly 1048576 bytes. One byte more is damaged, and so is 1099511627776,
    // which is 2 to the power 40 and too wide for an int.
    const Case cases[] = {
        {"huge", "int", "1e300", "an int holds the number 1e+300"},
        {"words", "int", "'lots'", "an int holds a text of 4 bytes"},
        {"wide", "int", "1099511627776", "an int holds the integer 1099511627776"},
        {"nothing", "int", "NULL", "an int holds nothing"},
        {"bytes", "int", "x'0102'", "an int holds 2 bytes of binary"},
        {"floatHuge", "float", "-1e300", "a float holds the number -1e+300"},
        {"floatText", "float", "'0.5'", "a float holds a text"},
        {"saved", "string", "printf('%.*c', 1048577, 'x')",
         "a text holds 1048577 bytes, more than the 1048576"},
        {"binary", "string", "x'fffe3c2f3e'", "a text holds 5 bytes of binary"},
        {"lowest", "int", "-2147483648", ""},
        {"whole", "float", "2", ""},
        {"largest", "string", "printf('%.*c', 1048576, 'x')", ""},
    };
    // Rows as another program could write them. (A type name the schema does not allow fails the integrity
    // check: that file is moved aside whole, see above.)
    const auto plant = [&] {
        // No store may be open while this runs, as an open one keeps the file locked.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        // Turns off CHECK constraints for this connection, so that rows the table would refuse can
        // be put in.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA ignore_check_constraints = 1", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        for (const Case& c : cases) {
            // REPLACE matters on the second call, when the damaged keys hold the 3 written through
            // the store. The value goes in unquoted, as it is an expression for SQLite to
            // evaluate.
            const std::string sql = std::string("INSERT OR REPLACE INTO kv VALUES ('") + c.key + "', '" +
                                    c.type + "', " + c.value + ")";
            EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        }
        sqlite3_close(db);
    };
    const auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    { SqliteKeyValueStore made(DbPath()); }
    plant();
    {
        SqliteKeyValueStore store(DbPath());
        ASSERT_TRUE(store.IsOpen());
        EXPECT_TRUE(store.MovedAsidePath().empty()) << "a bad value is no bad file";
        for (const Case& c : cases) {
            SCOPED_TRACE(c.key);
            const bool good = *c.says == '\0';
            const std::string type = c.type;
            // The second round must give the same answers without logging again: the count below
            // still has to be 1 after HasKey and a getter have each run twice.
            for (int twice = 0; twice < 2; ++twice) {
                EXPECT_EQ(store.HasKey(c.key), good);
                if (type == "int") {
                    // "lowest" is the only good int in the table, so its value can be written out
                    // here.
                    EXPECT_EQ(store.GetInt(c.key, 7), good ? -2147483647 - 1 : 7);
                } else if (type == "float") {
                    EXPECT_EQ(store.GetFloat(c.key, 7), good ? 2.0f : 7);
                } else if (!good) {
                    EXPECT_EQ(store.GetString(c.key, "d"), "d");
                }
            }
            if (!good) {
                EXPECT_EQ(count(Log(), "\"" + std::string(c.key) + "\" is damaged (" + c.says), 1) << Log();
                // An int is written even where the row was a float or a text: a write replaces the
                // damaged row whatever its type was.
                store.SetInt(c.key, 3);
                EXPECT_EQ(store.GetInt(c.key), 3);
                EXPECT_TRUE(store.HasKey(c.key));
            }
        }
        EXPECT_EQ(store.GetString("largest").size(), SqliteKeyValueStore::MAX_TEXT_BYTES);
        // 12 cases less the 3 good ones leave 9 lines, so the good values and the writes logged
        // nothing.
        EXPECT_EQ(count(Log(), "\n"), 9) << "one line for each damaged value: " << Log();
    }

    // A read-only folder's copy of the same rows drops them alike, in one line for them all.
    plant();
    // Emptied so that the single line expected below can come only from ReadCopy.
    log_.str("");
    const auto copy = SqliteKeyValueStore::ReadCopy(DbPath());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInt("lowest"), -2147483647 - 1);
    EXPECT_EQ(copy->GetFloat("whole"), 2.0f);
    for (const Case& c : cases) {
        if (*c.says) {
            EXPECT_FALSE(copy->HasKey(c.key)) << c.key;
        }
    }
    EXPECT_EQ(count(Log(), "\n"), 1) << Log();
    EXPECT_NE(Log().find("9 damaged value(s) read as absent"), std::string::npos) << Log();
}

TEST_F(SqliteKeyValueStoreTest, AKeyWithANulByteIsAnotherKeyInTheStoreAndInItsReadOnlyCopy) {
    {
        SqliteKeyValueStore store(DbPath());
        store.SetInt("COINS", 5);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    // SQLite joins this into a 7-byte key that starts like "COINS". Code that read keys as C
    // strings would see COINS twice and could give 999 for 5.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO kv VALUES ('COINS' || char(0) || 'x', 'int', 999)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const auto copy = SqliteKeyValueStore::ReadCopy(DbPath());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInt("COINS"), 5);
    // The length is given, since a plain literal would stop at the nul byte and ask for "COINS".
    EXPECT_EQ(copy->GetInt(std::string("COINS\0x", 7)), 999);
    SqliteKeyValueStore store(DbPath());
    EXPECT_EQ(store.GetInt("COINS"), 5);
}

TEST_F(SqliteKeyValueStoreTest, DefaultDataDirIsTheUsersTarvixFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may make the pointer from getenv invalid.
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    const std::string dataDir = SqliteKeyValueStore::DefaultDataDir();
    // Put back before the checks, so that a failure cannot leave the changed value behind. The
    // pointer is tested and not the copy, because a variable that is unset and one that is empty
    // both give an empty copy.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    // The path ends in a slash, and the call itself has to make the folder, since the temporary
    // one starts out empty.
    EXPECT_EQ(dataDir, (dir_ / "Ostrelle" / "Tarvix").string() + "/");
    EXPECT_TRUE(fs::is_directory(dataDir));
}

}  // namespace
