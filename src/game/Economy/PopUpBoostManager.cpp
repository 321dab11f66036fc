/*
 * Runs a repeating clock that offers the speed and profit boost buttons in turn, speed first. Init
 * checks the settings and starts the clock, Update keeps it stepping, and a step that finds the
 * wait over passes the turn to ActivateBoost.
 */
#include "game/Economy/PopUpBoostManager.h"

#include <cmath>

#include "game/GameTools/ConfigurationError.h"
#include "game/Screens/BoostButtonsUI.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void PopUpBoostManager::Init() {
    // The negated comparison also rejects NaN; an infinite wait would never run out.
    if (!(_waitTimer >= 0.0f) || std::isinf(_waitTimer)) {
        throw ConfigurationError(*this, "_waitTimer", "must be a number of seconds, 0 or more");
    }
    if (!_speedBoostButton) {
        throw ConfigurationError(*this, "_speedBoostButton", "is not set");
    }
    if (!_profitBoostButton) {
        throw ConfigurationError(*this, "_profitBoostButton", "is not set");
    }
    _timer = 0.0f;
    _boostIndex = 0;
    running_ = true;
    // The clock's first frame is the start's own.
    Step();
}

void PopUpBoostManager::Update() {
    if (running_) {
        Step();
    }
}

void PopUpBoostManager::Step() {
    // Tested before time is added: with a wait of 1 s and frames of 0.5 s, two steps fill the
    // timer and the third fires.
    if (_timer >= _waitTimer) {
        _timer = 0.0f;
        ActivateBoost(_boostIndex % 2);
        // The turn passes on even when the button could not be shown, so a refused pop-up is not
        // retried before the other button's turn.
        _boostIndex += 1;
    } else {
        _timer += Engine::Time::deltaTime();
    }
}

void PopUpBoostManager::ActivateBoost(int index) {
    PopUpBoostButtonUI* button = nullptr;
    if (index == 0) {
        button = _speedBoostButton.get();
    } else if (index == 1) {
        button = _profitBoostButton.get();
    }
    if (button != nullptr && button->CanShowPopUp()) {
        button->Show();
    }
}

void RegisterPopUpBoostManagerType() {
    Engine::TypeRegistry::Global()
        .Add<PopUpBoostManager, Engine::Behaviour>("PopUpBoostManager")
        .Field("_waitTimer", &PopUpBoostManager::_waitTimer)
        .Field("_speedBoostButton", &PopUpBoostManager::_speedBoostButton)
        .Field("_profitBoostButton", &PopUpBoostManager::_profitBoostButton)
        .Method("ActivateBoost", &PopUpBoostManager::ActivateBoost);
}

}  // namespace Dunmere
