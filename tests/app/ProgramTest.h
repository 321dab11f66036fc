#pragma once
// Fixture for the tests that boot the program: each runtime is made by the program's own start
// (its composition root, then the build list's first scene), on the harness's clocks and a fresh
// data folder, with the SDK's process state reset around each test as for the SDK's own tests.
#include <filesystem>

#include "../sdk/environment/EnvironmentTest.h"
#include "dunmere/Startup.h"

namespace AppTests {

class ProgramTest : public EnvironmentTests::EnvironmentTest {
  protected:
    // Starts the program on these assets (empty: the shipped ones).
    Engine::Runtime& Boot(const std::filesystem::path& assetsFolder = {}) {
        return StartRuntime({.assetsFolder = assetsFolder, .start = &Dunmere::StartProgram});
    }
    // Ends the run and starts the program again on the same data folder, with the process state
    // of a new process.
    void Reboot(const std::filesystem::path& assetsFolder = {}) {
        Restart({.assetsFolder = assetsFolder, .start = &Dunmere::StartProgram});
    }
};

}  // namespace AppTests
