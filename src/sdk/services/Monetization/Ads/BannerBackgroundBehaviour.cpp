/*
 * Keeps one process-wide reference to the banner backdrop component and switches its image on and
 * off. Instance() fills the reference on demand, SetActive() acts on the linked image, and
 * RegisterAdsTypes() makes the component known to the engine by name.
 */
#include "sdk/services/Monetization/Ads/BannerBackgroundBehaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/services/Monetization/Ads/UI/RewardedButtonLock.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::Monetization::Ads {
namespace {

// The state names Reset as its reset function, so a process-wide reset also drops this reference.
Engine::Ref<BannerBackgroundBehaviour>& Held() {
    return Tools::ProcessState<Engine::Ref<BannerBackgroundBehaviour>,
                               &BannerBackgroundBehaviour::Reset>::Get();
}

}  // namespace

BannerBackgroundBehaviour* BannerBackgroundBehaviour::Instance() {
    auto& held = Held();
    if (!held) {
        // Searches only while nothing is held; when the search finds nothing, the next call
        // searches again.
        held = Engine::FindObjectOfType<BannerBackgroundBehaviour>();
    }
    return held.get();
}

void BannerBackgroundBehaviour::Reset() {
    Held().Reset();
}

void BannerBackgroundBehaviour::Awake() {
    // SetActive() switches the image's whole object, so sharing it would switch this component's
    // object off along with the backdrop.
    if (Background && Background->gameObject() == gameObject()) {
        Engine::Debug::LogWarning(
            "BannerBackgroundBehaviour : Do not use the same object to host the Background Image");
    }
}

void BannerBackgroundBehaviour::SetActive(bool status) {
    if (!Background) {
        Engine::Debug::LogError(
            "BannerBackgroundBehaviour : You forgot to link the Background image");
        return;
    }
    Background->gameObject()->SetActive(status);
}

void RegisterAdsTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    // Registering the field by name lets scene data fill the Background link.
    registry.Add<BannerBackgroundBehaviour, Engine::Behaviour>("BannerBackgroundBehaviour")
        .Field("Background", &BannerBackgroundBehaviour::Background);
    registry.Add<Tools::UI::RewardedButtonLock, Engine::Behaviour>("RewardedButtonLock");
}

}  // namespace Vorlin::Services::Monetization::Ads
