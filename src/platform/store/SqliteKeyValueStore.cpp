#include "platform/store/SqliteKeyValueStore.h"

#include <SDL.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "common/Log.h"
#include "common/TomlText.h"
#include "platform/web/BrowserStorage.h"

namespace fs = std::filesystem;

namespace Ostrelle::Platform {

namespace {

// "TRVX": marks the file as ours, so a database of another program is never taken over.
constexpr int APPLICATION_ID = 0x54525658;
constexpr int SCHEMA_VERSION = 1;
constexpr int BUSY_TIMEOUT_MS = 1000;
#ifdef __EMSCRIPTEN__
// The browser copies whole changed files to IndexedDB after each commit: a rollback journal exists only
// inside a transaction, which never spans two of the browser's turns, so each copy is the database file
// alone, consistent and small. A write-ahead log would be copied too and needs shared memory that the
// browser's file system does not have.
constexpr const char* JOURNAL_MODE = "delete";
#else
constexpr const char* JOURNAL_MODE = "wal";
#endif

// One transaction, so the table and the application id appear together; if it is cut short, the
// file still has id 0 and no tables and counts as fresh at the next open. The value column has no
// declared type on purpose: SQLite then stores what was bound without converting it, and Decode
// relies on that.
const char* const CREATE_SCHEMA =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS kv ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    "  value"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1414682200;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
// The schema text has to spell the id in decimal, so this ties the two spellings together.
static_assert(APPLICATION_ID == 1414682200);

// A checkpoint every 256 pages (1 MiB at the default page size), and a log cut back to 64 KiB after one.
const char* const WAL_LIMITS = "PRAGMA wal_autocheckpoint = 256; PRAGMA journal_size_limit = 65536;";

// Indexed by Value::index(), so the order must follow the variant: a float has index 1 and gives
// "float". The names must also match the CHECK in the schema and the comparisons in Decode.
const char* const TYPE_NAMES[] = {"int", "float", "string"};

// Resets a statement and drops its bindings when a call is done with it, whatever the path out.
struct StatementUse {
    // Borrowed: the statement lives on until Close finalizes it.
    sqlite3_stmt* stmt;
    ~StatementUse() {
        // The bindings point into the caller's strings (SQLITE_STATIC), so they must be gone
        // before the call returns.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff is 11, SQLITE_CORRUPT.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The connection's message describes its latest call, so this must run before the connection is
// closed or used again.
std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if ((rc & 0xff) == SQLITE_BUSY) text += " (another process holds it; is the game running twice?)";
    return text;
}

// Resolution is one second; MoveAside handles two equal stamps.
std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// Runs a one-column query of fixed text and collects its rows as text.
int QueryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rows.emplace_back(text ? text : "");
    }
    // rc already holds the outcome of the last step, so an error halfway is still reported; the
    // rows read before it stay in the vector.
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

using Value = std::variant<int, float, std::string>;
// A type of its own, so that a reason cannot be mistaken for a string value in the variant.
struct Damage {
    std::string why;
};

// The value column of a row as its type column names it, or what is wrong with it. The file may have been
// written by anything, so the storage class and range are checked rather than converted.
std::variant<Value, Damage> Decode(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, typeColumn));
    const std::string type = typeText ? typeText : "";
    // Asked before the value is fetched, because SQLite leaves the type undefined once an accessor
    // has converted the column.
    const int storage = sqlite3_column_type(stmt, valueColumn);
    // For text and binary only the size is told, so the content of a damaged value does not end up
    // in the log.
    const auto stored = [&]() -> std::string {
        switch (storage) {
            case SQLITE_INTEGER:
                return fmt::format("the integer {}", sqlite3_column_int64(stmt, valueColumn));
            case SQLITE_FLOAT:
                return fmt::format("the number {}", sqlite3_column_double(stmt, valueColumn));
            case SQLITE_TEXT:
                return fmt::format("a text of {} bytes", sqlite3_column_bytes(stmt, valueColumn));
            case SQLITE_BLOB:
                return fmt::format("{} bytes of binary", sqlite3_column_bytes(stmt, valueColumn));
            default:
                return "nothing";
        }
    };
    if (type == "int") {
        if (storage == SQLITE_INTEGER) {
            // Fetched at 64 bits so that the range can be checked: 2147483648 is damage here,
            // where a 32-bit read would wrap it to a negative number.
            const sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                return Value{int(v)};
        }
        return Damage{"an int holds " + stored()};
    }
    if (type == "float") {
        // A whole number stored as an integer is accepted too. 1e300 is finite as a double but
        // beyond the float range, so it is damage. SQLite stores a NaN as NULL, which also ends up
        // as damage.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) {
            const double v = sqlite3_column_double(stmt, valueColumn);
            if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return Value{float(v)};
        }
        return Damage{"a float holds " + stored()};
    }
    if (type == "string") {
        if (storage == SQLITE_TEXT) {
            // The size is checked before the text is copied: 1048576 bytes pass, one more does
            // not.
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, valueColumn));
            if (size <= SqliteKeyValueStore::MAX_TEXT_BYTES)
                return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueColumn)),
                                   size);
            return Damage{fmt::format("a text holds {} bytes, more than the {} read", size,
                                      SqliteKeyValueStore::MAX_TEXT_BYTES)};
        }
        return Damage{"a text holds " + stored()};
    }
    return Damage{fmt::format("a value of no known type ({} bytes of type name)", type.size())};
}

}  // namespace

