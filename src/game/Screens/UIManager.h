#pragma once
// The root of a map's screen as the map sees it: the artefact button that progression unlocks
// and its badge (a new artefact level to look at), and hiding the whole screen while the camera
// leaves the map. The map and shop buttons, the purchase loading screen, closing every pop-up
// and hiding single layers of the screen join with the features that call them.
//
//   ui->ShowArtifactPastille();    // an artefact was collected
//   ui->HideUI();                  // the camera's leave-map flight
//
// Once shown the artefact button stays for the rest of the map scene; the next map scene starts
// with its authored screen and shows it again through Init.
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/CanvasGroup.h"

namespace Dunmere {

class UIManager final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> _artifactButton;
    Engine::Ref<Engine::GameObject> _artifactButtonPastille;
    // The whole screen.
    Engine::Ref<Engine::UI::CanvasGroup> _uiCanvasGroup;

    // Map start (second in the start-up order): shows the artefact button once the strong-worker
    // artefact is owned. (The map and shop buttons, once the player has ascended, come with the
    // map menu and the shop.)
    void Init();
    void ShowArtifactButton();
    void ShowArtifactPastille();
    void HideArtifactPastille();
    // The whole screen transparent and inert; nothing here shows it again.
    void HideUI();
};

}  // namespace Dunmere
