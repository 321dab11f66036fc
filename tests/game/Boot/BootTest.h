#pragma once
// Fixture for the map start and map changes: the program booted on the shipped build (or a small
// build of the test's own) through the game harness, with a monetization front whose readiness
// and interstitials the test decides.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Boot/MapLoader.h"
#include "harness/GameHarness.h"
#include "harness/MonetizationFakes.h"
#include "platform/engine/Scene.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/services/Monetization/IAPConfig.h"
#include "sdk/services/Monetization/MonetizationServices.h"
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace BootTests {

using Vorlin::Services::Monetization::IMonetizationAds;
using Vorlin::Services::Monetization::MonetizationServices;

// What the fake advertising service does and was asked.
struct AdsScript {
    // How the next interstitial ends: watched, not watched, or rejected with this text.
    std::optional<bool> interstitialWatched = true;
    std::string interstitialError;
    std::vector<std::string> asked;
};

// Advertising that starts at once and answers interstitials as scripted.
class FakeAds final : public IMonetizationAds {
  public:
    explicit FakeAds(std::shared_ptr<AdsScript> script) : script_(std::move(script)) {}
    Platform::Promise<void> Init() override { return Platform::Promise<void>::Resolved(); }
    bool IsRewardedReady() override { return true; }
    bool IsInterstitialReady() override { return true; }
    bool IsDisplayingBanner() override { return false; }
    Platform::Promise<bool> DisplayInterstitial(const std::string& location, bool conditional,
                                                bool loadingScreen) override {
        script_->asked.push_back("interstitial " + location + (conditional ? " paced" : "") +
                                 (loadingScreen ? " loading" : ""));
        if (!script_->interstitialWatched) {
            return Platform::Promise<bool>::Rejected(
                std::runtime_error(script_->interstitialError));
        }
        return Platform::Promise<bool>::Resolved(*script_->interstitialWatched);
    }
    Platform::Promise<bool> DisplayRewarded(const std::string&, std::function<void()>,
                                            bool) override {
        return Platform::Promise<bool>::Resolved(false);
    }
    Platform::Promise<bool> DisplayBanner() override {
        return Platform::Promise<bool>::Resolved(false);
    }
    void HideBanner(bool) override {}
    Platform::Promise<bool> ReDisplayBanner() override {
        return Platform::Promise<bool>::Resolved(false);
    }
    bool IsConditionalDisplay() override { return true; }

  private:
    std::shared_ptr<AdsScript> script_;
};

// Purchases that start at once and own nothing.
using FakePurchases = TestHarness::NoPurchases;

class BootTest : public TestHarness::GameTest {
  protected:
    // The front is ready at the loader's first poll: outside Europe, with services that start
    // at once. Set before Boot (a restart forgets it, as a new process would).
    void ReadyFront() {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
        MonetizationServices::SetAdsFactory(
            [script = ads] { return std::make_unique<FakeAds>(script); });
        MonetizationServices::SetPurchasesFactory([] { return std::make_unique<FakePurchases>(); });
    }
    // The front never gets ready: its advertising never starts.
    void NeverReadyFront() {
        Platform::Vendors::SetGeolocation(Platform::ScriptedGeolocationBridge::InEurope(false));
        MonetizationServices::SetAdsFactory([] { return nullptr; });
        MonetizationServices::SetPurchasesFactory([] { return std::make_unique<FakePurchases>(); });
    }

    [[nodiscard]] static int ActiveIndex() {
        return Engine::SceneManager::GetActiveScene().buildIndex();
    }
    [[nodiscard]] static Dunmere::MapLoader& Loader() {
        return *Vorlin::Tools::ServiceLocator::GetService<Dunmere::MapLoader>(false);
    }
    // Steps until the map at this build index is the active scene.
    bool StepUntilMap(int index, double limitSeconds = 15.0) {
        return StepUntil([index] { return ActiveIndex() == index; }, limitSeconds);
    }
    // Boots the shipped build with a ready front and waits for the first map.
    void BootOnFirstMap() {
        ReadyFront();
        Boot();
        ASSERT_TRUE(StepUntilMap(1)) << "the first map did not load";
    }

    std::shared_ptr<AdsScript> ads = std::make_shared<AdsScript>();
};

}  // namespace BootTests
