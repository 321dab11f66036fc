// Save-store writes committed with the frame, against raw SQLite: the same stored texts upserted
// straight into a table of the saved settings' layout, one transaction per batch.
//
// Each iteration writes a batch of values (the same names every time, as the game rewrites its
// state; 100 or 1000 per batch) and commits them: DataSave through a frame of the engine, the
// peer with BEGIN ... COMMIT. Compare their items_per_second at the same batch size. A second
// peer writes the same texts through the engine's saved settings alone, the floor that DataSave
// stands on. At the end one summary line per batch size gives DataSave's speed as a multiple of
// the raw SQLite peer's, from the median CPU times of this run (the targets: at least 0.7 at 100
// writes per frame, at least 0.6 at 1000).
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "SummaryReporter.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "sdk/SdkTypes.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"

namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::DevTools::Cache::DataCache;

std::filesystem::path BenchFolder(const char* name) {
    return std::filesystem::temp_directory_path() /
           ("dunmere-bench-" + std::string(name) + "-" + std::to_string(getpid()));
}

std::vector<std::string> Names(std::int64_t count) {
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < count; ++i) {
        names.push_back("map0_value_" + std::to_string(i));
    }
    return names;
}

// The saved-settings keys DataSave stores those names under.
std::vector<std::string> SettingKeys(std::int64_t count) {
    std::vector<std::string> keys;
    for (const auto& name : Names(count)) {
        keys.push_back("user_data_" + name);
    }
    return keys;
}

// The text DataSave stores for an int.
std::string StoredText(int value) {
    return R"({"data":[{"value":")" + std::to_string(value) +
           R"("}],"lifetime":-1,"date":1767225600000})";
}

void ResetStores() {
    Vorlin::RegisterSdkTypes();
    DataSave::Reset();
    DataCache::Reset();
    Vorlin::Tools::Runtime::MainThreadExecutor::Reset();
}

Engine::RuntimeOptions Options(const std::filesystem::path& folder) {
    Engine::RuntimeOptions options;
    options.dataFolder = folder;
    options.clock = std::make_unique<Engine::ManualClock>(1.0 / 60.0);
    options.wallClock = std::make_shared<Engine::ManualWallClock>();
    return options;
}

void BM_DataSaveWritesCommittedPerFrame(benchmark::State& state) {
    Engine::Debug::SetStandardErrorEnabled(false);
    const auto folder = BenchFolder("datasave");
    ResetStores();
    {
        Engine::Runtime runtime(Options(folder));
        const auto names = Names(state.range(0));
        int value = 0;
        for (const auto& name : names) {
            DataSave::Set(name, value);
        }
        runtime.Step();
        for (auto _ : state) {
            ++value;
            for (const auto& name : names) {
                DataSave::Set(name, value);
            }
            runtime.Step();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    ResetStores();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DataSaveWritesCommittedPerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// The saved-settings table layout, write-ahead logging, one transaction per batch.
class RawStore {
  public:
    explicit RawStore(const std::filesystem::path& file) {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        Exec("PRAGMA journal_mode=WAL");
        Exec(
            "CREATE TABLE IF NOT EXISTS settings (key BLOB PRIMARY KEY NOT NULL, type INTEGER "
            "NOT NULL, value) WITHOUT ROWID");
        if (sqlite3_prepare_v2(
                db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, 2, ?2)", -1,
                &upsert_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    ~RawStore() {
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }
    RawStore(const RawStore&) = delete;
    RawStore& operator=(const RawStore&) = delete;

    void Exec(const char* sql) const {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    void Upsert(const std::string& key, const std::string& value) const {
        sqlite3_bind_blob(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        if (sqlite3_step(upsert_) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        sqlite3_reset(upsert_);
    }

  private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_PeerRawSqliteUpsertsInOneTransaction(benchmark::State& state) {
    const auto folder = BenchFolder("sqlite");
    std::filesystem::create_directories(folder);
    {
        const RawStore store(folder / "settings.sqlite");
        const auto keys = SettingKeys(state.range(0));
        int value = 0;
        for (auto _ : state) {
            const std::string text = StoredText(++value);
            store.Exec("BEGIN IMMEDIATE");
            for (const auto& key : keys) {
                store.Upsert(key, text);
            }
            store.Exec("COMMIT");
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PeerRawSqliteUpsertsInOneTransaction)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

void BM_PeerEngineSavedSettingsPerFrame(benchmark::State& state) {
    Engine::Debug::SetStandardErrorEnabled(false);
    const auto folder = BenchFolder("settings");
    {
        Engine::Runtime runtime(Options(folder));
        const auto keys = SettingKeys(state.range(0));
        int value = 0;
        for (auto _ : state) {
            const std::string text = StoredText(++value);
            for (const auto& key : keys) {
                Engine::PlayerPrefs::SetString(key, text);
            }
            runtime.Step();
        }
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PeerEngineSavedSettingsPerFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

using BenchSupport::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
    // By default each benchmark runs nine times, the runs of all of them shuffled together; flags
    // given on the command line come later and win.
    SummaryReporter reporter;
    if (!BenchSupport::RunInterleaved(argc, argv, 9, reporter)) {
        return 1;
    }

    std::printf("\nSpeed of DataSave relative to raw SQLite upserts in one transaction:\n");
    for (const auto& [batch, target] : {std::pair{100, 0.7}, std::pair{1000, 0.6}}) {
        char size[16];
        std::snprintf(size, sizeof size, "/%d", batch);
        const double store =
            reporter.Time(std::string("BM_DataSaveWritesCommittedPerFrame") + size);
        const double peer =
            reporter.Time(std::string("BM_PeerRawSqliteUpsertsInOneTransaction") + size);
        if (store <= 0.0 || peer <= 0.0) {
            continue;
        }
        const double ratio = peer / store;
        std::printf(
            "summary datasave %4d writes per frame  vs raw SQLite %5.2fx  (target >= %.2f) %s\n",
            batch, ratio, target, ratio >= target ? "met" : "NOT MET");
    }
    return 0;
}
