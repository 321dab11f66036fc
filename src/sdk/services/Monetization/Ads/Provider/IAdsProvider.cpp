/*
 * Keeps the provider's non-owning table of mechanisms, one for each ad type.
 */
#include "sdk/services/Monetization/Ads/Provider/IAdsProvider.h"

#include "sdk/services/Monetization/Ads/AdType/AdTypeMechanism.h"

namespace Vorlin::Services::Monetization::Ads::Provider {

void IAdsProvider::RegisterMechanism(AdType::AdTypeMechanism& mechanism) {
    _mechanisms.try_emplace(mechanism.Type(), &mechanism);
}

void IAdsProvider::UnregisterMechanism(const AdType::AdTypeMechanism& mechanism) {
    const auto found = _mechanisms.find(mechanism.Type());
    // A second mechanism of the same type was never stored, so comparing pointers stops its
    // removal from taking out the first.
    if (found != _mechanisms.end() && found->second == &mechanism) {
        _mechanisms.erase(found);
    }
}

}  // namespace Vorlin::Services::Monetization::Ads::Provider
