#include "platform/engine/SavedSettings.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PrivateFolder.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Stored in the "type" column; the numbers are part of the file format.
enum class ValueType : std::int64_t { Int = 0, Float = 1, String = 2 };

constexpr std::int64_t TypeColumn(ValueType type) {
    return static_cast<std::int64_t>(type);
}

using Value = std::variant<int, float, std::string>;

constexpr mode_t kFileMode = 0600;
constexpr int kBusyTimeoutMs = 2000;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed SQLite (or file system) operation with its result code.
class StoreFailure : public std::runtime_error {
  public:
    StoreFailure(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    [[nodiscard]] int Code() const { return code_; }

  private:
    int code_;
};

[[noreturn]] void Fail(sqlite3* db, int code, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw StoreFailure(code, message);
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        Fail(db, rc, std::string("cannot run \"") + sql + "\"");
    }
    return statement;
}

// Runs a statement to its end and makes it ready for the next use.
void Run(sqlite3* db, sqlite3_stmt* statement) {
    int rc = sqlite3_step(statement);
    while (rc == SQLITE_ROW) {
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(db);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        throw StoreFailure(rc, message);
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

void Check(sqlite3* db, int rc, std::string_view what) {
    if (rc != SQLITE_OK) {
        Fail(db, rc, what);
    }
}

void BindBytes(sqlite3* db, sqlite3_stmt* statement, int index, const std::string& bytes) {
    // data() is never null, so an empty string binds as an empty blob rather than NULL.
    Check(db,
          sqlite3_bind_blob64(statement, index, bytes.data(),
                              static_cast<sqlite3_uint64>(bytes.size()), SQLITE_STATIC),
          "bind");
}

std::string ColumnBytes(sqlite3_stmt* statement, int column) {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return data != nullptr && size > 0 ? std::string(data, static_cast<std::size_t>(size))
                                       : std::string();
}

// Creates the file with owner-only access, or narrows an existing file to it: the store holds
// session tokens among other things.
void CreateDatabaseFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        const int error = errno;
        throw StoreFailure(SQLITE_CANTOPEN,
                           std::string("cannot open the file: ") + std::strerror(error));
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 07777) != kFileMode) {
        (void)::fchmod(fd, kFileMode);
    }
    ::close(fd);
}

// SQLite gives its -wal and -shm files the mode of the database file; make sure of it.
void RestrictCompanions(const fs::path& file) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = file.string() + suffix;
        struct stat info {};
        if (::lstat(companion.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            (info.st_mode & 07777) != kFileMode) {
            (void)::chmod(companion.c_str(), kFileMode);
        }
    }
}

bool IsBusy(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Keys are looked up by hash: the game's keys share long prefixes ("user_data_map0_..."), which
// an ordered map compares again at every level.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

// What memory holds of a key: its value, or (until the next commit) the mark of its deletion.
struct Entry {
    Value value;
    bool present = true;
    bool pending = false;  // changed since the last commit, and listed in Impl::pending
};

using Values = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

}  // namespace

struct SavedSettings::Impl {
    mutable std::mutex mutex;
    Values values;
    // The entries changed since the last commit, each once: their value is written, or the key
    // deleted when it is no longer present. Applied after clearPending. The entries stay in
    // `values` (node addresses are stable) until the commit has written them.
    std::vector<Values::value_type*> pending;
    bool clearPending = false;
    std::string lastCommitError;

    Database db;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    Statement begin;
    Statement commit;
    Statement rollback;

    void Open(const fs::path& file);
    void Close();
    void Load();
    void Write();

    // The value under the key when it has type T, else the fallback.
    template <typename T>
    T Get(std::string_view key, T fallback) const {
        std::lock_guard lock(mutex);
        const auto found = values.find(key);
        const T* value = found != values.end() && found->second.present
                             ? std::get_if<T>(&found->second.value)
                             : nullptr;
        return value != nullptr ? *value : std::move(fallback);
    }
    template <typename V>
    void Set(std::string_view key, V&& value);
    void MarkPending(Values::value_type& entry) {
        if (!entry.second.pending) {
            entry.second.pending = true;
            pending.push_back(&entry);
        }
    }
    // After a successful commit: the entries are as stored, deleted keys are forgotten.
    void Settle() noexcept;
};

