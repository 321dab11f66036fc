// The application record the game ships in its streaming assets: the SDK start-up selects it on
// a fresh data folder without any traffic, and it carries the modules the game's services read.
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "../Backend/BackendTest.h"
#include "platform/engine/FileText.h"
#include "sdk/environment/GamingCloud/Application.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/GamingCloud/DailyRewardConfig.h"

namespace {

using namespace BackendTests;
using Vorlin::SDK;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::GamingCloud::Application;
using Vorlin::Services::GamingCloud::ApplicationController;

// Runs on the asset files that ship with the game instead of files written by the test, so a
// change to the shipped record can fail these tests.
class ShippedApplicationTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // The base fixture comes first, because the restart acts on the environment it has set up.
        RestartOnShippedAssets();
    }
};

TEST_F(ShippedApplicationTest, TheStartUpSelectsTheShippedRecordWithoutTraffic) {
    // Rules the cache out as the source: with no entry there, the record selected below must come
    // from the shipped file.
    ASSERT_FALSE(DataCache::HasDataKey(ApplicationController::CACHE_KEY));
    const auto started = Settle(SDK::Init(false, false, false));
    ASSERT_TRUE(started.value) << started.message();
    const auto& application = ApplicationController::Application();
    ASSERT_TRUE(application);
    EXPECT_EQ(application->Slug, "dunmere");
    EXPECT_EQ(application->Name, "Dunmere");
    EXPECT_EQ(application->OrgSlug, "vorlin");
    EXPECT_EQ(application->AndroidAppId, "com.vorlin.dunmere");
    // Checks only that the version code can be read, so a new code in the record needs no change
    // here.
    EXPECT_NO_THROW((void)application->GetAndroidVersionCode());
    // The two checks complement each other: the backend has received nothing, and nothing is still
    // waiting in the transport to be sent.
    EXPECT_TRUE(backend().Requests().empty());
    EXPECT_EQ(transport().pendingCount(), 0U);
    // Read from the file, not stored in the cache.
    EXPECT_FALSE(DataCache::HasDataKey(ApplicationController::CACHE_KEY));
}

TEST_F(ShippedApplicationTest, TheRecordCarriesTheGamesModulesAndNoKeystore) {
    const auto selected = Settle(ApplicationController::GetSelectedApplication(false));
    ASSERT_TRUE(selected.value) << selected.message();
    // The outcome holds an optional with a reference-counted record in it, hence the double
    // dereference. "selected" keeps the record alive for the rest of the test.
    const Application& application = **selected.value;

    const auto& modules = application.ModulesConfig;
    // Asserted rather than expected, because the at() calls below would throw for a missing
    // module.
    ASSERT_TRUE(modules.contains("shop") && modules.contains("chests") &&
                modules.contains("daily_reward"));
    EXPECT_FALSE(modules.at("shop")["starting_inventory"].ToText().empty());
    // The numbers are only required to be positive, which leaves them free to be tuned in the
    // record.
    EXPECT_GT(modules.at("chests")["nbSlots"].ToInt(), 0);
    EXPECT_GT(modules.at("chests")["timePerCurrency"].ToDouble(), 0.0);
    EXPECT_GT(modules.at("chests")["acceleration"].ToInt(), 0);

    // The daily rewards: a week's calendar, and a restore price under every currency's key.
    ASSERT_TRUE(application.DailyReward);
    EXPECT_EQ(application.DailyReward->Rewards.size(), 7U);
    // Collected in a set so that the comparison does not depend on the order of the prices, yet
    // fails for a missing key as well as for an extra one.
    std::set<std::string> priceKeys;
    for (const auto& [key, price] : application.DailyReward->RestorePrice) {
        priceKeys.insert(key);
    }
    EXPECT_EQ(priceKeys,
              (std::set<std::string>{"premium_currency", "soft_currency", "coins", "iap"}));
    EXPECT_GT(application.LiveOps->Count(), 0);

    EXPECT_TRUE(application.KeyStoreName.empty());
    const auto shipped = Engine::ReadFileText(Engine::Application::streamingAssetsPath() /
                                              ApplicationController::FILE_PATH);
    ASSERT_TRUE(shipped);
    // The raw text is searched as well as the parsed field, since a member that the record does
    // not read would not show up in any field.
    EXPECT_EQ(shipped->find("keystore"), std::string::npos);

    // The record round-trips through its JSON form.
    Application copy;
    copy.Init(application.ToJSON());
    // Compares texts, so every member that ToJSON() writes has to survive Init(). The loop then
    // compares module by module, which names the one that got lost or changed.
    EXPECT_EQ(copy.ToJSON()->ToString(), application.ToJSON()->ToString());
    for (const auto& [name, module] : modules) {
        ASSERT_TRUE(copy.ModulesConfig.contains(name)) << name;
        EXPECT_EQ(copy.ModulesConfig.at(name)->ToString(), module->ToString()) << name;
    }
}

}  // namespace
