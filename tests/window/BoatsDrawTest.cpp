// The boats, the map menu and the visiting VIP of the shipped first map as a player who has
// ascended sees them on a phone-sized screen: the selling boat beside the deposit when it comes,
// the map menu over the map, and the VIP figure with its button. A failing test keeps its
// pictures (the paths are printed); DUNMERE_KEEP_FRAMES keeps those of passing runs too.
#include <string>

#include <gtest/gtest.h>

#include "game/Boot/GameManager.h"
#include "game/GameTools/Managers.h"
#include "game/World/VIPController.h"
#include "harness/GameHarness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/world/Camera.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Save/DataSave.h"
#include "window/FrameCapture.h"
#include "window/GameFrameTest.h"

namespace {

using WindowTests::Rgba;

constexpr glm::ivec2 kScreen{432, 768};

class BoatsDrawTest : public WindowTests::GameFrameTest {
  protected:
    void OnFirstMap() {
        WaitForFirstMap();
        Step(30);
    }
    void DrawAndKeep(const std::string& name) {
        frame.DrawAndKeep(runtime(), "frame-boats-" + name);
    }
    // The colour where the main camera shows this world point.
    [[nodiscard]] Rgba At(glm::vec3 world) const {
        const glm::vec3 point = Engine::Camera::main()->WorldToScreenPoint(world);
        return frame.Pixel(point.x, point.y);
    }
    [[nodiscard]] glm::vec3 Position(const char* path) const {
        return FindPath(path)->transform()->position();
    }
};

TEST_F(BoatsDrawTest, TheSellingBoatTheMapMenuAndTheVIPAreDrawn) {
    BootOutsideEurope({.screenSize = kScreen});
    OnFirstMap();
    Vorlin::Services::CustomUserData::DataSave::Set(Dunmere::GameManager::HasAscendedKey, true);
    Quit();
    RestartOutsideEurope();
    OnFirstMap();
    frame.Resize(kScreen.x, kScreen.y);

    // The sail of the selling boat, red, only while it calls.
    const glm::vec3 sail = Position("SellingBoat/Boat/Sail");
    DrawAndKeep("before-sale");
    const Rgba empty = At(sail);
    EXPECT_FALSE(empty.r > 150 && empty.g < 90) << "no boat yet";
    ASSERT_TRUE(StepUntil([this] { return FindPath("SellingBoat/Boat")->activeSelf(); }, 50.0));
    Step(30);
    DrawAndKeep("selling-boat");
    const Rgba red = At(sail);
    EXPECT_TRUE(red.r > 150 && red.g < 90) << red.r << " " << red.g << " " << red.b;

    // The map menu over the map.
    ASSERT_TRUE(Click("Canvas/MapButton"));
    Step();
    DrawAndKeep("map-menu");
    const glm::vec2 current = ScreenCentreOf(*FindPath("Canvas/MapMenu/Panel/Window/Map0"));
    EXPECT_GT(frame.Count(current.x - 150, current.y - 60, current.x + 150, current.y + 60,
                          [](Rgba p) { return p.r - p.b > 80 && p.g > 70 && p.g < p.r; }),
              200)
        << "the current map's gold frame";
    ASSERT_TRUE(Click("Canvas/MapMenu/Panel/Window/Close"));

    // The VIP walks in after its wait and its button shows.
    ASSERT_TRUE(StepUntil([this] { return bool(Shown("Canvas/VIPButton")); }, 70.0));
    Step(10);
    DrawAndKeep("vip");
    const Rgba coat = At(Position("VIP/Figure/Body"));
    EXPECT_TRUE(coat.r > 90 && coat.b > 90 && coat.g < 80)
        << coat.r << " " << coat.g << " " << coat.b;
}

}  // namespace
