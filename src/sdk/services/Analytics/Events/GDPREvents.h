#pragma once
// GDPREvents: the consent analytics of the event catalogue: the consent pop-up being shown and
// each consent the player changes.
//
//   GDPREvents::PopUpShow(true, "Init");
//   GDPREvents::ConsentChange(CONSENT_TARGET::ADS, CONSENT_TYPE::DENIED);
#include <string>

#include "sdk/services/SharedEnums.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class GDPREvents {
  public:
    using CONSENT_TYPE = GDPR::CONSENT_TYPE;
    using CONSENT_TARGET = GDPR::CONSENT_TARGET;

    GDPREvents() = delete;

    // "show popup GDPR" (1) with "custom" and "location", to the game-play list.
    static void PopUpShow(bool isCustom, const std::string& location);
    // "set consent GDPR " + the target's name (1) with "consent" = the state, to the game-play
    // list without Amplitude; and the text user property "gdpr consent " + the target's name =
    // the state's name, with no provider list.
    static void ConsentChange(CONSENT_TARGET consentKey, CONSENT_TYPE value);
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
