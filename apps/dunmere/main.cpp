// The game's runner: starts the program (its composition root and the build list's first scene)
// and runs the frame loop.
#include <atomic>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "dunmere/Startup.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace {

std::atomic<bool> stopRequested{false};

void OnSignal(int) {
    stopRequested = true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Dunmere: an idle game of archaeological expeditions"};
    bool headless = false;
    std::optional<int> frames;
    std::string dataDir;
    std::uint32_t seed = 0x5EEDu;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Run this many frames of 1/60 s each, then quit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDir,
                   "Folder for saved data (default: $XDG_DATA_HOME/dunmere)");
    app.add_option("--seed", seed, "Seed of the engine's random source");
    CLI11_PARSE(app, argc, argv);

    if (!headless) {
        Engine::Debug::LogWarning("This build has no window front end; running headless");
    }

    Engine::RuntimeOptions options;
    options.dataFolder = dataDir;
    options.seed = seed;
    if (frames) {
        options.clock = std::make_unique<Engine::ManualClock>(1.0 / 60.0);
    }

    try {
        std::unique_ptr<Engine::Runtime> started = Dunmere::StartProgram(std::move(options));
        Engine::Runtime& runtime = *started;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        auto stopHook = runtime.AddPhaseHook(Engine::FramePhase::Input, [&runtime] {
            if (stopRequested) {
                runtime.RequestQuit();
            }
        });
        if (frames) {
            runtime.Steps(*frames);
            runtime.Shutdown();
        } else {
            runtime.Run();
        }
    } catch (const Engine::AssetError& error) {
        Engine::Debug::LogError(error.what());
        return 1;
    } catch (const std::exception& error) {
        Engine::Debug::LogError(std::string("Fatal: ") + error.what());
        return 1;
    }
    return 0;
}