void SavedSettings::Impl::Open(const fs::path& file) {
    CreateDatabaseFile(file);

    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) {
        Fail(db.get(), rc, "cannot open the database");
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    {
        // Reading the journal mode is the first read of the file: a file that is not a
        // database fails here.
        const Statement journal = Prepare(db.get(), "PRAGMA journal_mode=WAL");
        const int step = sqlite3_step(journal.get());
        if (step != SQLITE_ROW) {
            Fail(db.get(), step, "cannot set the journal mode");
        }
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
        if (mode == nullptr || std::string_view(mode) != "wal") {
            Debug::LogWarning("SavedSettings: " + file.string() +
                              " cannot use write-ahead logging; it stays in journal mode " +
                              (mode != nullptr ? mode : "unknown"));
        } else {
            // With write-ahead logging, NORMAL syncs the log only at checkpoints instead of at
            // every commit: the store stays consistent whatever happens, and a process that
            // is killed loses nothing it committed (the log is in the file system already).
            // Only an operating-system crash or a power cut may undo the last commits. The
            // runtime commits almost every frame, so a sync per commit is what it cannot pay.
            Check(db.get(),
                  sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr),
                  "cannot set the synchronous mode");
        }
    }
    {
        // One "ok" row for a sound file, else a list of problems; the first few say enough.
        const Statement check = Prepare(db.get(), "PRAGMA quick_check(3)");
        std::string problems;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
            const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            std::string line = row != nullptr ? row : "unknown problem";
            if (line == "ok") {
                continue;
            }
            for (char& c : line) {
                c = c == '\n' ? ' ' : c;
            }
            problems += problems.empty() ? line : "; " + line;
        }
        if (step != SQLITE_DONE) {
            Fail(db.get(), step, "cannot check the database");
        }
        if (!problems.empty()) {
            throw StoreFailure(SQLITE_CORRUPT, "the database is damaged: " + problems);
        }
    }
    Check(db.get(),
          sqlite3_exec(db.get(),
                       "CREATE TABLE IF NOT EXISTS settings ("
                       "key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value"
                       ") WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          "cannot create the settings table");

    Load();

    upsert =
        Prepare(db.get(), "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)");
    remove = Prepare(db.get(), "DELETE FROM settings WHERE key = ?1");
    removeAll = Prepare(db.get(), "DELETE FROM settings");
    begin = Prepare(db.get(), "BEGIN IMMEDIATE");
    commit = Prepare(db.get(), "COMMIT");
    rollback = Prepare(db.get(), "ROLLBACK");

    RestrictCompanions(file);
}

void SavedSettings::Impl::Close() {
    upsert.reset();
    remove.reset();
    removeAll.reset();
    begin.reset();
    commit.reset();
    rollback.reset();
    db.reset();
}

void SavedSettings::Impl::Load() {
    const Statement select = Prepare(db.get(), "SELECT key, type, value FROM settings");
    Values loaded;
    std::size_t skipped = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnBytes(select.get(), 0);
        const std::int64_t type = sqlite3_column_int64(select.get(), 1);
        const int storage = sqlite3_column_type(select.get(), 2);
        if (type == TypeColumn(ValueType::Int) && storage == SQLITE_INTEGER) {
            const std::int64_t number = sqlite3_column_int64(select.get(), 2);
            if (number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                loaded.insert_or_assign(std::move(key), Entry{static_cast<int>(number)});
                continue;
            }
        } else if (type == TypeColumn(ValueType::Float) &&
                   (storage == SQLITE_FLOAT || storage == SQLITE_NULL)) {
            // SQLite keeps NaN as NULL.
            const float number = storage == SQLITE_NULL
                                     ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(select.get(), 2));
            loaded.insert_or_assign(std::move(key), Entry{number});
            continue;
        } else if (type == TypeColumn(ValueType::String) &&
                   (storage == SQLITE_BLOB || storage == SQLITE_TEXT)) {
            loaded.insert_or_assign(std::move(key), Entry{ColumnBytes(select.get(), 2)});
            continue;
        }
        ++skipped;
    }
    if (rc != SQLITE_DONE) {
        Fail(db.get(), rc, "cannot read the settings");
    }
    if (skipped > 0) {
        // Left in the file untouched; a later write of the same key replaces them.
        Debug::LogWarning("SavedSettings: skipped " + std::to_string(skipped) +
                          " unreadable entries in " + sqlite3_db_filename(db.get(), "main"));
    }
    values = std::move(loaded);
}

