/*
 * Writes a boost's remaining time into a label, once on enable and then on every third Update. The
 * base class owns that rhythm and the label lookup; the two pop-up types override only
 * UpdateTimer, to read another boost and format with hours.
 */
#include "game/Screens/PermaProfitBoostTextUI.h"

#include "game/Economy/BoostArithmetic.h"
#include "game/Economy/PermanentProfitBoost.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/GameTools/Managers.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

void PermaProfitBoostTextUI::OnEnable() {
    UpdateTimer();
}

void PermaProfitBoostTextUI::Update() {
    // The count is not reset on enable, so the first periodic write after showing again comes one
    // to three frames later; OnEnable's own write covers that gap.
    _frameCounter += 1;
    if (_frameCounter % 3 == 0) {
        UpdateTimer();
    }
}

Engine::UI::Text* PermaProfitBoostTextUI::Label() {
    // The Text found on this object is kept in _timeText, so later calls skip the component
    // lookup. While none is found, each call looks again.
    if (!_timeText) {
        _timeText = gameObject()->GetComponent<Engine::UI::Text>();
    }
    return _timeText.get();
}

void PermaProfitBoostTextUI::UpdateTimer() {
    const auto* boost = TryFind<PermanentProfitBoost>();
    Engine::UI::Text* label = Label();
    if (boost != nullptr && label != nullptr) {
        label->SetText(MinutesSecondsText(boost->_boostRemainingTimer));
    }
}

void PopUpProfitBoostTextUI::UpdateTimer() {
    const auto* boost = TryFind<PopUpProfitBoost>();
    Engine::UI::Text* label = Label();
    if (boost != nullptr && label != nullptr) {
        label->SetText(HoursMinutesSecondsText(boost->_boostRemainingTimer));
    }
}

void PopUpSpeedBoostTextUI::UpdateTimer() {
    const auto* boost = TryFind<PopUpSpeedBoost>();
    Engine::UI::Text* label = Label();
    if (boost != nullptr && label != nullptr) {
        label->SetText(HoursMinutesSecondsText(boost->_boostRemainingTimer));
    }
}

}  // namespace Dunmere
