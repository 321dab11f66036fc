#pragma once
// GoToSceneComponent: makes its object's button (adding one when there is none) open the scene
// TargetSceneName, replacing the open scenes.
//   {"type": "GoToSceneComponent", "fields": {"TargetSceneName": "Map"}}
#include <string>

#include "platform/engine/Behaviour.h"

namespace Vorlin::Services::DevTools::SceneNavigation::Components {

class GoToSceneComponent : public Engine::Behaviour {
  public:
    std::string TargetSceneName;

    void Start() override;
};

}  // namespace Vorlin::Services::DevTools::SceneNavigation::Components
