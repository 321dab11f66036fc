// The hub of the maker's other apps against the local backend: the running application kept
// apart, answers from memory, and a row that opens an app's link when tapped.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Analytics/AnalyticsTest.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/util/Base64.h"
#include "sdk/environment/Backend/SocialBackendTest.h"
#include "sdk/services/Hub/AppLineBehaviour.h"
#include "sdk/services/Hub/GlobalAppManager.h"

namespace {

using AnalyticsTests::PROVIDERS;
using AnalyticsTests::RecordingProvider;
using BackendTests::SocialRoutes;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsParameters;
using Vorlin::Services::MetaGame::CrossPromotion::CrossPromotionModelRef;
using Vorlin::Services::MetaGame::Hub::AppLineBehaviour;
using Vorlin::Services::MetaGame::Hub::GlobalAppManager;
using Apps = std::vector<CrossPromotionModelRef>;

// One hub entry; without a click link it fails the model's check.
std::string App(const std::string& slug, bool withLink = true) {
    const std::string links =
        withLink ? R"({"android":"https://track.example/)" + slug + R"("})" : "{}";
    // The name is the slug plus " Game", which lets the tests tell the two apart: "quarry Game" is
    // what the analytics event carries later.
    return R"({"name":")" + slug + R"( Game","slug":")" + slug +
           R"(","icon_url":"https://media.example/icons/)" + slug +
           R"(.png","organization":{"name":"Maker","slug":"maker"},"cross_promotion_config":{"links":)" +
           links + R"(,"impression_tracking_links":{}}})";
}

// Joins the slugs in list order, each followed by a space, so the expected texts end in one:
// "quarry tides ". Order, omissions and duplicates all show in a single comparison.
std::string Slugs(const Apps& apps) {
    std::string slugs;
    for (const auto& app : apps) {
        slugs += app->Slug() + " ";
    }
    return slugs;
}

class GlobalAppManagerTest : public BackendTests::SocialBackendTest {
  protected:
    void SetUp() override {
        SocialBackendTest::SetUp();
        // Replaces the route set by default, under which the hub answers "OFFLINE SELECTED" and
        // sends nothing. The requests then reach the test backend without an account.
        GlobalAppManager::SetBackendRoute(&SocialRoutes::PostWithoutAccount);
        // "dunmere" is the running application of the fixture.
        routes.SetHub("[" + App("quarry") + "," + App("dunmere") + "," + App("broken", false) +
                      "," + App("tides") + "]");
    }
    // The icon of the app, shipped as an image record.
    void ShipIcon(const std::string& slug) {
        // A real PNG is encoded on the spot, so that the loader has valid image bytes to decode.
        Engine::Texture2D texture(4, 4);
        const auto png = texture.EncodeToPNG();
        // The record's path follows the icon_url built by App: host and path without the scheme,
        // with .json in place of .png. Change one and the other must follow, or the icon is not
        // found.
        Ship("medias/media.example/icons/" + slug + ".json",
             R"([{"suffix": "", "image64": ")" +
                 Engine::Base64Encode(std::string(png->begin(), png->end())) + R"("}])");
    }
};

TEST_F(GlobalAppManagerTest, TheRunningAppIsKeptApartFromTheOthersAndTheListIsAskedOnce) {
    const auto others = Settle(GlobalAppManager::GetOtherApps("ignored"));
    ASSERT_TRUE(others.value) << others.message();
    // In the answer's order, without the running application and the incomplete entry.
    EXPECT_EQ(Slugs(*others.value), "quarry tides ");
    const auto sent = backend().Requests("/application/get/hub");
    ASSERT_EQ(sent.size(), 1u);
    // The prefix sent is not the "ignored" passed by the caller.
    EXPECT_EQ(sent[0].fields.at("prefix"), "Pellum");

    const auto self = Settle(GlobalAppManager::GetThisApp("ignored"));
    // Two levels are checked: the outer value says that the call succeeded, the inner one that a
    // model was found.
    ASSERT_TRUE(self.value && *self.value) << self.message();
    EXPECT_EQ((*self.value)->Slug(), "dunmere");
    EXPECT_EQ(Slugs(*Settle(GlobalAppManager::GetOtherApps("x")).value), "quarry tides ");
    // Still the one request from the first call: the running app and the repeated list both came
    // from that answer.
    EXPECT_EQ(backend().Hits("/application/get/hub"), 1);
}

