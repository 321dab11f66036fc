/*
 * Maps shop actions to events and hands each straight to the analytics centre, without state or
 * checks on the order of calls. The earned, spent and skin methods are shorthands that fill in one
 * argument of a general method, so a change to ResourcesEvents or Unlock reaches them too.
 */
#include "sdk/services/Analytics/Events/ShopEvents.h"

#include "sdk/services/Analytics/AnalyticsCenter.h"

namespace Vorlin::Services::ExternalServices::Analytics {

void ShopEvents::TryBuy(const std::string& item) {
    AnalyticsCenter::SendGamePlayEvent("try buy", 1.0f, {{"item", item}});
}

void ShopEvents::Bought(const std::string& item) {
    AnalyticsCenter::SendGamePlayEvent("buy", 1.0f, {{"item", item}});
}

void ShopEvents::FailBuy(const std::string& item, const std::string& failReason) {
    AnalyticsCenter::SendGamePlayEvent("error buy", 1.0f, {{"item", item}, {"reason", failReason}});
}

void ShopEvents::ResourcesEvents(const std::string& name, float amount, const std::string& itemType,
                                 const std::string& itemId, const std::string& transactionType) {
    // The transaction type becomes part of the event key and is not sent as a parameter: "earned"
    // gives "resources earned". A new type therefore creates a new event.
    AnalyticsCenter::SendGamePlayEvent(
        "resources " + transactionType, 1.0f,
        {{"name", name}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}});
}

void ShopEvents::ResourcesEarned(const std::string& name, float amount, const std::string& itemType,
                                 const std::string& itemId) {
    ResourcesEvents(name, amount, itemType, itemId, "earned");
}

void ShopEvents::ResourcesSpent(const std::string& name, float amount, const std::string& itemType,
                                const std::string& itemId) {
    ResourcesEvents(name, amount, itemType, itemId, "spent");
}

void ShopEvents::Unlock(const std::string& type, const std::string& name) {
    AnalyticsCenter::SendGamePlayEvent("unlock", 1.0f, {{"type", type}, {"name", name}});
}

void ShopEvents::UnlockSkin(const std::string& skinName) {
    // Skins share the "unlock" event and are told apart by its type parameter.
    Unlock("skin", skinName);
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
