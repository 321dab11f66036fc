/*
 * Maps pack names to contents and hands those contents to whatever the active map offers. Packs
 * that could not be delivered wait as text in the save: Owe appends a name, Owed parses the list,
 * and GrantOwed tries each one and writes back what is left. Grant itself never touches the list,
 * so its caller must call Owe when it returns false.
 */
#include "game/Screens/ShopPacks.h"

#include <array>
#include <sstream>
#include <stdexcept>

#include "game/Economy/PopUpBoosts.h"
#include "game/Excavation/ExcavationController.h"
#include "game/GameTools/Managers.h"
#include "platform/engine/Runtime.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/IAP/IAPManager.h"

namespace Dunmere::ShopPacks {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

// The name views point at string literals, which live as long as the program. Only the amount that
// matches the kind is filled in; the other stays zero.
struct Pack {
    std::string_view name;
    PackContents contents;
};

// The boost times are 10, 50 and 120 minutes less one second.
constexpr std::array<Pack, 9> kPacks = {{
    {"Small chest delivery", {PackKind::InstantExcavation, 8, 0.0f}},
    {"Large chest delivery", {PackKind::InstantExcavation, 20, 0.0f}},
    {"Enormous chest delivery", {PackKind::InstantExcavation, 50, 0.0f}},
    {"Small speed boost", {PackKind::SpeedBoost, 0, 599.0f}},
    {"Large speed boost", {PackKind::SpeedBoost, 0, 2999.0f}},
    {"Enormous speed boost", {PackKind::SpeedBoost, 0, 7199.0f}},
    {"Small profit boost", {PackKind::ProfitBoost, 0, 599.0f}},
    {"Large profit boost", {PackKind::ProfitBoost, 0, 2999.0f}},
    {"Enormous profit boost", {PackKind::ProfitBoost, 0, 7199.0f}},
}};

// Replaces the whole saved list, so callers pass every name that is still owed. The newline ends
// each name, which is why a pack name must not contain one.
void StoreOwed(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += name;
        text += '\n';
    }
    DataSave::Set<std::string>(OwedPacksKey, text);
}

}  // namespace

PackContents Contents(std::string_view name) {
    for (const Pack& pack : kPacks) {
        // Exact and case-sensitive: "small speed boost" finds nothing and yields kind None.
        if (pack.name == name) {
            return pack.contents;
        }
    }
    return {};
}

bool Grant(const std::string& name) {
    const PackContents pack = Contents(name);
    switch (pack.kind) {
        case PackKind::InstantExcavation:
            if (auto* excavations = TryFind<ExcavationController>()) {
                excavations->ActivateInstantExcavation(pack.excavations);
                return true;
            }
            return false;
        case PackKind::SpeedBoost:
            if (auto* boost = TryFind<PopUpSpeedBoost>()) {
                boost->ActivateBoostIAP(pack.seconds);
                return true;
            }
            return false;
        case PackKind::ProfitBoost:
            if (auto* boost = TryFind<PopUpProfitBoost>()) {
                boost->ActivateBoostIAP(pack.seconds);
                return true;
            }
            return false;
        case PackKind::None:
            break;
    }
    return false;
}

// Duplicates are kept on purpose of the count: the same pack owed twice takes two lines and is
// granted twice.
void Owe(const std::string& name) {
    if (Contents(name).kind == PackKind::None) {
        return;
    }
    auto owed = Owed();
    owed.push_back(name);
    StoreOwed(owed);
}

std::vector<std::string> Owed() {
    std::vector<std::string> names;
    std::istringstream lines(DataSave::Get<std::string>(OwedPacksKey, std::string()));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            names.push_back(line);
        }
    }
    return names;
}

void GrantOwed() {
    const auto owed = Owed();
    if (owed.empty()) {
        return;
    }
    std::vector<std::string> left;
    // Tried oldest first. If "Small chest delivery" and "Small speed boost" are owed and the map
    // has an ExcavationController but no PopUpSpeedBoost, the chest is granted and only the speed
    // boost goes into left.
    for (const std::string& name : owed) {
        // A name that is no pack (an edited save) is dropped with the granted ones.
        if (!Grant(name) && Contents(name).kind != PackKind::None) {
            left.push_back(name);
        }
    }
    // Skips the save when nothing changed, which matters because the shop panel calls this every
    // second while a pack may stay owed.
    if (left != owed) {
        StoreOwed(left);
    }
}

void InstallReplayedPurchaseHook() {
    Vorlin::Services::Monetization::IAP::IAPManager::SetReplayedPurchaseHook(
        [](const std::string& name) {
            // Without a current runtime the debt cannot be recorded, so the hook throws instead of
            // returning as if it had been.
            if (Engine::Runtime::Current() == nullptr) {
                // The store keeps it and delivers it again.
                throw std::runtime_error("no save to keep the pack " + name + " in");
            }
            Owe(name);
        });
}

}  // namespace Dunmere::ShopPacks
