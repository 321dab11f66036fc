/*
 * Registers the monetization records with the engine's type registry and hands out the one
 * settings object in use. Instance() prefers the asset it already holds, then tries to load it if
 * an engine is running, and last falls back to an in-memory default. Whichever object is newly
 * taken up, the consent service is pointed at it through a source that asks Instance() again on
 * each call. Both objects live in one process-wide state that Reset() empties.
 */
#include "sdk/services/Monetization/MonetizationConfig.h"

#include <memory>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::Monetization {
namespace {

// At most one of the two is handed out at a time, and a live loaded asset wins over the fallback.
struct ConfigState {
    // Reads as null once the engine has let the asset go, which is what makes Instance() load it
    // again.
    Engine::Ref<MonetizationConfig> loaded;
    // Made when no asset could be loaded (no engine running).
    std::unique_ptr<MonetizationConfig> fallback;
};

ConfigState& State() {
    // Naming Reset here ties this state to the process-wide reset.
    return Tools::ProcessState<ConfigState, &MonetizationConfig::Reset>::Get();
}

// The consent service reads the record of whichever asset is held at the time.
void HandOverConsentRecord() {
    // The source looks the record up at each call instead of keeping a pointer to it, because a
    // kept pointer would dangle once the asset goes or Reset() destroys the fallback.
    ExternalServices::GDPR::GDPRSettings::SetSource(
        []() -> const GDPRConfig* { return &MonetizationConfig::Instance().gdpr; });
}

}  // namespace

// Records that are used as fields of others are added before the records that hold them, and the
// asset type comes last. The string is the name the registry knows a field by, so renaming a C++
// member does not require changing its string.
void RegisterMonetizationTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.AddRecord<EditorConfig>("EditorConfig")
        .Field("rewardedAvailable", &EditorConfig::rewardedAvailable)
        .Field("interstitialAvailable", &EditorConfig::interstitialAvailable)
        .Field("loadingTime", &EditorConfig::loadingTime)
        .Field("displayTime", &EditorConfig::displayTime)
        .Field("adFinishesWithSuccess", &EditorConfig::adFinishesWithSuccess);
    registry.AddRecord<IronSourceConfig>("IronSourceConfig")
        .Field("iOSAppKey", &IronSourceConfig::iOSAppKey)
        .Field("androidAppKey", &IronSourceConfig::androidAppKey);
    registry.AddRecord<ApplovinMAXConfig>("ApplovinMAXConfig")
        .Field("rewardedVideoId", &ApplovinMAXConfig::rewardedVideoId)
        .Field("interstitialVideoId", &ApplovinMAXConfig::interstitialVideoId)
        .Field("bannerId", &ApplovinMAXConfig::bannerId);
    registry.AddRecord<AdsConfig>("AdsConfig")
        .Field("minimumTime", &AdsConfig::minimumTime)
        .Field("loadingScreenPrefab", &AdsConfig::loadingScreenPrefab)
        .Field("bannerPosition", &AdsConfig::bannerPosition)
        .Field("adMobIOSId", &AdsConfig::adMobIOSId)
        .Field("adMobAndroidId", &AdsConfig::adMobAndroidId)
        .Field("rewardedPreloadingType", &AdsConfig::rewardedPreloadingType)
        .Field("interstitialPreloadingType", &AdsConfig::interstitialPreloadingType)
        .Field("pauseGameDuringAd", &AdsConfig::pauseGameDuringAd)
        .Field("editorConfig", &AdsConfig::editorConfig)
        .Field("ironsourceConfig", &AdsConfig::ironsourceConfig)
        .Field("applovinMaxConfig", &AdsConfig::applovinMaxConfig);
    registry.AddRecord<NoAdsConfig>("NoAdsConfig")
        .Field("bundle", &NoAdsConfig::bundle)
        .Field("type", &NoAdsConfig::type);
    registry.AddRecord<IAPConfigProduct>("IAPConfigProduct")
        .Field("name", &IAPConfigProduct::name)
        .Field("bundle", &IAPConfigProduct::bundle)
        .Field("type", &IAPConfigProduct::type);
    registry.AddRecord<IAPEditorConfig>("IAPEditorConfig")
        .Field("purchaseInitFail", &IAPEditorConfig::purchaseInitFail)
        .Field("purchaseInitTime", &IAPEditorConfig::purchaseInitTime)
        .Field("purchasesFail", &IAPEditorConfig::purchasesFail)
        .Field("purchaseResponseTime", &IAPEditorConfig::purchaseResponseTime)
        .Field("restoreFail", &IAPEditorConfig::restoreFail)
        .Field("restoreTime", &IAPEditorConfig::restoreTime);
    registry.AddRecord<IAPConfig>("IAPConfig")
        .Field("noAds", &IAPConfig::noAds)
        .Field("otherProducts", &IAPConfig::otherProducts)
        .Field("editorConfig", &IAPConfig::editorConfig);
    registry.Add<MonetizationConfig, Engine::ScriptableObject>("MonetizationConfig")
        .Field("iap", &MonetizationConfig::iap)
        .Field("ads", &MonetizationConfig::ads)
        .Field("gdpr", &MonetizationConfig::gdpr);
}

const MonetizationConfig& MonetizationConfig::Instance() {
    auto& state = State();
    // Checked on each access, so the usual call costs no load.
    if (MonetizationConfig* held = state.loaded.get()) {
        return *held;
    }
    // Tried again on each access while no asset is held, even if a fallback exists: a fallback
    // made before the engine started gives way to the asset on the first access afterwards.
    // References to the fallback taken earlier stay valid until Reset().
    if (Engine::Runtime::Current() != nullptr) {
        // A missing or bad file gives a default instance (a bad one is logged).
        if (auto* asset = Engine::Resources::Load<MonetizationConfig>(std::string(filePath) + "/" +
                                                                      fileName)) {
            // Held before the handover, so a source call made during it would find this asset
            // instead of loading again.
            state.loaded = asset;
            HandOverConsentRecord();
            return *asset;
        }
    }
    // Made once and reused, so repeated calls without an engine return the same object.
    if (!state.fallback) {
        state.fallback = std::make_unique<MonetizationConfig>();
        state.fallback->SetName(fileName);
        HandOverConsentRecord();
    }
    return *state.fallback;
}

// References obtained from Instance() before this must not be used afterwards, since the fallback
// is destroyed here. A consent source set earlier goes through Instance(), so it picks up the next
// object by itself.
void MonetizationConfig::Reset() {
    auto& state = State();
    state.loaded.Reset();
    state.fallback.reset();
}

}  // namespace Vorlin::Services::Monetization
