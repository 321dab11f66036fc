/*
 * Keeps no flag of its own: the panel object's active state is the record. Without a panel,
 * showing and hiding do nothing and IsShown is false.
 */
#include "game/Screens/ArtifactPanelUI.h"

namespace Dunmere {

void ArtifactPanelUI::ShowPanel() {
    if (_panel) {
        _panel->SetActive(true);
    }
}

void ArtifactPanelUI::HidePanel() {
    if (_panel) {
        _panel->SetActive(false);
    }
}

bool ArtifactPanelUI::IsShown() const {
    return _panel && _panel->activeSelf();
}

}  // namespace Dunmere
