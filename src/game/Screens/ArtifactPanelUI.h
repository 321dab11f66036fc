#pragma once
// The artefact screen: a modal panel with one row per artefact, opened from the artefact button
// (through ArtefactController::OpenArtefactUIPanel) and closed by its own button (HidePanel).
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace Dunmere {

class ArtifactPanelUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> _panel;

    void ShowPanel();
    void HidePanel();
    [[nodiscard]] bool IsShown() const;
};

}  // namespace Dunmere