void SavedSettings::Impl::Write() {
    sqlite3* const handle = db.get();
    Run(handle, begin.get());
    try {
        if (clearPending) {
            Run(handle, removeAll.get());
        }
        for (const Values::value_type* changed : pending) {
            const std::string& key = changed->first;
            const Entry& change = changed->second;
            if (!change.present) {
                BindBytes(handle, remove.get(), 1, key);
                Run(handle, remove.get());
                continue;
            }
            sqlite3_stmt* const statement = upsert.get();
            BindBytes(handle, statement, 1, key);
            if (const int* number = std::get_if<int>(&change.value)) {
                Check(handle, sqlite3_bind_int64(statement, 2, TypeColumn(ValueType::Int)), "bind");
                Check(handle, sqlite3_bind_int64(statement, 3, *number), "bind");
            } else if (const float* real = std::get_if<float>(&change.value)) {
                Check(handle, sqlite3_bind_int64(statement, 2, TypeColumn(ValueType::Float)),
                      "bind");
                Check(handle, sqlite3_bind_double(statement, 3, *real), "bind");
            } else {
                Check(handle, sqlite3_bind_int64(statement, 2, TypeColumn(ValueType::String)),
                      "bind");
                BindBytes(handle, statement, 3, std::get<std::string>(change.value));
            }
            Run(handle, statement);
        }
        Run(handle, commit.get());
    } catch (const StoreFailure&) {
        sqlite3_reset(upsert.get());
        sqlite3_clear_bindings(upsert.get());
        sqlite3_reset(remove.get());
        sqlite3_clear_bindings(remove.get());
        if (sqlite3_get_autocommit(handle) == 0) {
            sqlite3_step(rollback.get());
            sqlite3_reset(rollback.get());
        }
        throw;
    }
}

SavedSettings::SavedSettings(std::filesystem::path databaseFile)
    : databaseFile_(std::move(databaseFile)), impl_(std::make_unique<Impl>()) {
    const std::string name = databaseFile_.string();
    std::error_code folderError;
    if (databaseFile_.has_parent_path()) {
        (void)CreatePrivateFolder(databaseFile_.parent_path(), folderError);
    }
    if (folderError) {
        Debug::LogError("SavedSettings: cannot create the folder of " + name + ": " +
                        folderError.message() + "; settings are kept in memory only");
        return;
    }

    try {
        impl_->Open(databaseFile_);
        return;
    } catch (const StoreFailure& failure) {
        impl_->Close();
        if (IsBusy(failure.Code())) {
            // Another process holds the store; it is healthy, so leave it where it is.
            Debug::LogError("SavedSettings: " + name + " is in use (" + failure.what() +
                            "); settings are kept in memory only");
            return;
        }
        // Move the damaged file (and its journals, which must not be replayed onto a fresh
        // store) aside under the first free counter.
        fs::path aside;
        for (int counter = 1;; ++counter) {
            aside = name + ".corrupt." + std::to_string(counter);
            if (!Exists(aside) && !Exists(aside.string() + "-wal") &&
                !Exists(aside.string() + "-shm") && !Exists(aside.string() + "-journal")) {
                break;
            }
        }
        std::error_code moveError;
        fs::rename(databaseFile_, aside, moveError);
        if (moveError) {
            Debug::LogError("SavedSettings: " + name + " cannot be used (" + failure.what() +
                            ") nor moved aside (" + moveError.message() +
                            "); settings are kept in memory only");
            return;
        }
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const fs::path companion = name + suffix;
            if (Exists(companion)) {
                std::error_code ignored;
                fs::rename(companion, aside.string() + suffix, ignored);
            }
        }
        Debug::LogError("SavedSettings: " + name + " is not a valid settings store (" +
                        failure.what() + "); moved it to " + aside.string() +
                        " and started a fresh store");
    }

    try {
        impl_->Open(databaseFile_);
    } catch (const StoreFailure& failure) {
        impl_->Close();
        Debug::LogError("SavedSettings: cannot create a fresh store at " + name + " (" +
                        failure.what() + "); settings are kept in memory only");
    }
}

