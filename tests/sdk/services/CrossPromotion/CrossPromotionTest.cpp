/*
 * Follows promoted apps from the backend's JSON to the shown ad: reading records, caching lists,
 * drawing by weight, downloading media, sizing widgets, handling clicks and running the
 * interstitial. App() builds the JSON, Reply() puts it on the test backend and StartManager()
 * creates the manager that preloads formats; tests then step frames until a promise settles or the
 * manager reports ready. An answer must be in place before the load that asks for it. The list
 * cache, the manager's static maps and the time scale outlive single calls, so several tests check
 * that they are emptied or restored.
 */
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/video/VideoPlayer.h"
#include "platform/vendors/StorePage.h"
#include "sdk/environment/Backend/BackendTest.h"
#include "sdk/services/CrossPromotion/CrossPromotionBehaviour.h"
#include "sdk/services/CrossPromotion/CrossPromotionController.h"
#include "sdk/services/CrossPromotion/CrossPromotionManager.h"
#include "sdk/services/CrossPromotion/CrossPromotionMediasView.h"
#include "sdk/services/CrossPromotion/SceneCrossPromoInterstitial.h"

namespace {

using namespace std::chrono_literals;
using namespace Vorlin::Services::MetaGame::CrossPromotion;
using BackendTests::TestBackend;
using Vorlin::Libs::JSON::JSONNode;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::GamingCloud::WorkspaceSettings;
namespace fs = std::filesystem;

// The tests set the answer, count hits and read request fields under this path, so it has to match
// the one the controller asks for.
constexpr const char* kRoute = "/public/cross_promotion/get/promotions";
// A video whose first box is an MP4 "ftyp" box, as the player checks.
const std::string kVideo = std::string(
                               "\0\0\0\x18"
                               "ftypmp42",
                               12) +
                           std::string(64, 'v');

std::string Host() {
    return std::string(WorkspaceSettings::StageHost());
}

// One promoted app: its creatives (id -> path on the backend) for one format.
std::string App(const std::string& slug, int weight, const std::string& format,
                const std::map<std::string, std::string>& creatives, bool isVideo) {
    // The map is walked in key order, so creatives appear sorted by id, whatever order the caller
    // wrote them in.
    std::string list;
    for (const auto& [id, path] : creatives) {
        list += std::string(list.empty() ? "" : ",") + R"({"creative_id":")" + id +
                R"(","url":"https://)" + Host() + path + R"("})";
    }
    // Every format gets the same 404 by 434 size. The widget test finds and replaces that exact
    // text, so a change in its spelling or spacing has to be made there too.
    return R"({"name":")" + slug + R"( Game","slug":")" + slug +
           R"(","icon_url":"https://media.invalid/i.png","iosAppId":"1","androidAppId":"com.maker.)" +
           slug + R"(","weight":)" + std::to_string(weight) +
           R"(,"organization":{"name":"Maker","slug":"maker"},"cross_promotion_config":{"links":{"web":"https://)" +
           Host() + R"(/track/web","android":"https://)" + Host() +
           R"(/track/click"},"impression_tracking_links":{}},"cross_promotion_medias":{")" +
           format + R"(":{"creatives":[)" + list +
           R"(],"config":{"width":404,"height":434,"isVideo":)" + (isVideo ? "true" : "false") +
           R"(,"disableSound":true,"doesLoop":true}}}})";
}

// A promise of nothing as one of true, for the fixture's outcome.
Platform::Promise<bool> Done(const Platform::Promise<void>& promise) {
    // A rejection skips the callback and passes through, so a failed download still shows up as
    // the outcome's error.
    return promise.Then([] { return true; });
}

class CrossPromotionTest : public BackendTests::BackendTest {
  protected:
    void SetUp() override {
        // The base fixture comes first, because the test assets written to below belong to it.
        BackendTest::SetUp();
        // The test assets hold the shipped interstitial scene as the only scene of the build.
        std::ifstream scene(fs::path(DUNMERE_ASSETS_DIR) / "scenes" /
                            "CrossPromoInterstitial.json");
        std::stringstream text;
        text << scene.rdbuf();
        assets().Write("scenes/CrossPromoInterstitial.json", text.str());
        // The interstitial test loads the scene by name, so the build list has to contain it.
        assets().Write("scenes/build.json", R"({"scenes": ["CrossPromoInterstitial"]})");
    }

    // Takes one or more App() texts joined by commas and replaces the earlier answer. Lists that
    // are already cached do not change.
    void Reply(const std::string& appsJson) {
        backend().SetData(kRoute, R"({"applications":[)" + appsJson + "]}");
    }
    CrossPromotionManager& StartManager(std::vector<CROSSPROMOTION_FORMAT> formats) {
        auto* object = Engine::GameObject::Create("CrossPromotion");
        auto* manager = object->AddComponent<CrossPromotionManager>();
        // The formats are set before the first frame runs, so the manager has them when it starts
        // preloading. An empty list gives a manager that the test drives by hand.
        manager->preloadFormats = std::move(formats);
        Step();
        return *manager;
    }
    static fs::path MediaFolder() {
        return Engine::Application::persistentDataPath() / CrossPromotionManager::MEDIA_FOLDER;
    }
    // Uses the error-code forms, so a media folder that does not exist yet gives an empty list
    // instead of an exception. The order of entries is unspecified; sort them before comparing
    // more than one.
    static std::vector<std::string> MediaFiles() {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator it(MediaFolder(), error), end; !error && it != end;
             it.increment(error)) {
            names.push_back(it->path().filename().string());
        }
        return names;
    }
};

