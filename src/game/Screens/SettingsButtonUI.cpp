/*
 * Each open or close sets _isOpen before firing the animator's trigger, so the flag follows the
 * drawer even with no animator assigned.
 */
#include "game/Screens/SettingsButtonUI.h"

namespace Dunmere {

void SettingsButtonUI::OpenCloseSettings() {
    if (_isOpen) {
        CloseSettings();
    } else {
        OpenSettings();
    }
}

void SettingsButtonUI::OpenSettings() {
    _isOpen = true;
    if (_animator) {
        _animator->SetTrigger("open");
    }
}

void SettingsButtonUI::CloseSettings() {
    _isOpen = false;
    if (_animator) {
        _animator->SetTrigger("close");
    }
}

}  // namespace Dunmere
