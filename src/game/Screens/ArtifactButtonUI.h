#pragma once
// The artefact button on the left of the screen: opens the artefact screen (OpenArtifactPanel is
// bound to its Button in the scene), which also hides the button's badge.
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class ArtifactButtonUI final : public Engine::Behaviour {
  public:
    void OpenArtifactPanel();
};

}  // namespace Dunmere
