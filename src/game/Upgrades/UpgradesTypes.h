#pragma once
// Registers the upgrade bar's types: the upgraders, their button views and the camp button.
namespace Dunmere {

void RegisterUpgradesTypes();

}  // namespace Dunmere
