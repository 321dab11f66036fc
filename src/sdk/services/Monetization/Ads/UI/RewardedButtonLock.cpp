/*
 * Ties a button's interactable state to the monetization front, through one click listener and two
 * event connections that Awake() makes and OnDestroy() releases.
 */
#include "sdk/services/Monetization/Ads/UI/RewardedButtonLock.h"

#include "sdk/services/Monetization/MonetizationManager.h"

namespace Vorlin::Tools::UI {

using Services::Monetization::MonetizationManager;

void RewardedButtonLock::Awake() {
    _button = GetComponent<Engine::UI::Button>();
    if (_button) {
        clickListener_ = _button->onClick.AddListener([this] {
            if (_button) {
                _button->SetInteractable(false);
            }
        });
    }
    auto& front = MonetizationManager::Instance();
    connections_.push_back(front.RewardedStarted.Connect([this] { Refresh(); }));
    connections_.push_back(front.RewardedLoaded.Connect([this](const std::string&) { Refresh(); }));
    // Sets the starting state, since an ad may have loaded before this component began listening.
    Refresh();
}

void RewardedButtonLock::OnDestroy() {
    // The handlers capture this, so they must go before the component does.
    connections_.clear();
    if (_button) {
        _button->onClick.RemoveListener(clickListener_);
    }
}

void RewardedButtonLock::Refresh() {
    if (!_button) {
        return;
    }
    auto& front = MonetizationManager::Instance();
    // Readiness is asked only once the front is correctly initialised.
    _button->SetInteractable(front.IsCorrectlyInit() && front.IsRewardedReady());
}

}  // namespace Vorlin::Tools::UI
