/*
 * Turns the VIP button and the offer panel on and off, and passes the player's taps to the map's
 * VIPController. The panel keeps no offer state: each handler looks the controller up at the tap
 * and does nothing when there is none.
 */
#include "game/Screens/VIPPanelUI.h"

#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/Managers.h"
#include "game/World/VIPController.h"

namespace Dunmere {

namespace {

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

void VIPPanelUI::ShowVIPButton() {
    Show(_vipUIButton, true);
}

void VIPPanelUI::HideVIPButton() {
    Show(_vipUIButton, false);
}

void VIPPanelUI::ShowVIPPanel() {
    Show(_vipPanel, true);
}

void VIPPanelUI::HideVIPPanel() {
    Show(_vipPanel, false);
}

void VIPPanelUI::UpdateCoinText(const std::string& value) {
    if (_coinsText) {
        _coinsText->SetText(CurrencyManager::GetSuffix(value));
    }
}

// The tap does not show the panel here; ShowVIPPanel is a separate call.
void VIPPanelUI::OpenVIPPanel() {
    if (auto* vip = TryFind<VIPController>()) {
        vip->OpenVIPPanel();
    }
}

void VIPPanelUI::WatchReward() {
    if (auto* vip = TryFind<VIPController>()) {
        vip->WatchReward();
    }
}

void VIPPanelUI::LoseReward() {
    if (auto* vip = TryFind<VIPController>()) {
        vip->VIPLeave();
    }
}

}  // namespace Dunmere
