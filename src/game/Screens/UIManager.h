#pragma once
// The game's screens as the map sees them: the artefact button and its badge, and hiding the
// whole interface while the camera leaves the map.
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class UIManager final : public Engine::Behaviour {
  public:
    void Init() {}
    void ShowArtifactButton() {}
    void ShowArtifactPastille() {}
    void HideArtifactPastille() {}
    void HideUI() {}
};

}  // namespace Dunmere