TEST_F(CrossPromotionTest, ARecordReadsChecksItsPartsAndBuildsTrackedLinks) {
    const auto json =
        JSONNode::Parse(App("other", 2, "video_square_404_434", {{"c1", "/m/c1.mp4"}}, true))
            .As<JSONObject>();
    auto model = CrossPromotionModel::Make(json, CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434);
    ASSERT_TRUE(model->InitWithCheck(json));
    EXPECT_EQ(model->Weight(), 2);
    // The draw has a single creative to choose from, so the result is certain.
    EXPECT_EQ(model->GetRandomCreativeId(), "c1");
    ASSERT_TRUE(model->FormatConfig());
    EXPECT_TRUE(model->FormatConfig()->DoesLoop);

    // Read back from its own JSON, it is the same record.
    auto copy = CrossPromotionModel::Make(model->ToJSON(), model->AdsFormatEnum());
    EXPECT_EQ(copy->ToJSON()->ToString(), model->ToJSON()->ToString());

    // The android link wins over the web one; the site id names the app, format and creative.
    ASSERT_TRUE(
        Settle(Vorlin::Services::GamingCloud::ApplicationController::GetSelectedApplication(false))
            .value);
    // The selected application was loaded just before because site_id begins with its slug. %24 is
    // an encoded dollar sign, so the id reads dunmere$video_square_404_434$C.
    const auto first = model->ClickTrackingLinks()->GetURL("video_square_404_434", "C");
    const auto second = model->ClickTrackingLinks()->GetURL("video_square_404_434", "C");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->starts_with("https://" + Host() + "/track/click?advertising_id="));
    EXPECT_NE(first->find("&site_id=dunmere%24video_square_404_434%24C&remote_click_id="),
              std::string::npos)
        << *first;
    EXPECT_NE(*first, *second);  // a fresh click id each time

    // Without an icon the record is incomplete and keeps only what came before it.
    auto iconless =
        JSONNode::Parse(R"({"name":"N","slug":"s","cross_promotion_config":{}})").As<JSONObject>();
    auto partial = CrossPromotionModel::Make(CROSSPROMOTION_FORMAT::POPUP);
    EXPECT_FALSE(partial->InitWithCheck(iconless));
    EXPECT_EQ(partial->Name(), "N");
    // The JSON does have a cross_promotion_config, but it is read after the icon, so the missing
    // icon stops the reading before the links are built.
    EXPECT_FALSE(partial->ClickTrackingLinks());
}

