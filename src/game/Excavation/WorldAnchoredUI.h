#pragma once
// A widget of a screen canvas kept over a point of the world (a site's timer above its digger):
// each frame, after the world has moved, its rectangle is placed where the map camera shows the
// target plus an offset. The camera is the camera controller's, or the scene's main camera while
// the controller has none. Hidden from view (not deactivated) while the point is behind the
// camera.
//
//   {"type": "WorldAnchoredUI", "fields": {"_target": {"ref": 1012}, "_worldOffset": [0, 9, 0]}}
#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

namespace Dunmere {

class WorldAnchoredUI final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::Transform> _target;
    glm::vec3 _worldOffset{0.0f};

    void LateUpdate() override;
    // Places the widget now.
    void Place();
};

void RegisterWorldAnchoredUITypes();

}  // namespace Dunmere