TEST_F(GlobalAppManagerTest, WithoutTheRunningAppTheBackendIsAskedAgainAndFailuresReachTheCaller) {
    routes.SetHub("[" + App("quarry") + "]");
    const auto self = Settle(GlobalAppManager::GetThisApp("x"));
    ASSERT_TRUE(self.value) << self.message();
    // An answer without the running app is a success holding a null model, not a failure, so
    // callers must test the model too.
    EXPECT_FALSE(*self.value);
    (void)Settle(GlobalAppManager::GetThisApp("x"));
    // A null result is not remembered, so the second call asks again, unlike the list of other
    // apps.
    EXPECT_EQ(backend().Hits("/application/get/hub"), 2);

    // The reply itself has status 200 and the refusal stands in its body, so the message must be
    // read from there.
    backend().SetReply("/application/get/hub",
                       {200, BackendTests::TestBackend::Refusal(500, "down")});
    EXPECT_EQ(Settle(GlobalAppManager::GetThisApp("x")).message(), "down");
    // The other apps came with the first answer and are kept.
    EXPECT_EQ(Slugs(*Settle(GlobalAppManager::GetOtherApps("x")).value), "quarry ");
    // Two requests without the app and the refused one make three. GetOtherApps adds none, as the
    // failure did not clear its list.
    EXPECT_EQ(backend().Hits("/application/get/hub"), 3);
}

TEST_F(GlobalAppManagerTest, InTheOfflineAccountModeTheHubStaysEmpty) {
    // Undoes the route chosen in SetUp, which brings back the offline behaviour tested here.
    GlobalAppManager::ResetBackendRoute();
    EXPECT_EQ(Settle(GlobalAppManager::GetOtherApps("x")).message(), "OFFLINE SELECTED");
    EXPECT_FALSE(GlobalAppManager::apps());
    EXPECT_EQ(backend().Hits("/application/get/hub"), 0);
}

TEST_F(GlobalAppManagerTest, ATapOnARowReportsTheAppAndOpensItsLink) {
    // Shared between the test and the provider's factory, so the events can be read here although
    // the provider belongs to the analytics service.
    auto recording = std::make_shared<AnalyticsTests::Recording>();
    AnalyticsCenter::RegisterProviderFactory(PROVIDERS::GCP, [recording] {
        return std::make_unique<RecordingProvider>(PROVIDERS::GCP, recording);
    });
    AnalyticsCenter::Init();
    std::vector<std::string> opened;
    Engine::Application::SetUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    // Only quarry gets an icon. The second half of the test relies on tides having none.
    ShipIcon("quarry");

    auto* object = Engine::GameObject::Create("Row");
    auto* line = object->AddComponent<AppLineBehaviour>();
    line->Icon = object->AddComponent<Engine::UI::Image>();
    line->button = object->AddComponent<Engine::UI::Button>();
    const auto others = Settle(GlobalAppManager::GetOtherApps("x"));
    ASSERT_TRUE(others.value) << others.message();
    line->Init(others.value->at(0));
    // The tap handler depends on the icon, so the tap has to wait until the sprite is there.
    ASSERT_TRUE(StepUntil([&] { return line->IconSprite() != nullptr; }));
    line->button->onClick.Invoke();
    Step(30);  // the analytics front's waits

    ASSERT_EQ(opened.size(), 1u);
    // The question mark is part of the check: the link is opened with query parameters added to
    // the address from the hub.
    EXPECT_TRUE(opened[0].starts_with("https://track.example/quarry?")) << opened[0];
    ASSERT_EQ(recording->Events(PROVIDERS::GCP, "HUB_APP_CLICKED"), 1);
    const auto event = recording->Of(PROVIDERS::GCP).back();
    EXPECT_EQ(event.value, 1.0f);
    EXPECT_EQ(event.parameters.Find("APP_NAME")->ToString(), "quarry Game");
    EXPECT_EQ(event.parameters.Find("TYPE")->ToString(), others.value->at(0)->AdsFormat());
    // Rules out that the comparison above passed with two empty texts.
    EXPECT_FALSE(others.value->at(0)->AdsFormat().empty());

    // A row whose icon cannot be loaded gets no tap handler.
    auto* other = Engine::GameObject::Create("Other");
    auto* bare = other->AddComponent<AppLineBehaviour>();
    bare->button = other->AddComponent<Engine::UI::Button>();
    bare->Init(others.value->at(1));
    Step(5);
    bare->button->onClick.Invoke();
    EXPECT_FALSE(bare->IconSprite());
    // The count is still that of the first row's tap.
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
