#include "game/Screens/ArtifactButtonUI.h"

#include "game/Excavation/ArtefactController.h"
#include "game/GameTools/Managers.h"

namespace Dunmere {

void ArtifactButtonUI::OpenArtifactPanel() {
    Find<ArtefactController>()->OpenArtefactUIPanel();
}

}  // namespace Dunmere