TEST_F(CrossPromotionTest, PromotionsLoadCacheFirstForSevenDays) {
    Reply(App("one", 1, "popup", {{"p1", "/m/p1.png"}}, false));
    const auto first =
        Settle(CrossPromotionController::GetCrossPromos(CROSSPROMOTION_FORMAT::POPUP));
    ASSERT_TRUE(first.value) << first.message();
    ASSERT_EQ(first.value->size(), 1u);
    EXPECT_EQ(first.value->front()->Slug(), "one");
    EXPECT_EQ(backend().Hits(kRoute), 1);
    // at() throws if the request lacks the field, so a missing parameter fails the test as surely
    // as a wrong one.
    ASSERT_EQ(backend().Requests(kRoute).front().fields.at("format"), "popup");
    EXPECT_EQ(backend().Requests(kRoute).front().fields.at("platform"), "android");
    // The cache key holds both format and platform, which keeps the lists of different formats
    // apart.
    EXPECT_TRUE(DataCache::GetJSONArray("CROSS_PROMOTION_APPS_popup_android"));

    // The backend now offers another app, so seeing "one" again can only mean that the cache
    // answered.
    Reply(App("two", 1, "popup", {{"p2", "/m/p2.png"}}, false));
    // 24 * 7 - 1 = 167 hours leaves the list one hour short of its limit. The two hours added
    // later make 169, past the 168 of seven days.
    wallClock().Advance(std::chrono::hours(24 * 7 - 1));
    const auto cached =
        Settle(CrossPromotionController::GetCrossPromos(CROSSPROMOTION_FORMAT::POPUP));
    ASSERT_TRUE(cached.value);
    EXPECT_EQ(cached.value->front()->Slug(), "one");
    EXPECT_EQ(backend().Hits(kRoute), 1);

    // Past seven days the backend is asked again.
    wallClock().Advance(std::chrono::hours(2));
    (void)Settle(CrossPromotionController::GetCrossPromos(CROSSPROMOTION_FORMAT::POPUP));
    // Checks that a second request went out, whichever list the call above settled with.
    EXPECT_TRUE(StepUntil([&] { return backend().Hits(kRoute) == 2; }));
}

TEST_F(CrossPromotionTest, OfflineTheShippedDefaultAnswers) {
    std::ifstream file(fs::path(DUNMERE_SERVICES_TEST_DATA) / "CrossPromotion" / "data" /
                       "cross_promotion_apps_popup_android.json");
    std::stringstream text;
    text << file.rdbuf();
    // The shipped file's name is the cache key in lower case plus .json. Nothing has been cached
    // in this test, so with the host unreachable this file is the one source left.
    Ship("cross_promotion_apps_popup_android.json", text.str());
    TestBackend::Unreachable(transport(), Host());
    const auto loaded =
        Settle(CrossPromotionController::GetCrossPromos(CROSSPROMOTION_FORMAT::POPUP));
    ASSERT_TRUE(loaded.value) << loaded.message();
    ASSERT_EQ(loaded.value->size(), 1u);
    EXPECT_EQ(loaded.value->front()->Slug(), "shipped-game");
}

