#pragma once
// What every test that needs the engine starts from: a runtime on a manual clock (1/60 s per
// frame), a manual wall clock, a temporary data folder and a capture of the engine log.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/web/WebTransport.h"

namespace TestHarness {

// A folder that is removed with everything in it when the object goes; with the environment
// variable DUNMERE_KEEP_DATA set (to anything but "" or "0") it is kept instead and its path
// printed, so that a test's saved data can be looked at or played on
// (an engine test's runtime keeps its data in the folder's "data" subfolder).
class TempFolder {
  public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Whether DUNMERE_KEEP_DATA asks for the folders to be kept.
    [[nodiscard]] static bool KeepRequested();
    // Writes a file under the folder, creating its parent folders.
    void Write(const std::filesystem::path& relative, std::string_view contents) const;

  private:
    std::filesystem::path path_;
};

// Records every engine log line while it lives.
class LogCapture {
  public:
    LogCapture();
    struct Line {
        Engine::LogType type;
        std::string text;
    };
    [[nodiscard]] const std::vector<Line>& lines() const { return *lines_; }
    [[nodiscard]] bool Contains(Engine::LogType type, std::string_view fragment) const;
    [[nodiscard]] std::size_t Count(Engine::LogType type) const;
    void Clear() { lines_->clear(); }

  private:
    std::shared_ptr<std::vector<Line>> lines_ = std::make_shared<std::vector<Line>>();
    Engine::LogSinkHandle sink_;
};

struct EngineOptions {
    // Empty: the shipped assets.
    std::filesystem::path assetsFolder;
    double frameStep = 1.0 / 60.0;
    // Makes the runtime from the harness's options; empty: a plain runtime with no scene. The
    // tests that boot the program pass its own start (Dunmere::StartProgram).
    std::function<std::unique_ptr<Engine::Runtime>(Engine::RuntimeOptions)> start = nullptr;
};

// Fixture: a fresh runtime per test, with the process-wide engine state reset and the engine's
// types registered (Engine::RegisterEngineTypes).
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the runtime (the old one is shut down first).
    Engine::Runtime& StartRuntime(EngineOptions options = {});
    void StopRuntime();
    void Step(int frames = 1) { runtime_->Steps(frames); }
    // Steps frames until done() holds, waiting for web replies in between; bounded to about
    // 15 s of real time so that a fault cannot hang the suite. Returns whether done() holds.
    template <class Condition>
    bool StepUntilReplied(Condition done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            (void)Engine::WebTransport::For(runtime()).WaitForReplies(
                std::chrono::milliseconds(20));
            Step();
        }
        return true;
    }

    [[nodiscard]] Engine::Runtime& runtime() { return *runtime_; }
    [[nodiscard]] Engine::ManualClock& clock() { return *clock_; }
    [[nodiscard]] Engine::ManualWallClock& wallClock() { return *wallClock_; }
    [[nodiscard]] const TempFolder& data() const { return data_; }
    [[nodiscard]] LogCapture& log() { return *log_; }

  private:
    TempFolder data_;
    std::unique_ptr<LogCapture> log_;
    std::shared_ptr<Engine::ManualWallClock> wallClock_;
    Engine::ManualClock* clock_ = nullptr;
    std::unique_ptr<Engine::Runtime> runtime_;
};

}  // namespace TestHarness
