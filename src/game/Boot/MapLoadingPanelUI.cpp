/*
 * Hides the switch-map panel when called, and does nothing if none is assigned.
 */
#include "game/Boot/MapLoadingPanelUI.h"

namespace Dunmere {

void MapLoadingPanelUI::AutoHide() {
    if (_mapSwitchPanel) {
        _mapSwitchPanel->SetActive(false);
    }
}

}  // namespace Dunmere
