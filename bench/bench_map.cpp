// A played map, end to end: the shipped program (its composition root and its assets) on a
// prepared save of the first map with every point found and 100 workers in the camp at its top
// level, run headless on the fixed 1/60 s step, outside Europe (no consent pop-up). One iteration
// plays the given simulated minutes: the workers walk between the camp and the mines, every
// delivery pays its coins into the purse and the save store, the labels and buttons follow.
//
// The save is prepared as a player's would be: a first run of the program on a fresh data
// folder writes the values and quits; the measured run is a second start on that folder.
//
// Counters: frames per second of real time, the ratio of simulated to real time, and the real
// seconds one simulated hour takes. Budget: an hour in under 10 s (over 360 times real time).
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "dunmere/Startup.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/Managers.h"
#include "game/World/WorkersController.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/Services/ServiceState.h"

namespace {

using Vorlin::Services::CustomUserData::DataSave;

constexpr double kFrameStep = 1.0 / 60.0;
constexpr int kWorkers = 100;
constexpr int kMapBuildIndex = 1;

// The first map's points (mine, site, mine, mine, site, mine, mine, site), all found, and the
// camp at its top level with a hundred workers.
void WritePreparedSave() {
    DataSave::Set("map0_num_enabled_ressources", 8);
    DataSave::Set("map0_num_enabled_mine", 5);
    DataSave::Set("map0_num_enabled_excavations", 3);
    DataSave::Set("map0_base_level", 4);
    DataSave::Set("map0_number_of_workers", kWorkers);
    // A player this far has long finished the first tutorial.
    DataSave::Set("first_tuto", false);
}

// Counts the errors and exceptions logged while it lives.
class ErrorCount {
  public:
    ErrorCount()
        : sink_(Engine::Debug::AddSink([this](Engine::LogType type, std::string_view text) {
              if (type == Engine::LogType::Error || type == Engine::LogType::Exception) {
                  if (count_++ == 0) {
                      first_ = std::string(text);
                  }
              }
          })) {}
    [[nodiscard]] int count() const { return count_; }
    [[nodiscard]] const std::string& first() const { return first_; }

  private:
    int count_ = 0;
    std::string first_;
    Engine::LogSinkHandle sink_;
};

// A data folder of this process's own, removed with everything in it.
class DataFolder {
  public:
    DataFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("dunmere-bench-map-" + std::to_string(getpid()))) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    ~DataFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// One start of the program on the folder: headless, on the fixed step and a wall clock that stands
// still (the same figures every run), outside Europe. A new process's state each time.
std::unique_ptr<Engine::Runtime> StartOn(const DataFolder& folder) {
    Vorlin::Tools::ResetServiceState();
    Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
    Engine::RuntimeOptions options;
    options.dataFolder = folder.path();
    options.clock = std::make_unique<Engine::ManualClock>(kFrameStep);
    options.wallClock = std::make_shared<Engine::ManualWallClock>();
    auto runtime = Dunmere::ComposeRuntime(std::move(options));
    Dunmere::UseOfflineServices();
    runtime->LoadFirstScene();
    return runtime;
}

bool StepUntil(Engine::Runtime& runtime, int limitFrames, bool (*done)()) {
    for (int frame = 0; frame < limitFrames; ++frame) {
        if (done()) {
            return true;
        }
        runtime.Step();
    }
    return done();
}

// The map loads in the background: frames are stepped until it is up or a minute of real time
// has gone, a millisecond apart, so that a busy machine does not run out of frames first.
bool StepUntilLoaded(Engine::Runtime& runtime, bool (*done)()) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        runtime.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool OnFirstMap() {
    return Engine::SceneManager::GetActiveScene().buildIndex() == kMapBuildIndex;
}

bool AllWorkersOut() {
    return Dunmere::Find<Dunmere::WorkersController>()->WorkerCount() >= kWorkers;
}

void BM_Map0WithEveryPointAnd100Workers(benchmark::State& state) {
    Engine::Debug::SetStandardErrorEnabled(false);
    const int frames = static_cast<int>(state.range(0)) * 60 * 60;
    DataFolder folder;
    ErrorCount errors;
    {
        // The first run: the program's own first start, then the prepared values, then quit.
        auto first = StartOn(folder);
        WritePreparedSave();
        first->Step();
        first->RequestQuit();
        first->Shutdown();
    }
    auto runtime = StartOn(folder);
    if (!StepUntilLoaded(*runtime, &OnFirstMap)) {
        state.SkipWithError("the first map did not load");
        return;
    }
    // Re-created a quarter of a second apart.
    if (!StepUntil(*runtime, 60 * 60, &AllWorkersOut)) {
        state.SkipWithError("the hundred workers were not re-created");
        return;
    }
    auto* currency = Dunmere::Find<Dunmere::CurrencyManager>();
    const Dunmere::BigInteger before = currency->coins;
    std::int64_t played = 0;
    for (auto _ : state) {
        runtime->Steps(frames);
        played += frames;
    }
    if (currency->coins == before) {
        state.SkipWithError("no worker delivered");
    }
    if (errors.count() > 0) {
        state.SkipWithError(("an error was logged: " + errors.first()).c_str());
    }
    const double simulated = static_cast<double>(played) * kFrameStep;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(played), benchmark::Counter::kIsRate);
    state.counters["x_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    // Real seconds per simulated hour: the inverse rate of simulated hours.
    state.counters["s_per_sim_hour"] = benchmark::Counter(
        simulated / 3600.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    runtime->RequestQuit();
    runtime->Shutdown();
    runtime.reset();
    Vorlin::Tools::ResetServiceState();
    Platform::Vendors::ResetGeolocation();
}
// Simulated minutes per iteration: ten to iterate on, the full hour for the budget.
BENCHMARK(BM_Map0WithEveryPointAnd100Workers)
    ->Arg(10)
    ->Arg(60)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
