#include "game/Screens/ShopPanelUI.h"

#include <exception>

#include "game/Boot/GameState.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "sdk/services/Monetization/MonetizationManager.h"

namespace Dunmere {

namespace {

using ShopPacks::PackKind;
using Vorlin::Services::Monetization::MonetizationManager;

void ShowWait(bool shown) {
    // A purchase may settle after its run has ended.
    if (Engine::Runtime::Current() == nullptr) {
        return;
    }
    if (auto* ui = TryFind<UIManager>()) {
        if (shown) {
            ui->ShowIAPLoading();
        } else {
            ui->HideIAPLoading();
        }
    }
}

}  // namespace

void ShopPanelUI::Start() {
    ShopPacks::GrantOwed();
}

void ShopPanelUI::Update() {
    // A purchase delivered again once the store is up, after the map started; looked for once a
    // second, since a pack the map cannot take stays owed.
    nextOwedCheck_ -= Engine::Time::unscaledDeltaTime();
    if (nextOwedCheck_ <= 0.0f) {
        nextOwedCheck_ = OwedCheckSeconds;
        ShopPacks::GrantOwed();
    }
}

void ShopPanelUI::ShowPanel() {
    if (_panel) {
        _panel->SetActive(true);
    }
}

void ShopPanelUI::HidePanel() {
    if (_panel) {
        _panel->SetActive(false);
    }
}

void ShopPanelUI::GetInstantArtifact(const std::string& packName) {
    Buy(packName, PackKind::InstantExcavation);
}

void ShopPanelUI::GetSpeedBoost(const std::string& packName) {
    Buy(packName, PackKind::SpeedBoost);
}

void ShopPanelUI::GetProfitBoost(const std::string& packName) {
    Buy(packName, PackKind::ProfitBoost);
}

int ShopPanelUI::GetNumInstantExcavation(const std::string& value) {
    const auto pack = ShopPacks::Contents(value);
    return pack.kind == PackKind::InstantExcavation ? pack.excavations : 0;
}

float ShopPanelUI::GetTimeSpeedBoost(const std::string& value) {
    const auto pack = ShopPacks::Contents(value);
    return pack.kind == PackKind::SpeedBoost ? pack.seconds : 0.0f;
}

float ShopPanelUI::GetTimeProfitBoost(const std::string& value) {
    const auto pack = ShopPacks::Contents(value);
    return pack.kind == PackKind::ProfitBoost ? pack.seconds : 0.0f;
}

void ShopPanelUI::Buy(const std::string& packName, PackKind kind) {
    ShowWait(true);
    if (ShopPacks::Contents(packName).kind != kind) {
        // Buying it would take the player's money for nothing.
        Engine::Debug::LogError("The shop has no pack \"" + packName +
                                "\" of this kind: nothing is bought");
        ShowWait(false);
        return;
    }
    auto& buying = Game().shop.buying;
    if (!buying.insert(packName).second) {
        // Its wait screen and its grant come with the purchase under way.
        Engine::Debug::LogWarning("The pack \"" + packName + "\" is being bought already");
        return;
    }
    MonetizationManager::Instance().BuyInApp(packName).Done(
        [self = Engine::Ref<ShopPanelUI>(this), packName](bool bought) {
            Game().shop.buying.erase(packName);
            if (bought) {
                // Paid: granted now, or by the next map that can take it.
                if (Engine::Runtime::Current() != nullptr && !ShopPacks::Grant(packName)) {
                    Engine::Debug::LogWarning("The pack \"" + packName +
                                              "\" is granted when a map can take it");
                    ShopPacks::Owe(packName);
                }
                if (self) {
                    self->HidePanel();
                }
            }
            ShowWait(false);
        },
        [packName](const std::exception_ptr& error) {
            Game().shop.buying.erase(packName);
            Engine::Debug::LogException(error);
            ShowWait(false);
        });
}

}  // namespace Dunmere
