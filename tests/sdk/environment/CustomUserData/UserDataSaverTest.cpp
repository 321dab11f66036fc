/*
 * Tests the user data saver against the stateful save routes of the local backend. Values are set
 * in modules in memory, cached on the device, pushed to the backend and pulled back, and a
 * simulated restart between steps shows which of them were really stored. The fixture installs the
 * routes and gives the saver a backend road before each test. Where a test needs a particular
 * answer, it sets a canned reply, which wins over the stateful routes.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Backend/BackendTest.h"
#include "../Backend/UserDataRoutes.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/CustomUserData/UserDataSaver.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Request/RequestHandler.h"

namespace BackendTests {
namespace {

using namespace Vorlin::Libs::JSON;
using namespace Vorlin::Services::CustomUserData;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::DevTools::Request::APIResponseRef;
using Vorlin::Services::DevTools::Request::RequestHandler;
using Vorlin::Services::GamingCloud::Session;

// A module whose own initialisation after a pull fails: resolving false, or rejecting.
class FailingModule final : public DataSaveModule {
  public:
    FailingModule() : DataSaveModule(-1, TIME_UNIT::Milliseconds, false) {}
    using DataSaveModule::Init;
    // The using line above keeps the base class's other Init overloads visible, which this
    // override would otherwise hide. A null object gives the value 0.
    void Init(const JSONObjectRef& json) override { value = json ? json->Get("v").ToInt() : 0; }
    [[nodiscard]] JSONObjectRef ToJSON() const override {
        auto json = JSONObject::Create();
        json->Set("v", JSONNodeRef(value));
        return json;
    }
    // Offers both ways to fail: a rejection carries a message that the pull's error can quote,
    // while a plain false leaves only the module's name to report.
    Platform::Promise<bool> CustomInit() override {
        if (reject) {
            return Platform::Promise<bool>::Rejected(std::runtime_error("no shelf for it"));
        }
        return Platform::Promise<bool>::Resolved(false);
    }
    int value = 0;
    bool reject = false;
};

class UserDataSaverTest : public BackendTest {
  protected:
    // The base fixture is set up first, because the routes are installed on its backend.
    void SetUp() override {
        BackendTest::SetUp();
        routes_.Install(backend());
        GoOnline();
    }

    // The saver's road as an online account build has it: the request layer's player post,
    // here without the account start-up that the offline account mode refuses.
    static void GoOnline() {
        UserDataSaver::SetBackendRoute([](const std::string& route, const JSONObjectRef& params) {
            return RequestHandler::Post(route, params, false);
        });
    }
    // The road is installed again after the restart, so that a test can go on pushing and pulling.
    void Restart() {
        RestartProcess();
        GoOnline();
    }
    // The module's cache entry as JSON text ("" without a valid one).
    static std::string CachedText(const std::string& name) {
        const JSONObjectRef entry = DataCache::GetJSONObject(UserDataSaver::GetCacheKey(name));
        return entry ? entry->ToString() : std::string();
    }
    // The object a request posted under the field.
    static JSONObjectRef Posted(const TestBackend::Received& received, const std::string& key) {
        // The object travels as JSON text inside a form field, so it is parsed again before a test
        // compares it.
        return JSON::Parse(TestBackend::Field(received, key)).As<JSONObject>();
    }
    const UserDataRoutes& routes() const { return routes_; }

  private:
    UserDataRoutes routes_;
};

TEST_F(UserDataSaverTest, FreeFormValuesStayInMemoryUntilCachedAndSurviveARestart) {
    // Values set without naming a module live in the module "default". 0.25 has an exact binary
    // form, so its cached text can be compared literally.
    UserDataSaver::SetInt("level", 3);
    UserDataSaver::SetString("name", "Ada");
    UserDataSaver::SetFloat("ratio", 0.25F);
    EXPECT_EQ(UserDataSaver::GetInt("level", 0), 3);
    EXPECT_EQ(UserDataSaver::GetString("name", ""), "Ada");
    EXPECT_FLOAT_EQ(UserDataSaver::GetFloat("ratio", 0.0F), 0.25F);
    EXPECT_EQ(UserDataSaver::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(UserDataSaver::GlobalDataHasKey("missing"));
    // Setting values has written nothing to the cache yet; the explicit call below does.
    EXPECT_EQ(CachedText("default"), "");

    UserDataSaver::Cache();
    EXPECT_EQ(CachedText("default"), R"({"level":3,"name":"Ada","ratio":0.25})");

    Restart();
    EXPECT_EQ(UserDataSaver::GetInt("level", 0), 3);
    EXPECT_EQ(UserDataSaver::GetString("name", ""), "Ada");
    UserDataSaver::DeleteGlobalData("name");
    EXPECT_FALSE(UserDataSaver::GlobalDataHasKey("name"));
    EXPECT_TRUE(UserDataSaver::GlobalDataHasKey("level"));
    // Deleting everything empties the default module but leaves it registered, hence the one
    // module counted at the end.
    UserDataSaver::DeleteGlobalData();
    EXPECT_EQ(UserDataSaver::GetGlobalSave()->ToJSON()->ToString(), "{}");
    EXPECT_EQ(UserDataSaver::Modules().size(), 1U);
}

TEST_F(UserDataSaverTest, EachModuleWritesItsShapeAndReadsItBack) {
    auto iap = std::make_shared<IapSaveModule>();
    auto score = std::make_shared<ScoreSaveModule>();
    auto shop = std::make_shared<ShopSaveModule>();
    EXPECT_EQ(iap->ToJSON()->ToString(), R"({"noads":false})");
    EXPECT_EQ(score->ToJSON()->ToString(), R"({"score":0,"BestScores":[]})");
    EXPECT_EQ(shop->ToJSON()->ToString(), "{}");

    iap->NoAds = true;
    // The second weekly score replaces the first in place, so "weekly" with 12 still stands before
    // "all" in the written list.
    score->SetBestScore(10, "weekly");
    score->SetBestScore(7, "all");
    score->SetBestScore(12, "weekly");
    EXPECT_EQ(score->GetBestScore("weekly"), 12);
    EXPECT_EQ(score->GetBestScore("monthly"), 0);
    shop->Activate("hat");  // never unlocked: nothing changes
    EXPECT_FALSE(shop->Activated());
    EXPECT_FALSE(shop->IsUnlocked("hat"));
    // Unlocking twice must leave a single "hat" in the list, and an element can be activated only
    // once it is unlocked.
    shop->Unlock("hat");
    shop->Unlock("hat");
    shop->Unlock("cape");
    shop->Activate("hat");
    EXPECT_TRUE(shop->IsActive("hat"));
    EXPECT_FALSE(shop->IsActive("cape"));

    const std::vector<std::pair<DataSaveModuleRef, std::string>> written{
        {iap, R"({"noads":true})"},
        {score, R"({"score":0,"BestScores":[{"rankId":"weekly","score":12},)"
                R"({"rankId":"all","score":7}]})"},
        {shop, R"({"active_element":"hat","unlocked_elements":["hat","cape"]})"},
    };
    for (const auto& [module, text] : written) {
        EXPECT_EQ(module->ToJSON()->ToString(), text);
        const JSONObjectRef copy = JSON::Parse(text).As<JSONObject>();
        // The reset empties the module first, so that matching text afterwards can come only from
        // what Init read.
        module->Reset();
        module->Init(copy);
        EXPECT_EQ(module->ToJSON()->ToString(), text) << "read back";
    }

    // Stored lists that are not as written: elements that are no score objects are skipped,
    // and a repeated ranking keeps its later score.
    score->Init(JSON::Parse(R"({"score":4,"BestScores":[3,{"score":9},{"rankId":"a","score":1},)"
                            R"({"rankId":"a","score":2}]})")
                    .As<JSONObject>());
    // The 3 is no object and {"score":9} has no ranking, so both drop out; of the two entries for
    // "a" the later score, 2, stays.
    EXPECT_EQ(score->ToJSON()->ToString(),
              R"({"score":4,"BestScores":[{"rankId":"a","score":2}]})");
    // The qualified call goes past the override to the base class's ToJSON, which throws for a
    // module that does not supply its own.
    EXPECT_THROW((void)FailingModule().DataSaveModule::ToJSON(), std::logic_error);
}

TEST_F(UserDataSaverTest, ANameHoldsOneModuleRestoredOnceAndOnlyTheScoreSavesItself) {
    const auto iap = UserDataSaver::AddModule<IapSaveModule>("iap");
    // The cache now holds true and memory false, so a second registration that restored the module
    // would show up as true.
    iap->NoAds = true;
    iap->Save();
    iap->NoAds = false;
    // The second registration hands back the same module without restoring it.
    EXPECT_EQ(UserDataSaver::AddModule<IapSaveModule>("iap"), iap);
    EXPECT_FALSE(iap->NoAds);
    // Asking for a name under another type throws when adding, but gives an empty reference when
    // only getting.
    EXPECT_THROW((void)UserDataSaver::AddModule<ShopSaveModule>("iap"), InvalidModuleCast);
    EXPECT_FALSE(UserDataSaver::GetModule<ShopSaveModule>("iap"));
    EXPECT_FALSE(UserDataSaver::GetModule<IapSaveModule>("nothing"));

    // SetScore reaches the cache without a Save, while the unlocked hat stays in memory and is
    // gone after the restart.
    UserDataSaver::AddModule<ScoreSaveModule>("score")->SetScore(42);
    UserDataSaver::AddModule<ShopSaveModule>("shop")->Unlock("hat");
    Restart();
    EXPECT_TRUE(UserDataSaver::AddModule<IapSaveModule>("iap")->NoAds);
    EXPECT_EQ(UserDataSaver::AddModule<ScoreSaveModule>("score")->Score(), 42);
    EXPECT_FALSE(UserDataSaver::AddModule<ShopSaveModule>("shop")->IsUnlocked("hat"));

    // A restore replaces what is in memory; a reset leaves the cache alone.
    UserDataSaver::GetModule<ScoreSaveModule>("score")->SetBestScore(5, "weekly");
    // The weekly best score of 5 was never cached, so the restore drops it and the look-up gives
    // 0.
    UserDataSaver::RestoreFromCache("score", false);
    EXPECT_EQ(UserDataSaver::GetModule<ScoreSaveModule>("score")->GetBestScore("weekly"), 0);
    UserDataSaver::Reset("score");
    EXPECT_EQ(UserDataSaver::GetModule<ScoreSaveModule>("score")->Score(), 0);
    // The reset brought the score in memory to 0; the cached 42 comes back with this restore of
    // all modules.
    UserDataSaver::RestoreFromCache(false);
    EXPECT_EQ(UserDataSaver::GetModule<ScoreSaveModule>("score")->Score(), 42);
}

TEST_F(UserDataSaverTest, ModulesArePushedAndPulledThroughTheBackendAndSurviveARestart) {
    // The backend files the push under this session id, which is the key looked up in its store
    // below.
    Session::Instance()->Id = "player-1";
    UserDataSaver::SetInt("level", 7);
    const auto score = UserDataSaver::AddModule<ScoreSaveModule>("score");
    score->SetBestScore(300, "weekly");
    UserDataSaver::AddModule<ShopSaveModule>("shop")->Unlock("hat");

    const auto pushed = Settle(UserDataSaver::Push());
    ASSERT_TRUE(pushed.value) << pushed.message();
    const auto sent = backend().Requests(UserDataRoutes::kSend);
    ASSERT_EQ(sent.size(), 1U);
    // One request carries all three modules, each under its own name.
    EXPECT_EQ(Posted(sent[0], "custom_user_data")->ToString(),
              R"({"default":{"level":7},"score":{"score":0,"BestScores":[{"rankId":"weekly",)"
              R"("score":300}]},"shop":{"unlocked_elements":["hat"]}})");
    // A push caches what it sends.
    EXPECT_EQ(CachedText("shop"), R"({"unlocked_elements":["hat"]})");
    EXPECT_EQ(routes().Saved("player-1").size(), 3U);

    // Only the registered ones among the names.
    ASSERT_TRUE(Settle(UserDataSaver::Push(std::vector<std::string>{"score", "ghost"})).value);
    // "ghost" was never registered, so it is left out without making the push fail.
    EXPECT_EQ(
        Posted(backend().Requests(UserDataRoutes::kSend).back(), "custom_user_data")->ToString(),
        R"({"score":{"score":0,"BestScores":[{"rankId":"weekly","score":300}]}})");

    // The device loses its copy; a pull brings the backend's back and caches it.
    UserDataSaver::DeleteGlobalData();
    score->Reset();
    UserDataSaver::Reset("shop");
    // Caching the emptied modules overwrites the copies that the push left on the device, so the
    // values checked below can come only from the backend.
    UserDataSaver::Cache();
    const auto pulled = Settle(UserDataSaver::Pull());
    ASSERT_TRUE(pulled.value) << pulled.message();
    EXPECT_TRUE(*pulled.value);
    const auto asked = backend().Requests(UserDataRoutes::kGet);
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(TestBackend::Field(asked[0], "containers_id"), R"(["default","score","shop"])");
    EXPECT_EQ(UserDataSaver::GetInt("level", 0), 7);
    EXPECT_EQ(score->GetBestScore("weekly"), 300);

    // No further pull follows this restart: the values must come from the cache that the pull
    // wrote.
    Restart();
    EXPECT_EQ(UserDataSaver::GetInt("level", 0), 7);
    EXPECT_EQ(UserDataSaver::AddModule<ScoreSaveModule>("score")->GetBestScore("weekly"), 300);
    EXPECT_TRUE(UserDataSaver::AddModule<ShopSaveModule>("shop")->IsUnlocked("hat"));
}

TEST_F(UserDataSaverTest, APullTakesOnlyRegisteredModulesAndNeedsCustomUserData) {
    UserDataSaver::SetInt("level", 1);
    const auto iap = UserDataSaver::AddModule<IapSaveModule>("iap");
    // A set reply is looked up before the installed handler, so this text answers in place of the
    // saved data. It mixes an unregistered name, a good module and one whose value is a string.
    backend().SetData(UserDataRoutes::kGet,
                      R"({"custom_user_data":{"ghost":{"x":1},"iap":{"noads":true},)"
                      R"("default":"not an object"}})");
    const auto pulled = Settle(UserDataSaver::Pull());
    ASSERT_TRUE(pulled.value) << pulled.message();
    EXPECT_TRUE(iap->NoAds);
    EXPECT_FALSE(UserDataSaver::GetModule<IapSaveModule>("ghost"));
    // Absent (or unreadable) in the reply: the module keeps its state and is cached again.
    EXPECT_EQ(UserDataSaver::GetInt("level", 0), 1);
    EXPECT_EQ(CachedText("default"), R"({"level":1})");

    // The first reply lacks the member altogether, the second has it as an array; each must reject
    // the pull with its own message.
    const std::vector<std::pair<std::string, std::string>> refusals{
        {"{}", "No Custom User Data"},
        {R"({"custom_user_data":[1]})", "not an object"},
    };
    for (const auto& [data, why] : refusals) {
        backend().SetData(UserDataRoutes::kGet, data);
        const auto refused = Settle(UserDataSaver::Pull());
        EXPECT_FALSE(refused.value) << data;
        EXPECT_NE(refused.message().find(why), std::string::npos) << refused.message();
    }
}

TEST_F(UserDataSaverTest, APullNamesTheModulesWhoseOwnInitialisationFailed) {
    // This module has no failing initialisation, so its name must not appear in the error.
    UserDataSaver::AddModule<IapSaveModule>("iap");
    UserDataSaver::AddModule<FailingModule>("refuses");
    UserDataSaver::AddModule<FailingModule>("throws")->reject = true;
    // Only "refuses" gets data. "throws" is absent from the reply, yet its own initialisation
    // still runs and its failure is reported.
    backend().SetData(UserDataRoutes::kGet, R"({"custom_user_data":{"refuses":{"v":5}}})");
    const auto pulled = Settle(UserDataSaver::Pull());
    EXPECT_FALSE(pulled.value);
    EXPECT_NE(pulled.message().find(R"("refuses")"), std::string::npos) << pulled.message();
    EXPECT_NE(pulled.message().find(R"("throws" (no shelf for it))"), std::string::npos)
        << pulled.message();
    EXPECT_EQ(pulled.message().find("iap"), std::string::npos) << pulled.message();
    // The data was taken and cached all the same.
    EXPECT_EQ(UserDataSaver::GetModule<FailingModule>("refuses")->value, 5);
    EXPECT_EQ(CachedText("refuses"), R"({"v":5})");
}

TEST_F(UserDataSaverTest, TheOfflineAccountModeRefusesPushAndPullOnTheDevice) {
    // Takes away the road that SetUp installed, which brings back the saver's default behaviour.
    UserDataSaver::ResetBackend();
    UserDataSaver::SetInt("level", 2);
    const auto pushed = Settle(UserDataSaver::Push());
    EXPECT_EQ(pushed.message(), "OFFLINE SELECTED");
    const auto pulled = Settle(UserDataSaver::Pull());
    EXPECT_EQ(pulled.message(), "OFFLINE SELECTED");
    // The empty record shows that both calls were refused before any request left the device.
    EXPECT_TRUE(backend().Requests().empty());
    EXPECT_EQ(UserDataSaver::GetInt("level", 0), 2);
}

}  // namespace
}  // namespace BackendTests
