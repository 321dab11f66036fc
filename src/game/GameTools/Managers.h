#pragma once
// Finding the map's managers. Every manager of the map's order is present in a map scene, and
// the game reaches it through the service locator; where a map can do without one (the
// analytics, kept from the bootstrap scene, are missing when a map is played on its own), the
// caller asks with TryFind and goes on without it.
//
//   auto* currency = Find<CurrencyManager>();          // throws when the map lacks it
//   if (auto* analytics = TryFind<AnalyticsManager>()) analytics->OnUpgradeBase(level, minutes);
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace Dunmere {

template <class T>
[[nodiscard]] T* Find() {
    return Vorlin::Tools::ServiceLocator::GetService<T>(false);
}

template <class T>
[[nodiscard]] T* TryFind() {
    try {
        return Vorlin::Tools::ServiceLocator::GetService<T>(false);
    } catch (const Vorlin::Tools::ServiceNotFoundError&) {
        return nullptr;
    }
}

}  // namespace Dunmere
