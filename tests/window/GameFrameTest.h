#pragma once
// Fixture for drawn frames of the shipped game: the program booted through the game harness on a
// phone-sized screen, as a player outside Europe starts it (no consent pop-up), with a frame
// capture that is released before the runtime goes.
//
//   BootOutsideEurope({.screenSize = kPhoneScreen});
//   WaitForFirstMap();
//   RestartOutsideEurope();         // a new run on the same data
//   frame.DrawAndKeep(runtime(), "frame-boats-menu");
#include <utility>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "harness/GameHarness.h"
#include "platform/engine/Scene.h"
#include "platform/vendors/GeolocationBridge.h"
#include "window/FrameCapture.h"

namespace WindowTests {

class GameFrameTest : public TestHarness::GameTest {
  protected:
    static constexpr glm::ivec2 kPhoneScreen{432, 768};

    void TearDown() override {
        frame.Release();
        GameTest::TearDown();
    }
    // Boots the shipped build (by default) as a player outside Europe.
    void BootOutsideEurope(TestHarness::GameOptions options) {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
        Boot(std::move(options));
    }
    // The program started again on the same data (a new process: outside Europe again).
    void RestartOutsideEurope() {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
        Restart();
    }
    void WaitForFirstMap() {
        ASSERT_TRUE(StepUntil(
            [] { return Engine::SceneManager::GetActiveScene().buildIndex() == 1; }, 10.0))
            << "the first map did not load";
    }

    FrameCapture frame;
};

}  // namespace WindowTests
