// The consent pop-up of the shipped build as a first-run player in Europe meets it: drawn over
// the loading screen, laid out on the screen at phone sizes, usable before any map is loaded, and
// gone once the consents are given, which later runs remember.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "harness/GameHarness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/services/GDPR/GDPRManager.h"
#include "sdk/services/GDPR/GDPRTypes.h"

namespace {

using Engine::LogType;
using Engine::SceneManager;
using Vorlin::Services::ExternalServices::GDPR::CONSENT_TARGET;
using Vorlin::Services::ExternalServices::GDPR::CONSENT_TYPE;
using Vorlin::Services::ExternalServices::GDPR::GDPRManager;

constexpr const char* kPopUp = "GDPRPopUp(Clone)";

std::string In(const std::string& path) {
    return std::string(kPopUp) + "/" + path;
}

class ConsentPopUpTest : public TestHarness::GameTest {
  protected:
    // A first run in Europe: no consent stored, the bridge says the device is in Europe.
    void BootInEurope(glm::ivec2 screen = {1080, 1920}) {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(true));
        Boot({.screenSize = screen});
        ASSERT_TRUE(StepUntil([this] { return static_cast<bool>(Shown(In("FirstPage"))); }, 2.0))
            << "the consent pop-up did not open";
    }

    // The screen rectangle of an object (after a layout pass): min x, min y, max x, max y.
    [[nodiscard]] static glm::vec4 ScreenRect(const Engine::GameObject& object) {
        Engine::UI::Canvas::ForceUpdateCanvases();
        const auto corners = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
    }
    // Every drawn widget of the page on show, with its path.
    void ForEachWidget(
        const Engine::GameObject& object, const std::string& path,
        const std::function<void(const Engine::GameObject&, const std::string&)>& visit) {
        if (!object.activeInHierarchy()) {
            return;
        }
        if (object.GetComponent<Engine::UI::Graphic>() != nullptr) {
            visit(object, path);
        }
        for (const Engine::Transform* child : object.transform()->children()) {
            ForEachWidget(*child->gameObject(), path + "/" + child->gameObject()->name(), visit);
        }
    }

    [[nodiscard]] static bool ConsentsStored() {
        return Engine::PlayerPrefs::HasKey(
            Vorlin::Services::DevTools::Cache::DataCache::GetCacheKey(
                GDPRManager::CONSENT_CACHE_KEY));
    }
};

class ConsentPopUpScreenTest : public ConsentPopUpTest,
                               public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(ConsentPopUpScreenTest, TheFirstPageLiesOnTheScreenOverTheLoadingScreen) {
    const glm::ivec2 screen = GetParam();
    {
        BootInEurope(screen);
        // Still on the bootstrap's loading screen, which has no event system of its own.
        EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
        EXPECT_TRUE(Shown("MapLoader/FirstLoadingScreen"));

        EXPECT_TRUE(Shown(In("Background")));
        for (const char* part : {"Title", "Body", "YearOldToggle/Label", "AgreeToggle/Label",
                                 "PrivacyText", "PrivacyLink/Label", "AcceptButton/Label"}) {
            EXPECT_TRUE(Shown(In(std::string("FirstPage/") + part)));
        }
        for (const char* control : {"YearOldToggle", "AgreeToggle", "PrivacyLink", "AcceptButton",
                                    "ManageButton", "DeclineButton"}) {
            EXPECT_TRUE(CanClick(In(std::string("FirstPage/") + control)))
                << "the pop-up is above the loading screen and takes taps";
        }
        EXPECT_EQ(TextOf(In("FirstPage/AgreeToggle/Label")),
                  "I have read and accept the privacy policy");

        // The backdrop covers the screen; the page's widgets lie inside it and inside the panel.
        const glm::vec4 backdrop = ScreenRect(*FindPath(In("Background")));
        EXPECT_LE(backdrop.x, 0.0f);
        EXPECT_LE(backdrop.y, 0.0f);
        EXPECT_GE(backdrop.z, static_cast<float>(screen.x));
        EXPECT_GE(backdrop.w, static_cast<float>(screen.y));
        const Engine::GameObject& page = *FindPath(In("FirstPage"));
        const glm::vec4 panel = ScreenRect(page);
        EXPECT_GE(panel.x, 0.0f);
        EXPECT_GE(panel.y, 0.0f);
        EXPECT_LE(panel.z, static_cast<float>(screen.x));
        EXPECT_LE(panel.w, static_cast<float>(screen.y));
        int widgets = 0;
        ForEachWidget(page, In("FirstPage"),
                      [&](const Engine::GameObject& widget, const std::string& path) {
                          ++widgets;
                          const glm::vec4 area = ScreenRect(widget);
                          EXPECT_TRUE(area.x >= panel.x - 0.5f && area.y >= panel.y - 0.5f &&
                                      area.z <= panel.z + 0.5f && area.w <= panel.w + 0.5f)
                              << path << " leaves the panel";
                      });
        EXPECT_GE(widgets, 15);
        // The buttons are stacked, the one to play first.
        EXPECT_GT(ScreenCentreOf(*FindPath(In("FirstPage/AcceptButton"))).y,
                  ScreenCentreOf(*FindPath(In("FirstPage/ManageButton"))).y);
        EXPECT_GT(ScreenCentreOf(*FindPath(In("FirstPage/ManageButton"))).y,
                  ScreenCentreOf(*FindPath(In("FirstPage/DeclineButton"))).y);
        EXPECT_EQ(log().Count(LogType::Error), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, ConsentPopUpScreenTest,
                         ::testing::Values(glm::ivec2{1080, 1920}, glm::ivec2{432, 768},
                                           glm::ivec2{720, 1280}),
                         [](const ::testing::TestParamInfo<glm::ivec2>& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

TEST_F(ConsentPopUpTest, AcceptingOnTheFirstPageRecordsEveryConsentAndClosesThePopUp) {
    BootInEurope();
    // A tap on a switch's label flips it; the accept button waits for both switches.
    Tap(ScreenCentreOf(*FindPath(In("FirstPage/AgreeToggle/Label"))));
    EXPECT_FALSE(CanClick(In("FirstPage/AcceptButton")));
    ASSERT_TRUE(Click(In("FirstPage/AgreeToggle")));
    ASSERT_TRUE(CanClick(In("FirstPage/AcceptButton")));
    EXPECT_FALSE(ConsentsStored());

    ASSERT_TRUE(Click(In("FirstPage/AcceptButton")));
    Step();
    EXPECT_FALSE(Shown(In("FirstPage")));
    EXPECT_FALSE(Shown(In("Background")));
    for (const CONSENT_TARGET kind : {CONSENT_TARGET::ANALYTICS, CONSENT_TARGET::ADS,
                                      CONSENT_TARGET::COPPA, CONSENT_TARGET::ALREADY_READ}) {
        EXPECT_EQ(GDPRManager::Instance().GetUserConsent(kind), CONSENT_TYPE::ACCEPTED);
    }
    EXPECT_TRUE(ConsentsStored());
    // The game goes on to its first map, whose user interface takes the taps again.
    ASSERT_TRUE(StepUntil([] { return SceneManager::GetActiveScene().buildIndex() == 1; }, 15.0));
    EXPECT_FALSE(Shown(In("FirstPage")));

    // The next run remembers: no pop-up.
    Restart();
    StepSeconds(2.0);
    EXPECT_FALSE(Shown(In("FirstPage")));
    EXPECT_FALSE(Shown(In("Background")));
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

}  // namespace
