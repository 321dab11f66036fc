/*
 * Gives each engine test its surroundings: a temporary folder, a log recorder, manual clocks and a
 * runtime. SetUp puts the process-wide engine state back first, then attaches the recorder and
 * starts the runtime last, so what the start logs is recorded too; TearDown stops the runtime
 * before the recorder goes. A runtime started again within a test gets new clocks but the same
 * data folder, so saved data carries over.
 */
#include "harness/Harness.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string_view>

#include <unistd.h>

#include "platform/PlatformTypes.h"
#include "platform/engine/Random.h"
#include "platform/engine/input/Input.h"
#include "platform/promise/Promise.h"

namespace TestHarness {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate =
            base / ("dunmere-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                    "-" + std::to_string(device() % 100000));
        // create_directories returns false when the folder is already there, so a name in use is
        // not shared: the loop goes round with the next counter value and a new random number.
        // Other failures throw.
        if (std::filesystem::create_directories(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

bool TempFolder::KeepRequested() {
    const char* keep = std::getenv("DUNMERE_KEEP_DATA");
    return keep != nullptr && *keep != '\0' && std::string_view(keep) != "0";
}

TempFolder::~TempFolder() {
    if (KeepRequested()) {
        std::cout << "DUNMERE_KEEP_DATA: kept " << path_.string() << std::endl;
        return;
    }
    // The error_code overload reports failures without throwing; an exception leaving a destructor
    // would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempFolder::Write(const std::filesystem::path& relative, std::string_view contents) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

// The sink's lambda holds its own share of the vector rather than a pointer to this object. It
// copies lines_ during initialisation, so lines_ must stay declared before sink_.
LogCapture::LogCapture()
    : sink_(Engine::Debug::AddSink([lines = lines_](Engine::LogType type, std::string_view text) {
          lines->push_back(Line{type, std::string(text)});
      })) {}

bool LogCapture::Contains(Engine::LogType type, std::string_view fragment) const {
    for (const auto& line : *lines_) {
        if (line.type == type && line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::size_t LogCapture::Count(Engine::LogType type) const {
    std::size_t count = 0;
    for (const auto& line : *lines_) {
        count += line.type == type ? 1 : 0;
    }
    return count;
}

void EngineTest::SetUp() {
    // What the program's start-up registers for the engine; the libraries above add their own
    // roots (a test environment, or the program's composition root).
    Engine::RegisterEngineTypes();
    Engine::Debug::Reset();
    Engine::Debug::SetStandardErrorEnabled(false);
    Engine::Random::Reset();
    Engine::Input::ResetState();
    Platform::ResetUnhandledRejectionHandler();
    log_ = std::make_unique<LogCapture>();
    StartRuntime();
}

void EngineTest::TearDown() {
    StopRuntime();
    log_.reset();
    Engine::Debug::Reset();
}

Engine::Runtime& EngineTest::StartRuntime(EngineOptions options) {
    StopRuntime();
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.assetsFolder = options.assetsFolder;
    runtimeOptions.dataFolder = data_.path() / "data";
    auto clock = std::make_unique<Engine::ManualClock>(options.frameStep);
    // Taken before the move below, since ownership leaves with the options; clock_ only borrows,
    // which is why StopRuntime nulls it.
    clock_ = clock.get();
    runtimeOptions.clock = std::move(clock);
    wallClock_ = std::make_shared<Engine::ManualWallClock>();
    runtimeOptions.wallClock = wallClock_;
    runtime_ = options.start ? options.start(std::move(runtimeOptions))
                             : std::make_unique<Engine::Runtime>(std::move(runtimeOptions));
    return *runtime_;
}

void EngineTest::StopRuntime() {
    runtime_.reset();
    clock_ = nullptr;
}

}  // namespace TestHarness
