#pragma once
// ShopEvents: shop analytics of the event catalogue; every event has the value 1 and goes to the
// game-play list. The shop passes product ids as items and failure messages as reasons.
#include <string>

namespace Vorlin::Services::ExternalServices::Analytics {

class ShopEvents {
  public:
    ShopEvents() = delete;
    // "try buy" {"item"}.
    static void TryBuy(const std::string& item);
    // "buy" {"item"}.
    static void Bought(const std::string& item);
    // "error buy" {"item", "reason"}.
    static void FailBuy(const std::string& item, const std::string& failReason);
    // "resources " + transactionType {"name", "amount", "itemType", "itemId"}.
    static void ResourcesEvents(const std::string& name, float amount, const std::string& itemType,
                                const std::string& itemId, const std::string& transactionType);
    static void ResourcesEarned(const std::string& name, float amount, const std::string& itemType,
                                const std::string& itemId);
    static void ResourcesSpent(const std::string& name, float amount, const std::string& itemType,
                               const std::string& itemId);
    // "unlock" {"type", "name"}.
    static void Unlock(const std::string& type, const std::string& name);
    static void UnlockSkin(const std::string& skinName);
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
