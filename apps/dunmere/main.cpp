// The game's runner: starts the program (its composition root and the build list's first scene)
// and runs the frame loop.
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "dunmere/Startup.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#if DUNMERE_HAS_WINDOW
#include "platform/window/Window.h"
#endif

namespace {

// Set by the signal handler and polled once a frame by the input hook in main; nothing clears it,
// so one signal is enough.
std::atomic<bool> stopRequested{false};

// Only stores to the atomic, because little else may be done inside a signal handler; the quit
// request itself is made from the frame loop.
void OnSignal(int) {
    stopRequested = true;
}

#if DUNMERE_HAS_WINDOW
// A variable that is set but empty counts as unset.
bool HasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}
#endif

// Why the program runs headless; empty when it opens a window.
std::string HeadlessReason(bool headlessAsked) {
    if (headlessAsked) {
        return "--headless given";
    }
#if DUNMERE_HAS_WINDOW
    // Any one of the three is enough to try a window. SDL_VIDEODRIVER counts because it can name
    // an SDL driver that needs neither display server.
    if (!HasEnvironment("DISPLAY") && !HasEnvironment("WAYLAND_DISPLAY") &&
        !HasEnvironment("SDL_VIDEODRIVER")) {
        return "no display (DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER are unset)";
    }
    return {};
#else
    return "this build has no window (SDL2 or SDL2_ttf was not found)";
#endif
}

}  // namespace

// Exit codes: 0 after a normal run, 2 for a malformed window size, 1 for a failed start, an
// exception during the run or a screenshot that was asked for but not written. Argument errors
// leave earlier with CLI11's own code.
int main(int argc, char** argv) {
    CLI::App app{"Dunmere: an idle game of archaeological expeditions"};
    bool headless = false;
    // Optional, so that "--frames 0" (run no frames, then shut down) differs from leaving the flag
    // out (run until asked to quit).
    std::optional<int> frames;
    std::string dataDir;
    std::uint32_t seed = 0x5EEDu;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Run this many frames of 1/60 s each, then quit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--data-dir", dataDir,
                   "Folder for saved data (default: $XDG_DATA_HOME/dunmere)");
    app.add_option("--seed", seed, "Seed of the engine's random source");
    bool editor = false;
    app.add_flag("--editor", editor,
                 "Development run in the editor mode (purchases are simulated from the "
                 "monetization settings' editor values)");
    std::string scene;
    app.add_option("--scene", scene,
                   "Open this scene of the build list instead of the first (e.g. GameToolsCheck)");
    std::string windowSize = "540x960";
    bool touch = false;
    std::string screenshot;
    app.add_option("--window", windowSize, "The window's size in points, WxH (default 540x960)");
    app.add_flag("--touch", touch, "The mouse acts as a finger");
    // Tied to --frames because only the counted branch below takes the screenshot; the open-ended
    // run has no known last frame.
    app.add_option("--screenshot", screenshot, "Write the last frame as a PNG file")
        ->needs("--frames");
    // The macro returns from main on a parse error and also after printing --help, so nothing
    // below runs then.
    CLI11_PARSE(app, argc, argv);

    const std::string headlessReason = HeadlessReason(headless);
    // Warns only when the program falls back to headless by itself; a user who passed --headless
    // already knows.
    if (!headlessReason.empty() && !headless) {
        Engine::Debug::LogWarning("Running headless: " + headlessReason);
    }
#if DUNMERE_HAS_WINDOW
    Engine::WindowOptions windowOptions;
    windowOptions.touchMode = touch;
    // Checked even when the run is headless, so a malformed --window stops any build that has
    // window support.
    if (!Engine::Window::ParseSize(windowSize, windowOptions.size)) {
        std::cerr << "--window: expected WxH (each 1-16384), got \"" << windowSize << "\"\n";
        return 2;
    }
#endif

    Engine::RuntimeOptions options;
    options.dataFolder = dataDir;
    options.seed = seed;
    if (editor) {
        options.application.mode = Engine::ApplicationMode::Editor;
    }
    if (frames) {
        // With a frame count, time advances by a fixed step whatever the machine's speed:
        // "--frames 120" covers 2 s of game time.
        options.clock = std::make_unique<Engine::ManualClock>(1.0 / 60.0);
    }

    try {
        std::unique_ptr<Engine::Runtime> started =
            Dunmere::StartProgramWithScene(std::move(options), scene);
        Engine::Runtime& runtime = *started;
        // Installed only once the first scene is loaded; until then both signals keep the action
        // they had at process start.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        auto stopHook = runtime.AddPhaseHook(Engine::FramePhase::Input, [&runtime] {
            if (stopRequested) {
                runtime.RequestQuit();
            }
        });
#if DUNMERE_HAS_WINDOW
        // Declared after the runtime it refers to, so it is destroyed first, on a normal exit and
        // on an exception alike.
        std::unique_ptr<Engine::Window> window;
        if (headlessReason.empty()) {
            try {
                window = std::make_unique<Engine::Window>(runtime, windowOptions);
            } catch (const std::runtime_error& error) {
                Engine::Debug::LogWarning(std::string("Running headless: ") + error.what());
            }
        }
#endif
        // Starts as true when no screenshot was asked for, so the check after the run fails only
        // for a requested one.
        bool screenshotWritten = screenshot.empty();
        if (frames) {
            runtime.Steps(*frames);  // stops early when asked to quit
#if DUNMERE_HAS_WINDOW
            // Taken before Shutdown, while the runtime is still up. Without a window the flag
            // stays false and the program exits with 1.
            if (!screenshot.empty() && window) {
                screenshotWritten = window->Screenshot(screenshot);
            }
#endif
            runtime.Shutdown();
        } else {
            runtime.Run();
        }
        if (!screenshotWritten) {
            Engine::Debug::LogError("No screenshot written to " + screenshot +
                                    (headlessReason.empty() ? "" : " (running headless)"));
            return 1;
        }
    } catch (const Engine::AssetError& error) {
        Engine::Debug::LogError(error.what());
        return 1;
    } catch (const std::exception& error) {
        // An unknown --scene name ends here too, as the std::invalid_argument thrown by
        // StartProgramWithScene.
        Engine::Debug::LogError(std::string("Fatal: ") + error.what());
        return 1;
    }
    return 0;
}