SavedSettings::~SavedSettings() {
    Commit();
}

int SavedSettings::GetInt(std::string_view key, int defaultValue) const {
    return impl_->Get(key, defaultValue);
}

float SavedSettings::GetFloat(std::string_view key, float defaultValue) const {
    return impl_->Get(key, defaultValue);
}

std::string SavedSettings::GetString(std::string_view key, std::string_view defaultValue) const {
    return impl_->Get(key, std::string(defaultValue));
}

template <typename V>
void SavedSettings::Impl::Set(std::string_view key, V&& value) {
    std::lock_guard lock(mutex);
    auto found = values.find(key);
    if (found == values.end()) {
        found = values.emplace(std::string(key), Entry{Value(std::in_place_type<int>, 0)}).first;
    }
    Value& held = found->second.value;
    if constexpr (std::is_same_v<std::decay_t<V>, std::string_view>) {
        // A text replaces a text in the storage it already has.
        if (std::string* text = std::get_if<std::string>(&held)) {
            text->assign(value);
        } else {
            held.template emplace<std::string>(value);
        }
    } else {
        held = value;
    }
    found->second.present = true;
    MarkPending(*found);
}

void SavedSettings::Impl::Settle() noexcept {
    for (Values::value_type* changed : pending) {
        changed->second.pending = false;
        if (!changed->second.present) {
            values.erase(values.find(changed->first));  // `changed` goes with it
        }
    }
    pending.clear();
    clearPending = false;
}

void SavedSettings::SetInt(std::string_view key, int value) {
    impl_->Set(key, value);
}

void SavedSettings::SetFloat(std::string_view key, float value) {
    impl_->Set(key, value);
}

void SavedSettings::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, value);
}

bool SavedSettings::HasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->values.find(key);
    return found != impl_->values.end() && found->second.present;
}

void SavedSettings::DeleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    const auto found = impl_->values.find(key);
    if (found == impl_->values.end() || !found->second.present) {
        return;
    }
    found->second.present = false;
    found->second.value = 0;  // the deletion is all that is left to store
    impl_->MarkPending(*found);
}

void SavedSettings::DeleteAll() {
    std::lock_guard lock(impl_->mutex);
    impl_->values.clear();
    impl_->pending.clear();
    impl_->clearPending = true;
}

bool SavedSettings::HasPendingChanges() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->clearPending || !impl_->pending.empty();
}

bool SavedSettings::Commit() {
    std::string error;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->clearPending && impl_->pending.empty()) {
            return true;
        }
        if (!impl_->db) {
            error = "no database is open";
        } else {
            try {
                impl_->Write();
                impl_->Settle();
                impl_->lastCommitError.clear();
                return true;
            } catch (const StoreFailure& failure) {
                error = failure.what();
            }
        }
        // A store that keeps failing (every frame, say) logs each distinct error once.
        if (error == impl_->lastCommitError) {
            return false;
        }
        impl_->lastCommitError = error;
    }
    Debug::LogError("SavedSettings: cannot save " + databaseFile_.string() + " (" + error +
                    "); the changes are kept for the next save");
    return false;
}

}  // namespace Engine
