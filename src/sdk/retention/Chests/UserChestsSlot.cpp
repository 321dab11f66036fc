/*
 * Keeps the list of owned chests in step with the data cache: adding, removing and activating
 * change memory first and then call Save. Adding is asynchronous: AddChest waits on
 * CheckAuthorizedToAddChest, which compares the list's size with the slot count GetNbSlot reads,
 * and then calls itself for the next chest. Self decides whether Save stores this record or a copy
 * rebuilt from JSON.
 */
#include "sdk/retention/Chests/UserChestsSlot.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/shop/ShopRecordFields.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Chest {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using GamingCloud::ApplicationController;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::LogSource;
using Tools::ShellLog;
namespace ShopFields = Shop::ShopFields;

UserChestsSlotRef UserChestsSlot::Create(const JSONObjectRef& json) {
    auto slot = std::make_shared<UserChestsSlot>();
    slot->Init(json);
    return slot;
}

// Gives null when no shared handle owns the record, for example one on the stack; Save and
// AddChest both allow for that. The const cast is needed because a const method sees its weak
// handle as const.
UserChestsSlotRef UserChestsSlot::Self() const {
    return UserChestsSlotRef(std::static_pointer_cast<UserChestsSlot>(
        std::const_pointer_cast<JSONNode>(weak_from_this().lock())));
}

void UserChestsSlot::Init(const JSONObjectRef& json) {
    if (!json || !json->Has("user_chests")) {
        return;
    }
    // Cleared before the type test, so a "user_chests" member that is not an array empties the
    // list.
    UserChests.clear();
    if (const auto chests = ShopFields::Array(json, "user_chests")) {
        for (const JSONNodeRef& element : chests->Children()) {
            const auto object = element.As<JSONObject>();
            // An element that is not an object still becomes a chest, read from an empty object
            // and given a new ownership id, so the list keeps the array's length.
            UserChests.push_back(
                UserChest::Create(object ? object : JSONObject::Create(), Shop::ShopCategoryPtr()));
        }
    }
}

JSONObjectRef UserChestsSlot::ToJSON() const {
    auto json = JSONObject::Create();
    auto chests = JSONArray::Create();
    for (const UserChestRef& chest : UserChests) {
        if (chest) {
            chests->Add(chest->ToJSON());
        }
    }
    json->Add("user_chests", chests);
    return json;
}

void UserChestsSlot::Save() {
    if (UserChestsSlotRef self = Self()) {
        DataCache::CacheOne(CACHE_KEY, self, -1, TIME_UNIT::Milliseconds, false);
        return;
    }
    // A record not held through a shared handle is stored as a copy.
    DataCache::CacheOne(CACHE_KEY, Create(ToJSON()), -1, TIME_UNIT::Milliseconds, false);
}

void UserChestsSlot::AddChest(const ChestProduct& chestProduct, int quantity) {
    if (quantity <= 0) {
        return;
    }
    // The chest is copied now: the product may change or go before the slot test settles.
    JSONObjectRef chestJSON = chestProduct.ToJSON();
    Shop::ShopCategoryPtr category = chestProduct.Category();
    UserChestsSlotRef self = Self();
    // Testing for 1 rather than quantity lets a request be filled in part. With 4 slots, 3 chests
    // held and a quantity of 2, the first test needs 4 and passes; the second needs 5 and stops
    // the chain with one chest added.
    CheckAuthorizedToAddChest(1).Done(
        [this, self, chestJSON, category, quantity](bool authorized) {
            if (!authorized) {
                return;
            }
            // A fresh ownership id: the copied JSON carries none of a user chest's own members.
            JSONObjectRef fresh = chestJSON;
            (void)fresh->Remove("user_category_product_ownership_id");
            (void)fresh->Remove("user_category_activated_id");
            (void)fresh->Remove("activatedAt");
            UserChests.push_back(UserChest::Create(fresh, category));
            Save();
            const auto again = ChestProduct::Create(chestJSON, category);
            AddChest(*again, quantity - 1);
        },
        [](const std::exception_ptr& error) {
            try {
                // Rethrowing is how the message is recovered from the exception pointer; a type
                // outside std::exception has none to log.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                ShellLog::LogError(LogSource::Shop, "No chest added:", e.what());
            } catch (...) {
                ShellLog::LogError(LogSource::Shop, "No chest added");
            }
        });
}

void UserChestsSlot::RemoveChest(const UserChest& chestProduct) {
    const auto held = std::find_if(
        UserChests.begin(), UserChests.end(), [&chestProduct](const UserChestRef& chest) {
            return chest && (chest.get() == &chestProduct ||
                             chest->UserCategoryProductOwnerShipId ==
                                 chestProduct.UserCategoryProductOwnerShipId);
        });
    if (held == UserChests.end()) {
        return;
    }
    // chestProduct may be the held chest itself, and erasing can drop its last handle, so it is
    // not read after this point.
    UserChests.erase(held);
    Save();
}

void UserChestsSlot::ActivateOneUserChest(UserChest& userChest) {
    // Activating a chest again restarts its wait. Save writes the chests in UserChests, so
    // userChest has to be one of them for its new clock to be stored.
    userChest.SetActivatedAt(-1);
    Save();
}

Platform::Promise<bool> UserChestsSlot::CheckAuthorizedToAddChest(int quantity) const {
    // Counted when the call is made, not when the promise settles, and in 64 bits so that the sum
    // cannot overflow an int.
    const std::int64_t wanted = static_cast<std::int64_t>(UserChests.size()) + quantity;
    return GetNbSlot().Then([wanted](int nbSlots) {
        if (nbSlots >= wanted) {
            return true;
        }
        ShellLog::Log(LogSource::Shop, SLOTS_FULL);
        return false;
    });
}

Platform::Promise<int> UserChestsSlot::GetNbSlot() {
    return ApplicationController::GetSelectedApplication(false).Then(
        [](const GamingCloud::ApplicationRef& app) {
            if (!app) {
                // Throwing inside Then rejects the promise, as does the exception from
                // ChestsModule; AddChest logs either one in its error handler.
                throw std::runtime_error(ApplicationController::NO_APPLICATION);
            }
            return ShopFields::Member(UserChest::ChestsModule(*app), "nbSlots").ToInt();
        });
}

}  // namespace Vorlin::Services::Chest
