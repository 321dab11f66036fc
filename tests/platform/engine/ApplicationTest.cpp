/*
 * Checks application-level engine services against a live runtime: URL opening, the device
 * identifier, quitting, time and random numbers. Two of the tests call StartRuntime again midway
 * to see what a second runtime on the same data folder keeps or repeats. Logged messages are read
 * back from the fixture's capture.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace {

using ApplicationTest = TestHarness::EngineTest;

TEST_F(ApplicationTest, OpenUrlIsLoggedAndHandedToTheOpener) {
    std::vector<std::string> opened;
    Engine::Application::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    Engine::Application::OpenURL("https://example.invalid/page");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/page"}));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "https://example.invalid/page"));
}

TEST_F(ApplicationTest, DeviceIdentifierIsStableForOneDataFolder) {
    const std::string first = Engine::SystemInfo::deviceUniqueIdentifier();
    EXPECT_EQ(first.size(), 32u);
    StartRuntime();
    EXPECT_EQ(Engine::SystemInfo::deviceUniqueIdentifier(), first);
    EXPECT_EQ(Engine::Application::persistentDataPath(), data().path() / "data");
}

TEST_F(ApplicationTest, QuitEndsTheLoopAfterTheFrame) {
    int frames = 0;
    auto hook = runtime().AddPhaseHook(Engine::FramePhase::Draw, [&frames] {
        if (++frames == 3) {
            // Asked for inside the third frame's Draw phase. Run then has to return by itself; a
            // fourth frame would make the count 4.
            Engine::Application::Quit();
        }
    });
    runtime().Run();
    EXPECT_EQ(frames, 3);
    EXPECT_TRUE(runtime().quitRequested());
}

TEST_F(ApplicationTest, TimeScaleRefusesNegativeValuesAndClocksAreInjectable) {
    Engine::Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Time scale"));
    const auto before = Engine::Time::UtcNow();
    wallClock().Advance(std::chrono::hours(2));
    // The manual clock moves only when told to, so the difference is exactly two hours and needs
    // no tolerance.
    EXPECT_EQ(Engine::Time::UtcNow() - before, std::chrono::hours(2));
    wallClock().SetUtcOffset(std::chrono::hours(1));
    EXPECT_EQ(Engine::Time::LocalNow() - Engine::Time::UtcNow(), std::chrono::hours(1));
}

TEST_F(ApplicationTest, TheRandomSourceFollowsTheRuntimeSeed) {
    const int first = Engine::Random::Range(0, 1000000);
    StartRuntime();
    // The fixture calls Random::Reset in SetUp but not in StartRuntime, so an equal draw shows
    // that a new runtime restarts the sequence.
    EXPECT_EQ(Engine::Random::Range(0, 1000000), first);
}

}  // namespace
