#pragma once
// The game shop's nine packs: what each holds, granting one on the active map, and the packs paid
// for but not granted yet, kept in the save until a map takes them.
//
//   const PackContents pack = ShopPacks::Contents("Large chest delivery");   // 20 excavations
//   if (!ShopPacks::Grant(name)) ShopPacks::Owe(name);                      // no map to take it
//   ShopPacks::GrantOwed();                                                 // once a map is up
//
// A pack is owed when its purchase settles while no map can take it, or when the store delivers
// it again at start (paid in a run that ended before the grant): the purchase flow tells the game
// through its replayed-purchase hook, before it commits the purchase and answers the store, so the
// debt is committed with the purchase and the store keeps it when it is not.
#include <string>
#include <string_view>
#include <vector>

namespace Dunmere::ShopPacks {

enum class PackKind { None, InstantExcavation, SpeedBoost, ProfitBoost };

struct PackContents {
    PackKind kind = PackKind::None;
    int excavations = 0;
    float seconds = 0.0f;
};

// Saved list of owed pack names, one a line, oldest first.
inline constexpr const char* OwedPacksKey = "shop_owed_packs";

// The pack of that exact name; kind None (and nothing in it) for any other name.
[[nodiscard]] PackContents Contents(std::string_view name);

// Hands the pack's contents to the active map's excavation controller or pop-up boost; false
// (and nothing granted) when the name is no pack or the map has nothing to take it.
bool Grant(const std::string& name);

// Adds a pack to the owed list (names outside the table are ignored).
void Owe(const std::string& name);
[[nodiscard]] std::vector<std::string> Owed();
// Grants the owed packs the active map can take; the others stay owed, in order.
void GrantOwed();

// Puts the hook in the purchase flow that owes a replayed pack. Before the purchase flow starts.
void InstallReplayedPurchaseHook();

}  // namespace Dunmere::ShopPacks
