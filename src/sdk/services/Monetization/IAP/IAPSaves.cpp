/*
 * Turns the bought flags into their flat JSON object and back, and answers whether a name counts
 * as bought.
 */
#include "sdk/services/Monetization/IAP/IAPSaves.h"

namespace Vorlin::Services::Monetization::IAP {

using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

bool IAPSaves::Has(std::string_view name) const {
    const auto found = _hasBought.find(name);
    return found != _hasBought.end() && found->second;
}

// Merges into the entries already held: with NoAds true here, {"gems": false} adds gems and leaves
// NoAds true. A null json changes nothing.
void IAPSaves::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    for (const auto& [name, value] : *json) {
        _hasBought[name] = value.ToBool();
    }
}

JSONObjectRef IAPSaves::ToJSON() const {
    auto json = JSONObject::Create();
    for (const auto& [name, bought] : _hasBought) {
        json->Set(name, bought);
    }
    return json;
}

}  // namespace Vorlin::Services::Monetization::IAP
