#pragma once
// VorlinGDPRProvider: the consent pop-up of the SDK behind the consent service's provider
// interface. It makes the pop-up from its template on first use (kept across scene loads and
// reused for every later show), moves it to the page of each request, and passes the pop-up's
// closes and consent changes on to its own events.
//
// When no pop-up can be made (no template, or no engine running) the request is logged; a
// first-run or on-request show then counts as closed at once, with nothing chosen, so that the
// consent service never waits for a pop-up that does not exist.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Object.h"
#include "platform/engine/Signal.h"
#include "sdk/services/GDPR/IPopUpProvider.h"

namespace Vorlin::Services::ExternalServices::GDPR {

class VorlinGDPRPopUp;

class VorlinGDPRProvider final : public IPopUpProvider {
  public:
    // The pop-up's states: NONE is closed; ANYTHING shows no page and no background.
    enum class STATE : std::int32_t {
        FIRST_OPEN = 0,
        FIRST_OPEN_SURE = 1,
        CONSENT_CHOICE = 2,
        SURE = 3,
        SURE_SURE = 4,
        NOTIFICATION = 5,
        NONE = 6,
        ANYTHING = 7,
    };

    static constexpr const char* ProviderName = "VORLIN";

    VorlinGDPRProvider() = default;
    // The pop-up goes with its provider.
    ~VorlinGDPRProvider() override;

    [[nodiscard]] GDPRPopUpShownEvent& OnPopUpShown() override { return onPopUpShown_; }
    [[nodiscard]] GDPROnPopUpClosedEvent& OnPopUpClosed() override { return onPopUpClosed_; }
    [[nodiscard]] GDPRProviderConsentChangedEvent& OnProviderChangedConsent() override {
        return onProviderChangedConsent_;
    }
    [[nodiscard]] std::string Name() const override { return ProviderName; }

    // Raises OnPopUpShown(location, false, "VORLIN") and moves to FIRST_OPEN.
    void ShowInitPopUp(const std::string& location) override;
    // Raises OnPopUpShown(location, true, "VORLIN") and moves to CONSENT_CHOICE.
    void ReShowPopUp(const std::string& location) override;
    // Moves to NOTIFICATION (no shown event).
    void ShowNotification() override;

    // The pop-up in use, null until made (or once destroyed).
    [[nodiscard]] VorlinGDPRPopUp* popup() const { return _popupInstance.get(); }

  private:
    // Makes the pop-up when there is none; false when it cannot be made.
    bool TestShow();
    void MoveTo(STATE state);

    GDPRPopUpShownEvent onPopUpShown_;
    GDPROnPopUpClosedEvent onPopUpClosed_;
    GDPRProviderConsentChangedEvent onProviderChangedConsent_;
    Engine::Ref<VorlinGDPRPopUp> _popupInstance;
    std::vector<Engine::Connection> popupConnections_;
};

}  // namespace Vorlin::Services::ExternalServices::GDPR

template <>
struct Engine::EnumNames<Vorlin::Services::ExternalServices::GDPR::VorlinGDPRProvider::STATE> {
    static constexpr bool defined = true;
    static std::vector<
        std::pair<Vorlin::Services::ExternalServices::GDPR::VorlinGDPRProvider::STATE, const char*>>
    Names() {
        using enum Vorlin::Services::ExternalServices::GDPR::VorlinGDPRProvider::STATE;
        return {{FIRST_OPEN, "FIRST_OPEN"},
                {FIRST_OPEN_SURE, "FIRST_OPEN_SURE"},
                {CONSENT_CHOICE, "CONSENT_CHOICE"},
                {SURE, "SURE"},
                {SURE_SURE, "SURE_SURE"},
                {NOTIFICATION, "NOTIFICATION"},
                {NONE, "NONE"},
                {ANYTHING, "ANYTHING"}};
    }
};
