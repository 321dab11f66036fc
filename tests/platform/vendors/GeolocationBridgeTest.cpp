/*
 * Checks the process-wide geolocation bridge in its two forms: the desktop one with fixed answers,
 * and a scripted one that tests install in its place. Callers reach either through the same
 * accessor, so replacing the bridge changes what later look-ups return.
 */
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/vendors/GeolocationBridge.h"

namespace {

class GeolocationBridgeTest : public TestHarness::EngineTest {
  protected:
    // The bridge belongs to the process, not to the fixture, so it is reset on both sides of a
    // test; otherwise a scripted bridge would leak into the next one.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::Vendors::ResetGeolocation();
    }
    void TearDown() override {
        Platform::Vendors::ResetGeolocation();
        EngineTest::TearDown();
    }
};

TEST_F(GeolocationBridgeTest, TheDesktopBridgeAnswersLikeADevelopmentMachine) {
    auto& bridge = Platform::Vendors::Geolocation();
    ASSERT_NE(dynamic_cast<Platform::DesktopGeolocationBridge*>(&bridge), nullptr);
    EXPECT_TRUE(bridge.isInEurope());
    EXPECT_EQ(bridge.getIsoCode(), "EDITOR");
    EXPECT_EQ(bridge.getTimeZone(), "EDITOR");
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "[Editor] : Maybe in Europe"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "[Editor] IsoCode : Don't know bro"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "[Editor] TimeZone : Don't know bro"));
}

TEST_F(GeolocationBridgeTest, AScriptedBridgeAnswersFailsAndCounts) {
    auto inEurope = Platform::ScriptedGeolocationBridge::InEurope(true);
    // The plain pointer is taken before ownership moves away, as the smart pointer is empty
    // afterwards. It serves until another bridge is installed.
    auto* scripted = inEurope.get();
    Platform::Vendors::SetGeolocation(std::move(inEurope));
    auto& bridge = Platform::Vendors::Geolocation();
    EXPECT_TRUE(bridge.isInEurope());
    EXPECT_EQ(bridge.getIsoCode(), "FR");
    // Answers are read at call time, so a change takes effect on the installed bridge at once.
    scripted->answers().inEurope = false;
    EXPECT_FALSE(bridge.isInEurope());
    EXPECT_EQ(scripted->calls().isInEurope, 2);
    EXPECT_EQ(scripted->calls().getIsoCode, 1);
    EXPECT_EQ(scripted->calls().getTimeZone, 0);

    Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::Failing("no activity"));
    auto& failing = Platform::Vendors::Geolocation();
    // The inner handler checks the message and rethrows, which lets the outer check see the
    // exception type too.
    EXPECT_THROW(
        {
            try {
                (void)failing.isInEurope();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "no activity");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW((void)failing.getTimeZone(), std::runtime_error);

    // Reset brings the desktop bridge back.
    Platform::Vendors::ResetGeolocation();
    EXPECT_NE(dynamic_cast<Platform::DesktopGeolocationBridge*>(&Platform::Vendors::Geolocation()),
              nullptr);
}

}  // namespace
