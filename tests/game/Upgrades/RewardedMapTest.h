#pragma once
// Fixture for the map's rewarded ads (the player level's reward, the free-upgrade offer): the
// shipped maps over the shipped resources, played through the game harness on its manual
// clocks, with the analytics recorded and the monetization front started on scripted ads.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../../sdk/services/Analytics/AnalyticsTest.h"
#include "ShippedMapsBuild.h"
#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/Managers.h"
#include "game/World/RessourcesManager.h"
#include "harness/GameHarness.h"
#include "harness/MonetizationFakes.h"
#include "harness/ScriptedAds.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"
#include "sdk/services/Monetization/MonetizationServices.h"

namespace UpgradeTests {

class RewardedMapTest : public TestHarness::GameTest {
  protected:
    using End = TestHarness::ScriptedAds::End;

    void SetUp() override {
        GameTest::SetUp();
        AnalyticsTests::AnalyticsCenter::RegisterProviderFactory(
            AnalyticsTests::PROVIDERS::FACEBOOK, [this] {
                return std::make_unique<AnalyticsTests::RecordingProvider>(
                    AnalyticsTests::PROVIDERS::FACEBOOK, recording_);
            });
    }
    void TearDown() override {
        Vorlin::Services::Monetization::MonetizationManager::Reset();
        GameTest::TearDown();
    }

    // Boots map0 (scenes edited first, when asked), starts the analytics and the ads.
    void BootMap0(const SceneEdit& edit = {}) {
        Vorlin::Services::Monetization::MonetizationManager::Reset();
        const std::filesystem::path folder = data().path() / ("boot" + std::to_string(++boots_));
        std::filesystem::create_directories(folder);
        Boot({.assetsFolder = WriteShippedMapsBuild(folder, edit)});
        Step();
        StartServices();
    }
    // The program started again on the same save, its services too.
    void RestartMap0() {
        Restart();
        Step();
        StartServices();
    }
    void StartServices() {
        AnalyticsTests::AnalyticsCenter::Init();
        using Vorlin::Services::Monetization::MonetizationServices;
        ads_ = nullptr;
        MonetizationServices::SetAdsFactory([this] {
            auto made = std::make_unique<TestHarness::ScriptedAds>();
            ads_ = made.get();
            return made;
        });
        MonetizationServices::SetPurchasesFactory(
            [] { return std::make_unique<TestHarness::NoPurchases>(); });
        Platform::Vendors::SetGeolocation(std::make_unique<Platform::ScriptedGeolocationBridge>(
            Platform::ScriptedGeolocationBridge::Answers{}));
        auto started = Vorlin::Services::Monetization::MonetizationManager::Instance().Init();
        ASSERT_TRUE(StepUntil([&started] { return !started.IsPending(); }));
        ASSERT_NE(ads_, nullptr);
    }

    [[nodiscard]] TestHarness::ScriptedAds& Ads() { return *ads_; }
    static Dunmere::CurrencyManager& Currency() {
        return *Dunmere::Find<Dunmere::CurrencyManager>();
    }
    // Enables the map's first mine (the upgrade bar needs one).
    static void DiscoverAMine() {
        auto* ressources = Dunmere::Find<Dunmere::RessourcesManager>();
        while (ressources->EnabledMineCount() == 0) {
            ASSERT_NE(ressources->NextRessource(), nullptr);
            ressources->OnStartExploration();
            ressources->OnEndExploration();
        }
    }
    static int StoredInt(const std::string& key) {
        return Vorlin::Services::CustomUserData::DataSave::Get<int>(key, -1);
    }
    // How often the analytics received this event.
    [[nodiscard]] int Reports(const std::string& event) {
        Step(30);
        return recording_->Events(AnalyticsTests::PROVIDERS::FACEBOOK, event);
    }
    void ExpectNoErrors() {
        for (const auto& line : log().lines()) {
            if (line.type == Engine::LogType::Error || line.type == Engine::LogType::Exception) {
                ADD_FAILURE() << line.text;
            }
        }
    }

  private:
    std::shared_ptr<AnalyticsTests::Recording> recording_ =
        std::make_shared<AnalyticsTests::Recording>();
    TestHarness::ScriptedAds* ads_ = nullptr;
    int boots_ = 0;
};

}  // namespace UpgradeTests
