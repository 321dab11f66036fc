#pragma once
// The coin economy's registration root: its components and settings assets (part of
// RegisterGameTypes).
namespace Dunmere {

void RegisterEconomyTypes();

}  // namespace Dunmere
