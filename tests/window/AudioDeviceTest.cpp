// The window's sound with no device to be had (SDL's dummy driver, as on a machine without
// sound): one log line, the runtime keeps the null device, and frames go on.
#include <cstdlib>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/window/AudioDevice.h"

namespace {

using AudioDeviceTest = TestHarness::EngineTest;

TEST_F(AudioDeviceTest, WithoutADeviceTheNullDeviceStaysAndOneLineSaysWhy) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        const Engine::AudioAttachment attachment(runtime());
        EXPECT_EQ(attachment.device(), nullptr);
        EXPECT_EQ(runtime().Context<Engine::AudioSystem>().output().name(), "null");
        std::size_t lines = 0;
        for (const auto& line : log().lines()) {
            lines += line.text.find("No sound") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(lines, 1u);
        Step(3);
        EXPECT_NE(runtime().Context<Engine::AudioSystem>().lastFrame(), nullptr);
    }
    if (before != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

}  // namespace