TEST_F(CrossPromotionTest, TheWeightedDrawFollowsTheWeights) {
    // Names the apps app0, app1 and so on by position, so that the counts can be matched to the
    // expected shares by index.
    auto list = [](const std::vector<int>& weights) {
        CrossPromotionList apps;
        for (std::size_t i = 0; i < weights.size(); ++i) {
            apps.push_back(CrossPromotionModel::Make(
                JSONNode::Parse(App("app" + std::to_string(i), weights[i], "popup", {}, false))
                    .As<JSONObject>(),
                CROSSPROMOTION_FORMAT::POPUP));
        }
        return apps;
    };
    struct Case {
        std::vector<int> weights;
        std::vector<double> shares;
        int draws;
    };
    // Weights 1, 3 and 0 add up to 4, giving shares of 0.25, 0.75 and 0. That draw is random, so
    // it gets 1200 rounds; the other cases have one possible winner and need only 50.
    const std::vector<Case> cases = {
        {{1, 3, 0}, {0.25, 0.75, 0.0}, 1200},
        {{0, 0, 0}, {0.0, 0.0, 1.0}, 50},  // all zero: the last one
        {{-5, 2}, {0.0, 1.0}, 50},         // a negative weight counts as zero
        {{-1, -1}, {0.0, 1.0}, 50},
    };
    // A fixed seed makes the draws the same on every run, so the tolerance cannot fail by chance
    // now and then.
    Engine::Random::InitState(1234);
    for (const auto& c : cases) {
        const int draws = c.draws;
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        const auto apps = list(c.weights);
        std::map<std::string, int> counts;
        for (int i = 0; i < draws; ++i) {
            ++counts[CrossPromotionController::GetRandomCrossPromo(apps)->Slug()];
        }
        for (std::size_t i = 0; i < c.shares.size(); ++i) {
            // An app that was not drawn has no entry yet; operator[] adds it with a count of zero,
            // which is the share expected of it.
            EXPECT_NEAR(counts["app" + std::to_string(i)] / double(draws), c.shares[i], 0.05);
        }
    }
    // An empty list gives an empty record and not a null pointer, so callers can read the slug
    // without a check.
    EXPECT_EQ(CrossPromotionController::GetRandomCrossPromo(CrossPromotionList{})->Slug(), "");
}

TEST_F(CrossPromotionTest, AVideoCreativeIsDownloadedOnceAndReused) {
    backend().SetFile("/m/c1.mp4", {200, kVideo});
    Reply(App("other", 1, "video_square_404_434", {{"c1", "/m/c1.mp4"}}, true));
    // Kept as a pointer because it is set again after the restart, when the first manager is gone.
    auto* manager = &StartManager({CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434});
    ASSERT_TRUE(StepUntil([&] {
        return manager->IsCrossPromoReady(CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434, nullptr);
    }));
    // The file is named after app slug, format and creative id joined by dollar signs, with the
    // extension of the download's URL.
    EXPECT_EQ(MediaFiles(), std::vector<std::string>{"other$video_square_404_434$c1.mp4"});
    EXPECT_EQ(backend().Hits("/m/c1.mp4"), 1);
    ASSERT_EQ(CrossPromotionManager::CrossPromoUIInstances().size(), 1u);

    // The manager's players go with it, and so do the UI managers over them.
    Engine::Destroy(manager->gameObject());
    Step();
    EXPECT_TRUE(CrossPromotionManager::CrossPromoUIInstances().empty());
    EXPECT_TRUE(CrossPromotionManager::CrossPromoIdsPerFormats()["video_square_404_434"].empty());

    // A new process finds the promotions in the cache and the video on the device.
    RestartProcess();
    manager = &StartManager({CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434});
    ASSERT_TRUE(StepUntil([&] {
        return manager->IsCrossPromoReady(CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434, nullptr);
    }));
    // The backend's counters span both processes, so a count still at 1 means that neither the
    // video nor the list was fetched again.
    EXPECT_EQ(backend().Hits("/m/c1.mp4"), 1);
    EXPECT_EQ(backend().Hits(kRoute), 1);
}

