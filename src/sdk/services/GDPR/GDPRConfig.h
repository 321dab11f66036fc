#pragma once
// GDPRConfig: the consent settings, a record of the monetization settings asset
// ("Monetization/MonetizationConfig", its `Gdpr`): the template of the consent pop-up and the
// address of the privacy policy.
//
// Seam: the monetization settings asset sits above the consent service, so the record is defined
// here, and the asset hands its record over with GDPRSettings::SetSource when it is loaded. Until
// a source is set the consent service uses a record with the defaults below; a record without a
// pop-up template gets the shipped one ("GDPR/GDPRPopUp" under assets/templates/).
#include <functional>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Vorlin::Services::Monetization {

class GDPRConfig {
  public:
    // The template whose root carries the pop-up component (VorlinGDPRPopUp).
    Engine::Ref<Engine::GameObject> PopUpPrefab;
    std::string linkToPrivacy = "https://www.dunmere.example/privacy-policy";
};

}  // namespace Vorlin::Services::Monetization

namespace Vorlin::Services::ExternalServices::GDPR {

class GDPRSettings {
  public:
    // The template used when the settings name none.
    static constexpr const char* DefaultPopUpTemplate = "GDPR/GDPRPopUp";

    // Returns the current record, or null when it cannot be had (then the defaults are used).
    using Source = std::function<const Monetization::GDPRConfig*()>;

    // An empty source puts the defaults back.
    static void SetSource(Source source);
    // The source's record, else a record with the defaults.
    [[nodiscard]] static const Monetization::GDPRConfig& Current();
    // The pop-up template: the record's, else the shipped one; null (logged) when neither can be
    // had.
    [[nodiscard]] static Engine::GameObject* PopUpTemplate();
    // Forgets the source. For tests.
    static void Reset();
};

}  // namespace Vorlin::Services::ExternalServices::GDPR
