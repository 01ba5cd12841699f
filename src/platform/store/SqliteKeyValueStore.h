// The key-value store on an SQLite file: one row per key with its type, every write its own committed
// transaction in WAL mode, so a killed process keeps everything that returned. A write that fails (a full
// disk) is kept in memory, read back from there, and written with every later write until one succeeds:
// the file always holds a state the game had, and the game plays on with the values it would have saved.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "common/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Ostrelle::Platform {

class SqliteKeyValueStore : public Common::IKeyValueStore {
public:
    static inline const std::string FILE_NAME = "tarvix.db";
    // The longest text the store hands out, the saved game's own bound. A value that is longer, or is not
    // of the type its row names (a "coins" of 1e300 or of text), is damaged: it reads as absent, said once.
    static constexpr std::size_t MAX_TEXT_BYTES = 1 << 20;

    // The per-user data folder of the system (created if needed), ending in a separator;
    // the current folder if the system has none.
    static std::string DefaultDataDir();
    // Opens dir/FILE_NAME, creating the folder and the file as needed. nullptr (logged) when no database
    // can be opened there at all; Services::Set<Ostrelle::Common::IKeyValueStore>(nullptr) then keeps the
    // in-memory store.
    static std::unique_ptr<SqliteKeyValueStore> OpenInDir(const std::string& dir);

    // Whether dir exists but this process may not write there (the folder, or the store file in it).
    static bool IsReadOnlyDir(const std::string& dir);
    // Everything the store file at path holds, read without writing or locking anything, as an in-memory
    // store; nullptr (logged) when there is no such file or it cannot be read as one of our stores.
    static std::unique_ptr<Common::MemoryKeyValueStore> ReadCopy(const std::string& path);

    // Opens or creates the store file. A file that is not one of our stores is moved aside and replaced
    // by a fresh store; see IsOpen() for files that could not be opened at all.
    explicit SqliteKeyValueStore(std::string path);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }
    // Where a bad file found at open was moved; empty when there was none.
    const std::string& MovedAsidePath() const { return movedAside_; }

    int GetInt(const std::string& key, int defaultValue = 0) override;
    float GetFloat(const std::string& key, float defaultValue = 0) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    // Nothing to do: every write is committed (and durable) before its call returns.
    void Flush() override;
    // One transaction around writes; it is committed when the outermost call returns.
    void Atomically(const std::function<void()>& writes) override;
    // Some writes are only in memory: the last ones failed and no later one got them onto disk.
    bool SavingFails() override { return !pending_.empty(); }

    // From now the file may grow by at most this many pages, as if the disk were full there (for tests).
    void LimitGrowth(int pages);

private:
    using Value = std::variant<int, float, std::string>;
    enum class OpenResult { Ok, NotOurs, Failed };

    OpenResult OpenOnce(std::string& problem);
    OpenResult Validate(bool& fresh, std::string& problem);
    bool MoveAside(const std::string& problem);
    void Close();

    using Change = std::optional<Value>;  // none: the key is deleted

    std::optional<Value> Read(const std::string& key);
    void Forget(const std::string& key) { damaged_.erase(key); }
    void Put(const std::string& key, Change change);
    bool Step(const std::string& key, const Change& change);
    bool Exec(const char* sql);
    void FailUnit();
    bool WritePending();
    void Failing();
    void LogError(const char* what, const std::string& key);

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    int unitDepth_ = 0;
    std::set<std::string> damaged_;  // keys whose value was found damaged, not read again until written
    // Writes that did not reach the file, newest per key, in memory until one transaction takes them all.
    std::map<std::string, Change, std::less<>> pending_;
    // The writes of the open unit, in order, so a unit whose commit fails is kept whole. Its entries are
    // reused from unit to unit, so a steady game allocates nothing here.
    std::vector<std::pair<std::string, Change>> unitLog_;
    std::size_t unitWrites_ = 0;
    bool unitFailed_ = false;  // the open unit goes to pending_ rather than to the file
    bool saidFailing_ = false, saidRecovered_ = false;
};

}  // namespace Ostrelle::Platform