TEST_F(CrossPromotionTest, AFailedOrRefusedDownloadLeavesNoFile) {
    auto& manager = StartManager({});
    struct Case {
        const char* name;
        std::string creativeId;
        TestBackend::Reply reply;
        bool cutShort;
    };
    // The first three cases fail during or after the transfer. "climbs out" has an id that would
    // lead out of the media folder if it were used in a file name.
    const std::vector<Case> cases = {
        {"HTTP error", "c404", {404, "missing"}, false},
        {"empty body", "cempty", {200, ""}, false},
        {"cut short", "ccut", {200, kVideo}, true},
        {"climbs out", "../../escape", {200, kVideo}, false},
        {"backslash", "a\\b", {200, kVideo}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop variable is a reference into the vector, so the subtraction gives the case's
        // index. "climbs out" stands at index 3 and gets /m/3.mp4.
        const std::string path = "/m/" + std::to_string(&c - cases.data()) + ".mp4";
        backend().SetFile(path, c.reply, c.cutShort);
        auto model = CrossPromotionModel::Make(
            JSONNode::Parse(App("other", 1, "video_square_404_434", {{c.creativeId, path}}, true))
                .As<JSONObject>(),
            CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434);
        // Names the chosen creative for the format. It is set before the manager is called, just
        // as it is before CreateVideoPlayer in the next test.
        CrossPromotionManager::CrossPromoCurrentCreativesIdBeforeInit()["video_square_404_434"] =
            c.creativeId;
        const auto outcome = Settle(Done(manager.DownloadCrossPromoLocally(model)));
        EXPECT_TRUE(outcome.error);
        EXPECT_TRUE(MediaFiles().empty()) << ::testing::PrintToString(MediaFiles());
    }
    // MediaFiles() looks inside the media folder alone, so a file written above it has to be
    // looked for separately.
    EXPECT_FALSE(fs::exists(Engine::Application::persistentDataPath() / "escape.mp4"));
    // No request at all for "climbs out": the id is refused before the download starts, not after
    // the bytes have arrived.
    EXPECT_EQ(backend().Hits("/m/3.mp4"), 0);
}

TEST_F(CrossPromotionTest, APlayerThatNeverPreparesTimesOut) {
    auto& manager = StartManager({});
    // Short enough to step through: 60 frames stay within the two seconds, and the 70 after them
    // go past the limit.
    manager.prepareTimeout = 2.0f;
    auto model = CrossPromotionModel::Make(
        JSONNode::Parse(App("other", 1, "video_square_404_434", {{"s1", "/m/s1.mp4"}}, true))
            .As<JSONObject>(),
        CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434);
    CrossPromotionManager::CrossPromoCurrentCreativesIdBeforeInit()["video_square_404_434"] = "s1";
    manager.CreateVideoPlayer(model, false);  // streams while the device is online
    ASSERT_NE(manager.gameObject()->GetComponent<Engine::VideoPlayer>(), nullptr);
    // The connection goes after the player was created, so the player exists but cannot finish
    // preparing.
    runtime().application().internetReachability = Engine::NetworkReachability::NotReachable;
    Step(60);
    EXPECT_TRUE(manager.gameObject()->GetComponent<Engine::VideoPlayer>()->isPreparing());
    Step(70);
    // On timeout the manager removes the player component itself, so nothing is left that could
    // become ready later.
    EXPECT_EQ(manager.gameObject()->GetComponent<Engine::VideoPlayer>(), nullptr);
    EXPECT_FALSE(manager.IsCrossPromoReady(CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434, model));
    EXPECT_TRUE(CrossPromotionManager::CrossPromoUIInstances().empty());
}

// A widget that lays its promotion out in a rectangle.
class SizedWidget final : public CrossPromotionBehaviour {
  public:
    void DisplayAds(const CrossPromotionModelRef&) override { ResizeElement(rect); }
    // Not owned. It is set while the object is still inactive, so it is valid by the time
    // DisplayAds() runs.
    Engine::RectTransform* rect = nullptr;
};

TEST_F(CrossPromotionTest, TheWidgetFitsItsFormatSizeAndLeavesASizelessOne) {
    struct Case {
        std::string config;
        glm::vec2 size;
    };
    // 0.8 * 1080 = 864 and 864 / 400 = 2.16, while the height would allow 0.8 * 1920 / 200 = 7.68.
    // The smaller factor wins: 200 * 2.16 = 432. A zero or absent width leaves the rectangle at
    // its 50 by 60.
    const std::vector<Case> cases = {
        // 0.8 of a 1080 x 1920 screen: the width limits, 864 / 400.
        {R"("width":400,"height":200)", {864, 432}},
        {R"("width":0,"height":200)", {50, 60}},
        {R"("height":200)", {50, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.config);
        std::string app = App("other", 1, "popup", {{"p1", "/m/p1.png"}}, false);
        // 24 is the length of the replaced text "width":404,"height":434 with its quotes. The rest
        // of the config stays valid JSON around it.
        app.replace(app.find(R"("width":404,"height":434)"), 24, c.config);
        Reply(app);
        // Without this the second case would be served the first case's list, which stays in the
        // cache for seven days.
        DataCache::RemoveOne("CROSS_PROMOTION_APPS_popup_android");
        auto* object = Engine::GameObject::Create("Widget");
        // Kept inactive until the rectangle is assigned, so the widget does not start its load
        // while rect is still null.
        object->SetActive(false);
        auto* rect = object->AddComponent<Engine::RectTransform>();
        rect->SetSizeDelta({50, 60});
        auto* widget = object->AddComponent<SizedWidget>();
        widget->rect = rect;
        object->SetActive(true);
        ASSERT_TRUE(StepUntil([&] { return widget->promotion() != nullptr; }));
        EXPECT_NEAR(rect->sizeDelta().x, c.size.x, 0.01f);
        EXPECT_NEAR(rect->sizeDelta().y, c.size.y, 0.01f);
    }
}

TEST_F(CrossPromotionTest, NoAdsSwitchesTheFeatureOff) {
    // Set before the manager starts, so that even its preloading sees the answer and sends no
    // request.
    CrossPromotionController::SetNoAdsQuery([] { return true; });
    Reply(App("other", 1, "popup", {{"p1", "/m/p1.png"}}, false));
    auto& manager = StartManager({CROSSPROMOTION_FORMAT::POPUP});
    // With the feature off, Init() resolves without doing anything, whereas asking to show an ad
    // is rejected with a message.
    EXPECT_TRUE(Settle(Done(manager.Init(CROSSPROMOTION_FORMAT::POPUP))).value);
    EXPECT_EQ(backend().Hits(kRoute), 0);
    EXPECT_FALSE(manager.IsCrossPromoReady(CROSSPROMOTION_FORMAT::POPUP, nullptr));
    const auto shown = Settle(manager.CheckAndShowCrossPromo(CROSSPROMOTION_FORMAT::POPUP, "menu"));
    EXPECT_EQ(shown.message(), "Cross promo disabled because of No Ads");
}

TEST_F(CrossPromotionTest, AClickSendsTheTrackingRequestAndOpensTheStorePage) {
    Reply(App("other", 1, "popup", {{"p1", "/m/p1.png"}}, false));
    auto& manager = StartManager({CROSSPROMOTION_FORMAT::POPUP});
    ASSERT_TRUE(StepUntil(
        [&] { return manager.IsCrossPromoReady(CROSSPROMOTION_FORMAT::POPUP, nullptr); }));

    auto* overlay = Engine::GameObject::Create("Overlay");
    overlay->SetActive(false);
    auto* object = Engine::GameObject::Create("View");
    object->SetActive(false);
    auto* view = object->AddComponent<CrossPromotionMediasView>();
    // Format and overlay are set while the object is inactive, because activating it starts the
    // load for that format.
    view->crossPromoFormat = CROSSPROMOTION_FORMAT::POPUP;
    view->resumeOverlay = overlay;
    object->SetActive(true);
    ASSERT_TRUE(StepUntil([&] { return view->PromotedApplication != nullptr; }));
    EXPECT_EQ(view->crossPromoId(), "other$popup$p1");

    view->GoToStore();
    EXPECT_TRUE(overlay->activeSelf());
    // Leaving for the store stops game time as well as showing the overlay. ClickToResume() has to
    // undo both.
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return backend().Hits("/track/click") == 1; }));
    const auto click = backend().Requests("/track/click").front();
    // The parts are the game's own slug, the format and then the whole cross-promotion id,
    // other$popup$p1. That is why the format appears twice.
    EXPECT_EQ(click.fields.at("site_id"), "dunmere$popup$other$popup$p1");
    EXPECT_FALSE(click.fields.at("advertising_id").empty());
    // 36 characters is the length of a UUID written with its hyphens.
    EXPECT_EQ(click.fields.at("remote_click_id").size(), 36u);
    // The cast to a reference throws if some other store page is installed, so the check below
    // cannot read the wrong object.
    const auto& store = dynamic_cast<Platform::StorePageLogger&>(Platform::Vendors::StorePage());
    EXPECT_EQ(store.opened(), std::vector<std::string>{"com.maker.other"});

    view->ClickToResume();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(CrossPromotionTest, TheInterstitialOpensBesideTheGameAndRestoresTime) {
    auto& manager = StartManager({});
    // Not prepared: refused without loading the scene.
    const auto early = Settle(CrossPromotionController::GetInterstitial("menu"));
    EXPECT_EQ(early.message(), "CrossPromo is not ready");

    backend().SetFile("/m/i1.mp4", {200, kVideo});
    Reply(App("other", 1, "video_interstitial_320_570", {{"i1", "/m/i1.mp4"}}, true));
    (void)manager.Init(CROSSPROMOTION_FORMAT::VIDEO_INTERSTITIAL_320_570);
    ASSERT_TRUE(StepUntil([&] {
        return manager.IsCrossPromoReady(CROSSPROMOTION_FORMAT::VIDEO_INTERSTITIAL_320_570,
                                         nullptr);
    }));

    // Taken before the ad opens, to show afterwards that the game's scene is still loaded and
    // still the active one.
    const Engine::Scene game = Engine::SceneManager::GetActiveScene();
    // A value other than the usual 1 tells restoring the earlier scale apart from merely setting
    // it back to normal.
    Engine::Time::SetTimeScale(0.5f);
    // Watched and not settled here: the promise stays open until the ad is closed, so waiting for
    // it at this point would not end.
    const auto shown = Watch(CrossPromotionController::GetInterstitial("menu"));
    ASSERT_TRUE(StepUntil(
        [] { return Engine::SceneManager::GetSceneByName("CrossPromoInterstitial").isLoaded(); }));
    Step();
    EXPECT_TRUE(game.isLoaded());
    EXPECT_EQ(Engine::SceneManager::GetActiveScene(), game);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    auto* root = Engine::SceneManager::GetSceneByName("CrossPromoInterstitial")
                     .GetRootGameObjects()
                     .front()
                     ->GetComponent<SceneCrossPromoInterstitial>();
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(root->CloseButton);
    // The button starts hidden and appears after the delay, so the player cannot close the ad at
    // once.
    EXPECT_FALSE(root->CloseButton->activeSelf());
    ASSERT_NE(root->InterstitialView(), nullptr);
    EXPECT_EQ(root->InterstitialView()->location, "menu");

    // Three seconds of real time while game time stands still.
    Step(170);
    EXPECT_FALSE(root->CloseButton->activeSelf());
    Step(15);
    EXPECT_TRUE(root->CloseButton->activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);

    // Closing settles the promise with true, unloads the ad's scene and puts the time scale back
    // to the 0.5 set before it opened.
    root->CloseAd();
    ASSERT_TRUE(StepUntil([&] { return shown->settled(); }));
    ASSERT_TRUE(shown->value);
    EXPECT_TRUE(*shown->value);
    EXPECT_FALSE(Engine::SceneManager::GetSceneByName("CrossPromoInterstitial").IsValid());
    EXPECT_EQ(Engine::Time::timeScale(), 0.5f);
}

}  // namespace
