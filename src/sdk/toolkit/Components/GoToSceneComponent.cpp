#include "sdk/toolkit/Components/GoToSceneComponent.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"

namespace Vorlin::Services::DevTools::SceneNavigation::Components {

// Finds or adds a button at start and attaches a click listener that loads the target scene.
void GoToSceneComponent::Start() {
    auto* button = gameObject()->GetComponent<Engine::UI::Button>();
    if (button == nullptr) {
        button = gameObject()->AddComponent<Engine::UI::Button>();
    }
    // The name is copied into the listener, so changing TargetSceneName after Start does not alter
    // where the button leads.
    button->onClick.AddListener(
        [scene = TargetSceneName] { Engine::SceneManager::LoadScene(scene); });
}

}  // namespace Vorlin::Services::DevTools::SceneNavigation::Components
