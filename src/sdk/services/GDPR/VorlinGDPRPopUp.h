#pragma once
// VorlinGDPRPopUp: the consent pop-up's component, on the root of its template. It holds one page
// per state on a shared background, fills the texts' "@%" placeholders from the application's
// details, and turns the pages' requests into page changes and consent changes.
//
// Its state starts on FIRST_OPEN. Switching to NONE closes it: OnPopUpClosed is raised, the
// background goes and the target frame rate set before the pop-up was made comes back (the pop-up
// runs at 60 frames a second).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Text.h"
#include "sdk/services/GDPR/GDPRDelegates.h"
#include "sdk/services/GDPR/VorlinGDPRProvider.h"

namespace Vorlin::Services::ExternalServices::GDPR {

class GDPRPopUpPage;

class VorlinGDPRPopUp final : public Engine::Behaviour {
  public:
    using STATE = VorlinGDPRProvider::STATE;

    enum class KEY_TO_REPLACE : std::int32_t {
        APP_NAME = 0,
        ORGANISATION = 1,
        ACCOUNT_PRIVACY_LINK = 2
    };
    enum class TEXT_FORMAT : std::int32_t { NO_MODIF = 0, FORCE_UPPER = 1, FORCE_LOWER = 2 };

    // Puts one value in place of every "@%" of its texts.
    class FieldApplier {
      public:
        std::vector<Engine::Ref<Engine::UI::Text>> texts;
        KEY_TO_REPLACE KeytoReplace = KEY_TO_REPLACE::APP_NAME;
        TEXT_FORMAT TextFormat = TEXT_FORMAT::NO_MODIF;

        // The value: the product name, the company name, the privacy link, or "KEY NOT FOUND"
        // for another key; upper- or lower-cased as asked. Texts that are missing are skipped.
        void Replace() const;
        [[nodiscard]] std::string Value() const;
    };

    static constexpr const char* Placeholder = "@%";
    static constexpr int PopUpFrameRate = 60;

    // --- set in the template ---
    Engine::Ref<Engine::GameObject> Background;
    std::vector<Engine::Ref<GDPRPopUpPage>> Pages;
    std::vector<FieldApplier> Fields;

    // --- state ---
    std::map<STATE, Engine::Ref<GDPRPopUpPage>> pageDictionary;
    STATE ActualState = STATE::FIRST_OPEN;
    int oldFrameRate = 0;

    GDPRProviderConsentChangedEvent OnProviderChangedConsent;
    GDPROnPopUpClosedEvent OnPopUpClosed;

    // Once, after the pop-up is made: raises the frame rate, registers the pages under their
    // states, fills the placeholders and shows the current state.
    void Init();
    // Hides every page, then shows the current state's (NONE closes, ANYTHING shows nothing).
    void UpdatePage();
    // Moves to the state when it differs from the current one.
    void SwitchPage(int stateIndex);
    void SwitchPage(STATE state);
    void SetBackgroundStatus(bool isActive);
    // Passes the consent on (OnProviderChangedConsent).
    void SetUserConsentValue(CONSENT_TARGET key, CONSENT_TYPE type);

  private:
    Engine::Connection frameRateRestore_;
};

}  // namespace Vorlin::Services::ExternalServices::GDPR

template <>
struct Engine::EnumNames<
    Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp::KEY_TO_REPLACE> {
    static constexpr bool defined = true;
    static std::vector<std::pair<
        Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp::KEY_TO_REPLACE, const char*>>
    Names() {
        using enum Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp::KEY_TO_REPLACE;
        return {{APP_NAME, "APP_NAME"},
                {ORGANISATION, "ORGANISATION"},
                {ACCOUNT_PRIVACY_LINK, "ACCOUNT_PRIVACY_LINK"}};
    }
};

template <>
struct Engine::EnumNames<Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp::TEXT_FORMAT> {
    static constexpr bool defined = true;
    static std::vector<std::pair<
        Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp::TEXT_FORMAT, const char*>>
    Names() {
        using enum Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp::TEXT_FORMAT;
        return {{NO_MODIF, "NO_MODIF"}, {FORCE_UPPER, "FORCE_UPPER"}, {FORCE_LOWER, "FORCE_LOWER"}};
    }
};
