// The game shop as an ascended player outside Europe sees it on a phone-sized screen: the shop
// button on the left, the panel of nine packs with the store's prices over a dimmed map, and the
// settings drawer with its restore button under the settings button at the top right. A failing
// test keeps its pictures (the paths are printed); DUNMERE_KEEP_FRAMES keeps those of passing runs
// too.
#include <string>

#include <gtest/gtest.h>

#include "game/Boot/GameManager.h"
#include "game/GameTools/Managers.h"
#include "harness/GameHarness.h"
#include "platform/engine/Scene.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"
#include "window/FrameCapture.h"
#include "window/GameFrameTest.h"

namespace {

using WindowTests::Rgba;

constexpr glm::ivec2 kScreen{432, 768};

bool ShopGreen(Rgba p) {
    return p.g > p.r + 40 && p.g > p.b + 20;
}

class ShopDrawTest : public WindowTests::GameFrameTest {
  protected:
    void OnFirstMap() {
        WaitForFirstMap();
        ASSERT_TRUE(StepUntil([] {
            return Vorlin::Services::Monetization::MonetizationManager::Instance()
                .IAPCorrectlyInit();
        }));
        Step(2);
    }
    int GreenAround(const char* path, float half) {
        const glm::vec2 c = ScreenCentreOf(*FindPath(path));
        return frame.Count(c.x - half, c.y - half, c.x + half, c.y + half, ShopGreen);
    }
};

TEST_F(ShopDrawTest, TheShopButtonItsPanelWithPricesAndTheSettingsDrawerAreDrawn) {
    BootOutsideEurope({.screenSize = kScreen});
    OnFirstMap();
    Vorlin::Services::CustomUserData::DataSave::Set(Dunmere::GameManager::HasAscendedKey, true);
    Step();
    RestartOutsideEurope();
    OnFirstMap();
    FindPath("Fog")->SetActive(false);
    Step();
    frame.Resize(kScreen.x, kScreen.y);
    frame.DrawAndKeep(runtime(), "frame-shop-button");
    EXPECT_GT(GreenAround("Canvas/ShopButton", 20), 200);

    ASSERT_TRUE(Click("Canvas/ShopButton"));
    Step();
    frame.DrawAndKeep(runtime(), "frame-shop-panel");
    EXPECT_EQ(TextOf("Canvas/ShopMenu/Panel/Window/Packs/SmallProfitBoost/Buy/Price"), "$0.99");
    EXPECT_GT(GreenAround("Canvas/ShopMenu/Panel/Window/Packs/EnormousProfitBoost/Buy", 8), 100);

    ASSERT_TRUE(Click("Canvas/ShopMenu/Panel/Window/Close"));
    ASSERT_TRUE(Click("Canvas/Settings/Button"));
    StepSeconds(0.5);
    frame.DrawAndKeep(runtime(), "frame-shop-settings");
    EXPECT_TRUE(Shown("Canvas/Settings/Drawer/Restore"));
}

}  // namespace