std::string SqliteKeyValueStore::DefaultDataDir() {
    char* pref = SDL_GetPrefPath("Ostrelle", "Tarvix");
    if (!pref) {
        Common::Log::Warn("no per-user data folder ({}); keeping data in the current folder", SDL_GetError());
        return "./";
    }
    // SDL allocated the string, so it is copied and then given back with SDL_free.
    std::string dir = pref;
    SDL_free(pref);
    return dir;
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::OpenInDir(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Common::Log::Error("key-value store: cannot create folder {}: {}", dir, ec.message());
        return nullptr;
    }
    auto store = std::make_unique<SqliteKeyValueStore>((fs::path(dir) / FILE_NAME).string());
    // The constructor has already logged the reason.
    if (!store->IsOpen()) return nullptr;
    return store;
}

bool SqliteKeyValueStore::IsReadOnlyDir(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return false;
    // Creating a file in a folder takes both write and search permission, and SQLite puts its
    // journal files beside the database, so a writable file alone is not enough.
    if (access(dir.c_str(), W_OK | X_OK) != 0) return true;
    const std::string file = (fs::path(dir) / FILE_NAME).string();
    return fs::exists(file, ec) && access(file.c_str(), W_OK) != 0;
}

std::unique_ptr<Common::MemoryKeyValueStore> SqliteKeyValueStore::ReadCopy(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return nullptr;
    // immutable: no lock, no journal, no side file; the folder may not even allow creating one.
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    uri += "?immutable=1";
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &stmt, nullptr);
    auto copy = std::make_unique<Common::MemoryKeyValueStore>();
    int damaged = 0;
    std::string firstDamaged;
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) continue;
        // The whole key, as the store's own lookups compare it: "COINS" and a NUL byte and more is another
        // key.
        const std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        auto value = Decode(stmt, 1, 2);
        if (const Damage* damage = std::get_if<Damage>(&value)) {
            if (damaged++ == 0)
                firstDamaged = fmt::format("\"{}\": {}", Common::TomlText::OneLine(key), damage->why);
        } else if (const int* i = std::get_if<int>(&std::get<Value>(value))) {
            copy->SetInt(key, *i);
        } else if (const float* f = std::get_if<float>(&std::get<Value>(value))) {
            copy->SetFloat(key, *f);
        } else {
            copy->SetString(key, std::get<std::string>(std::get<Value>(value)));
        }
    }
    if (damaged > 0)
        Common::Log::Warn("key-value store {}: {} damaged value(s) read as absent, the first {}", path,
                          damaged, firstDamaged);
    const bool done = rc == SQLITE_DONE;
    if (!done) Common::Log::Error("key-value store {}: cannot read it: {}", path, Describe(db, rc));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!done) return nullptr;
    copy->writes = 0;
    return copy;
}

