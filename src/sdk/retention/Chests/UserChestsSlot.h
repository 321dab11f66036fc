#pragma once
// UserChestsSlot: the player's chests, in the order they were added, and the rules of the slots
// that hold them: how many the selected application allows at once ("chests" module, "nbSlots"),
// adding chests one slot test at a time, removing, activating, and saving the record in the data
// cache under "MY_CHESTS" (never expires, wiped on logout).
//
//   UserChestsSlotRef slot = DataCache::GetOne<UserChestsSlot>(UserChestsSlot::CACHE_KEY);
//   if (!slot) { slot = UserChestsSlot::Create(nullptr); }
//   slot->AddChest(*chest, 2);              // fills free slots, logs "Your slots are full"
//   slot->ActivateOneUserChest(*slot->UserChests.front());
#include <memory>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/retention/Chests/UserChest.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Chest {

class UserChestsSlot;
using UserChestsSlotRef = Libs::JSON::JSONRef<UserChestsSlot>;

class UserChestsSlot final : public Libs::JSON::JSONBasedClass {
  public:
    // The data cache key of the record (the chest service's cache key).
    static constexpr const char* CACHE_KEY = "MY_CHESTS";
    static constexpr const char* SLOTS_FULL = "Your slots are full";

    UserChestsSlot() = default;
    // A new record read from json (null: an empty one).
    [[nodiscard]] static UserChestsSlotRef Create(const Libs::JSON::JSONObjectRef& json);

    using JSONBasedClass::Init;
    // "user_chests" when present (each chest read without a category); else the list stays.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // {"user_chests": the chests}.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // Stores the record under CACHE_KEY: one record, lifetime -1, not kept on logout.
    void Save();
    // Adds up to quantity new chests built from chestProduct (each with a fresh ownership id, not
    // activated), each after its own slot test and saved on its own; the first refused test stops
    // the rest. A quantity of 0 or less adds nothing. Returns at once.
    void AddChest(const ChestProduct& chestProduct, int quantity);
    void AddChests(const ChestProduct& chestProduct, int quantity) {
        AddChest(chestProduct, quantity);
    }
    // Removes the chest with the same ownership id, then saves; nothing when none is held.
    void RemoveChest(const UserChest& chestProduct);
    // Activates the chest now, then saves.
    void ActivateOneUserChest(UserChest& userChest);
    // Whether quantity more chests fit: nbSlots >= held + quantity; false also logs SLOTS_FULL.
    // Rejected when no application is selected or it has no "chests" module.
    [[nodiscard]] Platform::Promise<bool> CheckAuthorizedToAddChest(int quantity) const;
    // The selected application's "nbSlots" (0 when missing).
    [[nodiscard]] static Platform::Promise<int> GetNbSlot();

    std::vector<UserChestRef> UserChests;

  private:
    [[nodiscard]] UserChestsSlotRef Self() const;
};

}  // namespace Vorlin::Services::Chest
