#pragma once
// IAPSaves: which configuration names the player has bought, kept on the device. Its JSON form
// is one flat object of booleans by configuration name: {"NoAds": true, "gems": false}.
#include <map>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Monetization::IAP {

class IAPSaves final : public Libs::JSON::JSONBasedClass {
  public:
    IAPSaves() = default;

    // Writes an entry.
    using JSONBasedClass::Set;
    void Set(const std::string& name, bool value) { _hasBought[name] = value; }
    // The entry's value; false without an entry.
    [[nodiscard]] bool Has(std::string_view name) const;
    [[nodiscard]] const std::map<std::string, bool, std::less<>>& Entries() const {
        return _hasBought;
    }

    using JSONBasedClass::Init;
    // Adds every member with its value read as a boolean.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

  private:
    std::map<std::string, bool, std::less<>> _hasBought;
};

}  // namespace Vorlin::Services::Monetization::IAP