// Only NotOurs moves the file. Failed covers a file that is locked or from a newer schema, which
// must stay where it is. If the move fails, result and problem keep the first finding; if the
// second attempt fails as well, the file is not moved again. The object is then still usable, but
// IsOpen() is false.
SqliteKeyValueStore::SqliteKeyValueStore(std::string path) : path_(std::move(path)) {
    std::string problem;
    OpenResult result = OpenOnce(problem);
    if (result == OpenResult::NotOurs && MoveAside(problem)) result = OpenOnce(problem);
    if (result == OpenResult::NotOurs) {
        Common::Log::Error("key-value store {}: {}; nothing will be saved this session", path_, problem);
    } else if (result == OpenResult::Failed) {
        Common::Log::Error("key-value store {}: cannot open: {}; nothing will be saved this session", path_,
                           problem);
    }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    // A last chance for what a full disk kept in memory.
    if (db_ && !pending_.empty() && !WritePending())
        Common::Log::Error("key-value store {}: {} value(s) kept in memory could not be saved", path_,
                           pending_.size());
    Close();
}

// Works from a half-open state, as when OpenOnce fails after preparing one statement, and may be
// called twice, since the pointers are nulled. The statements go first because sqlite3_close
// refuses to close a connection that still has some.
void SqliteKeyValueStore::Close() {
    for (sqlite3_stmt** stmt : {&get_, &set_, &delete_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    // Closing the last connection checkpoints and removes the WAL file.
    sqlite3_close(db_);
    db_ = nullptr;
}

SqliteKeyValueStore::OpenResult SqliteKeyValueStore::OpenOnce(std::string& problem) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        problem = Describe(db_, code);
        Close();
        return IsDamage(code) ? OpenResult::NotOurs : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
    // One game owns its store: holding the lock keeps the page cache between writes and needs no shared
    // memory file, which makes writes and reads several times cheaper (see bench/StoreBench.cpp).
    // A second process waits BUSY_TIMEOUT_MS and then gets no store.
    if ((rc = sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }

    bool fresh = false;
    const OpenResult valid = Validate(fresh, problem);
    if (valid != OpenResult::Ok) {
        Close();
        return valid;
    }

    std::vector<std::string> mode;
    const std::string journal = fmt::format("PRAGMA journal_mode = {}", JOURNAL_MODE);
    if ((rc = QueryColumn(db_, journal.c_str(), mode)) != SQLITE_OK) return fail(rc);
    if (mode.empty() || mode[0] != JOURNAL_MODE) {
        Common::Log::Warn("key-value store {}: journal mode is {}, not {}", path_,
                          mode.empty() ? "?" : mode[0], JOURNAL_MODE);
    }
#ifdef __EMSCRIPTEN__
    // Every commit, autocommitted or not, flushes the folder; the flush starts once this frame's code is
    // done, so it copies the committed file.
    sqlite3_commit_hook(
        db_,
        [](void*) {
            BrowserStorage::Flush();
            return 0;
        },
        nullptr);
#endif
    if ((rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }
    // The store is a few pages: without these the log grows to SQLite's 1000-page default (4 MB) before a
    // checkpoint and keeps that size, so a nearly full disk would be met thousands of commits early.
    if ((rc = sqlite3_exec(db_, WAL_LIMITS, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    if (fresh && (rc = sqlite3_exec(db_, CREATE_SCHEMA, nullptr, nullptr, nullptr)) != SQLITE_OK)
        return fail(rc);

    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT type, value FROM kv WHERE key = ?1"},
        {&set_,
         "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&delete_, "DELETE FROM kv WHERE key = ?1"},
    };
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    return OpenResult::Ok;
}

// Reads the whole file once now, so a damaged or foreign file shows at start and not on the first write.
SqliteKeyValueStore::OpenResult SqliteKeyValueStore::Validate(bool& fresh, std::string& problem) {
    // Unlike fail() in OpenOnce this does not close; the caller does.
    auto failed = [&](int rc) {
        problem = Describe(db_, rc);
        return IsDamage(rc) ? OpenResult::NotOurs : OpenResult::Failed;
    };
    std::vector<std::string> rows;
    // The argument 1 stops at the first problem. A file that is no database at all gives an error
    // code here, which failed() turns into NotOurs.
    int rc = QueryColumn(db_, "PRAGMA quick_check(1)", rows);
    if (rc != SQLITE_OK) return failed(rc);
    if (rows.empty() || rows[0] != "ok") {
        problem = "integrity check failed: " + (rows.empty() ? std::string("no result") : rows[0]);
        return OpenResult::NotOurs;
    }

    rows.clear();
    if ((rc = QueryColumn(db_, "PRAGMA application_id", rows)) != SQLITE_OK) return failed(rc);
    const std::string appId = rows.empty() ? "0" : rows[0];
    std::vector<std::string> tables;
    // An underscore is a wildcard in LIKE, so it is escaped to skip only SQLite's own "sqlite_"
    // names. Indexes, views and triggers are listed as well as tables.
    rc = QueryColumn(
        db_, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
        tables);
    if (rc != SQLITE_OK) return failed(rc);

    // 0 is the id of a database that never set one. With no tables it is new or empty and gets our
    // schema; with tables it belongs to someone else.
    if (appId == "0") {
        if (tables.empty()) {
            fresh = true;
            return OpenResult::Ok;
        }
        std::string names;
        for (const auto& t : tables) names += (names.empty() ? "" : ", ") + t;
        problem = "a database of another program (tables: " + names + ")";
        return OpenResult::NotOurs;
    }
    if (appId != std::to_string(APPLICATION_ID)) {
        problem = "a database of another program (application id " + appId + ")";
        return OpenResult::NotOurs;
    }

    // A missing table gives no rows, so the comparison below covers that case too. Names and their
    // order must match exactly: a new column in the schema needs a change here.
    std::vector<std::string> columns;
    if ((rc = QueryColumn(db_, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", columns)) !=
        SQLITE_OK) {
        return failed(rc);
    }
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        problem = "its schema is not ours (no table kv with columns key, type, value)";
        return OpenResult::NotOurs;
    }
    rows.clear();
    // With SCHEMA_VERSION 1, a file of version 2 is refused. The result is Failed and not NotOurs,
    // so the constructor does not move it aside.
    if ((rc = QueryColumn(db_, "PRAGMA user_version", rows)) != SQLITE_OK) return failed(rc);
    if (rows.empty() || std::stoi(rows[0]) > SCHEMA_VERSION) {
        // Written by a newer build: leave it alone rather than lose what it holds.
        problem = "written by a newer version (schema " + (rows.empty() ? std::string("?") : rows[0]) + ")";
        return OpenResult::Failed;
    }
    return OpenResult::Ok;
}

bool SqliteKeyValueStore::MoveAside(const std::string& problem) {
    std::string aside = path_ + ".corrupt-" + UtcStamp();
    std::error_code ec;
    // A rename would replace an existing file on POSIX systems, so an earlier set-aside file of
    // the same second makes this one end in "-1", then "-2".
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = path_ + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);

    // The main file goes first: if it cannot be moved, its side files are still in place and
    // nothing has changed.
    fs::rename(path_, aside, ec);
    if (ec) {
        Common::Log::Error("key-value store {}: {}; cannot move it aside to {} ({}), leaving it untouched",
                           path_, problem, aside, ec.message());
        return false;
    }
    // The side files belong to the bad file; a stale WAL would otherwise be replayed into the new store.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        // SQLite finds side files by the database's name plus a suffix, so they take the new name
        // and stay usable with the moved file. One that cannot be moved is removed.
        std::error_code sideEc;
        if (fs::exists(path_ + side, sideEc)) fs::rename(path_ + side, aside + side, sideEc);
        if (sideEc) fs::remove(path_ + side, sideEc);
    }
    movedAside_ = aside;
    Common::Log::Error("key-value store {}: {}; moved it to {} and started a fresh store", path_, problem,
                       aside);
    return true;
}

void SqliteKeyValueStore::LogError(const char* what, const std::string& key) {
    if (!db_) {
        Common::Log::Error("key-value store {}: cannot {} key \"{}\": the store is not open", path_, what,
                           key);
        return;
    }
    // The operating system's reason, such as a full disk; 0 means there was none and adds nothing.
    // Call LogError before anything else uses the connection, or the message is that of the later
    // call.
    const int sysErr = sqlite3_system_errno(db_);
    Common::Log::Error("key-value store {}: cannot {} key \"{}\": {}{}", path_, what, key,
                       sqlite3_errmsg(db_),
                       sysErr ? " (" + std::string(std::strerror(sysErr)) + ")" : std::string());
}

std::optional<SqliteKeyValueStore::Value> SqliteKeyValueStore::Read(const std::string& key) {
    if (const auto kept = pending_.find(key); kept != pending_.end()) return kept->second;
    if (!db_ || damaged_.count(key)) return std::nullopt;
    StatementUse use{get_};
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
        LogError("read", key);
        return std::nullopt;
    }
    auto value = Decode(get_, 0, 1);
    if (Value* v = std::get_if<Value>(&value)) return std::move(*v);
    // Once per key: the game reads some keys every turn. A giant text is not loaded again either.
    damaged_.insert(key);
    Common::Log::Warn("key-value store {}: \"{}\" is damaged ({}); it reads as absent until written", path_,
                      key, std::get<Damage>(value).why);
    return std::nullopt;
}

bool SqliteKeyValueStore::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteKeyValueStore::Step(const std::string& key, const Change& change) {
    sqlite3_stmt* stmt = change ? set_ : delete_;
    StatementUse use{stmt};
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (change) {
        const Value& value = *change;
        sqlite3_bind_text(stmt, 2, TYPE_NAMES[value.index()], -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(stmt, 3, *f);
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    return sqlite3_step(stmt) == SQLITE_DONE;
}

void SqliteKeyValueStore::Failing() {
    if (saidFailing_) return;
    saidFailing_ = true;
    const int sysErr = sqlite3_system_errno(db_);
    Common::Log::Error(
        "key-value store {}: cannot write: {}{}; the game plays on from memory and writes what it keeps "
        "there when the store takes writes again",
        path_, sqlite3_errmsg(db_), sysErr ? " (" + std::string(std::strerror(sysErr)) + ")" : std::string());
}

// Everything kept in memory, in one transaction: the file goes from one state the game had to another.
bool SqliteKeyValueStore::WritePending() {
    if (pending_.empty()) return true;
    if (!Exec("BEGIN IMMEDIATE")) return false;
    for (const auto& [key, change] : pending_) {
        if (!Step(key, change)) {
            Exec("ROLLBACK");
            return false;
        }
    }
    if (!Exec("COMMIT")) {
        Exec("ROLLBACK");
        return false;
    }
    if (!saidRecovered_) {
        saidRecovered_ = true;
        Common::Log::Info("key-value store {}: writes work again; the {} value(s) kept in memory are saved",
                          path_, pending_.size());
    }
    pending_.clear();
    return true;
}

// The open unit cannot reach the file: what it wrote so far and what it writes from now on waits in memory.
void SqliteKeyValueStore::FailUnit() {
    Failing();
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
    unitFailed_ = true;
    for (std::size_t i = 0; i < unitWrites_; ++i) pending_[unitLog_[i].first] = unitLog_[i].second;
}

void SqliteKeyValueStore::Put(const std::string& key, Change change) {
    Forget(key);
    if (!db_) {
        LogError(change ? "write" : "delete", key);
        return;
    }
    if (unitDepth_ > 0) {
        if (unitFailed_) {
            pending_[key] = std::move(change);
            return;
        }
        if (unitWrites_ == unitLog_.size()) unitLog_.emplace_back();
        auto& [loggedKey, loggedChange] = unitLog_[unitWrites_++];
        loggedKey.assign(key);
        if (change && loggedChange && loggedChange->index() == change->index() && change->index() == 2)
            std::get<std::string>(*loggedChange).assign(std::get<std::string>(*change));
        else
            loggedChange = change;
        if (!Step(key, change)) FailUnit();
        return;
    }
    if (!pending_.empty()) {
        pending_[key] = std::move(change);
        WritePending();
        return;
    }
    if (!Step(key, change)) {
        Failing();
        pending_[key] = std::move(change);
    }
}

// No conversion between types: a key holding the int 5 gives GetFloat its default, not 5.0.
template <class T>
static T Typed(const std::optional<std::variant<int, float, std::string>>& v, const T& def) {
    return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : def;
}

int SqliteKeyValueStore::GetInt(const std::string& key, int def) { return Typed(Read(key), def); }
float SqliteKeyValueStore::GetFloat(const std::string& key, float def) { return Typed(Read(key), def); }
std::string SqliteKeyValueStore::GetString(const std::string& key, const std::string& def) {
    return Typed(Read(key), def);
}

void SqliteKeyValueStore::SetInt(const std::string& key, int value) { Put(key, Value{value}); }
void SqliteKeyValueStore::SetFloat(const std::string& key, float value) { Put(key, Value{value}); }
void SqliteKeyValueStore::SetString(const std::string& key, const std::string& value) {
    Put(key, Value{value});
}

// A damaged value is no value: the game would read its default anyway.
bool SqliteKeyValueStore::HasKey(const std::string& key) { return Read(key).has_value(); }

void SqliteKeyValueStore::DeleteKey(const std::string& key) { Put(key, std::nullopt); }

void SqliteKeyValueStore::Atomically(const std::function<void()>& writes) {
    if (!db_ || unitDepth_ > 0) {
        ++unitDepth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{unitDepth_};
        writes();
        return;
    }
    unitWrites_ = 0;
    // Behind earlier failed writes, the unit waits with them and all go in one transaction at its end.
    unitFailed_ = !pending_.empty();
    if (!unitFailed_ && !Exec("BEGIN IMMEDIATE")) FailUnit();
    ++unitDepth_;
    try {
        writes();
    } catch (...) {
        --unitDepth_;
        if (!unitFailed_) Exec("ROLLBACK");
        throw;
    }
    --unitDepth_;
    if (unitFailed_) {
        WritePending();
    } else if (!Exec("COMMIT")) {
        FailUnit();
    }
    unitFailed_ = false;
}

void SqliteKeyValueStore::LimitGrowth(int pages) {
    std::vector<std::string> rows;
    if (QueryColumn(db_, "PRAGMA page_count", rows) != SQLITE_OK || rows.empty()) return;
    const long long most = std::stoll(rows[0]) + pages;
    rows.clear();
    QueryColumn(db_, fmt::format("PRAGMA max_page_count = {}", most).c_str(), rows);
}

void SqliteKeyValueStore::Flush() {
    // What a full disk kept in memory gets another chance at a moment the game chose to save.
    WritePending();
    // Every write is already committed to the write-ahead log, which is on disk: nothing is left to flush.
    // A checkpoint here would fsync the main file on the main loop (0.5 to 12 ms measured) after every
    // diamond; SQLite's own automatic checkpoints and the one at close keep the log short instead.
}

}  // namespace Ostrelle::Platform
