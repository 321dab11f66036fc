#pragma once
// UserData: the player's stored privacy consents, one state per consent kind, kept under the
// kind's name ("ADS", "ANALYTICS", ...) in the order the kinds were first set. Its JSON form is
// one flat object, the state's number per kind: {"COPPA": 1, "ALREADY_READ": 1, "ADS": 2}.
// UNKNOWN is never stored.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/services/SharedEnums.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::ExternalServices::GDPR {

class UserData final : public Libs::JSON::JSONBasedClass {
  public:
    using Consent = std::pair<std::string, CONSENT_TYPE>;

    UserData() = default;
    // Reads the node when it is not null.
    explicit UserData(const Libs::JSON::JSONNodeRef& node);

    // The stored state of a kind, UNKNOWN when none is stored.
    [[nodiscard]] CONSENT_TYPE GetConsent(std::string_view key) const;
    // Stores the state; true when the record changed. UNKNOWN is refused, and a kind already
    // stored with the same state is left as it is.
    bool SetConsent(std::string_view key, CONSENT_TYPE consent);
    // No consent stored.
    [[nodiscard]] bool IsGDPRNeeded() const { return _consents.empty(); }
    // Some stored consent is not ACCEPTED.
    [[nodiscard]] bool NotAllAccepted() const;
    [[nodiscard]] const std::vector<Consent>& Consents() const { return _consents; }

    using JSONBasedClass::Init;
    // Every member with its value read as an integer; values that are no stored state (anything
    // but ACCEPTED and DENIED) are dropped, so a damaged record never yields a state that does
    // not exist.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

  private:
    std::vector<Consent> _consents;
};

}  // namespace Vorlin::Services::ExternalServices::GDPR
