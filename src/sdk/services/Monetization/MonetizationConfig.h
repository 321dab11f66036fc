#pragma once
// MonetizationConfig: the monetization settings asset "Monetization/MonetizationConfig": the
// purchase, advertising and consent records. Without the asset a fresh one with the records'
// defaults is used (nothing is reported). Loading it hands its consent record to the consent
// service (GDPRSettings::SetSource).
//
//   int pacing = MonetizationConfig::Instance().Ads().MinimumTime();
//
// The asset belongs to the running engine; when that engine goes, the next access loads it
// again. Read-only at run time; main thread only.
#include "platform/engine/ScriptableObject.h"
#include "sdk/services/GDPR/GDPRConfig.h"
#include "sdk/services/Monetization/AdsConfig.h"
#include "sdk/services/Monetization/IAPConfig.h"

namespace Vorlin::Services::Monetization {

class MonetizationConfig : public Engine::ScriptableObject {
  public:
    static constexpr const char* filePath = "Monetization";
    static constexpr const char* fileName = "MonetizationConfig";

    IAPConfig iap;
    AdsConfig ads;
    GDPRConfig gdpr;

    [[nodiscard]] const IAPConfig& Iap() const { return iap; }
    [[nodiscard]] const AdsConfig& Ads() const { return ads; }
    [[nodiscard]] const GDPRConfig& Gdpr() const { return gdpr; }

    // The asset at filePath + "/" + fileName, loaded on first use and whenever the held one is
    // gone.
    [[nodiscard]] static const MonetizationConfig& Instance();
    // Forgets the loaded asset and the in-memory default. For tests; part of the process-wide
    // reset (Tools::ResetServiceState).
    static void Reset();
};

// Registers the asset's type and its records with the engine (idempotent).
void RegisterMonetizationTypes();

}  // namespace Vorlin::Services::Monetization
