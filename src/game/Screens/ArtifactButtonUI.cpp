/*
 * Hands the button's click to the ArtefactController; when none is found the click does nothing.
 */
#include "game/Screens/ArtifactButtonUI.h"

#include "game/Excavation/ArtefactController.h"
#include "game/GameTools/Managers.h"

namespace Dunmere {

void ArtifactButtonUI::OpenArtifactPanel() {
    if (auto* artefacts = TryFind<ArtefactController>()) {
        artefacts->OpenArtefactUIPanel();
    }
}

}  // namespace Dunmere
