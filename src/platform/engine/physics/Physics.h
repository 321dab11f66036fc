#pragma once
// Ray queries against the colliders of the running runtime's active objects.
//
//   RaycastHit hit;
//   if (Physics::Raycast(camera->ScreenPointToRay(tap), hit, 500.0f, 1 << 13,
//                        QueryTriggerInteraction::Ignore)) { ... hit.transform ... }
#include <limits>
#include <vector>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/world/Ray.h"

namespace Engine {

// Whether a query hits trigger volumes; UseGlobal is the engine's default, which hits them.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
  public:
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = AllLayers;

    // The nearest hit within maxDistance on a collider whose layer is in layerMask. A ray that
    // is not finite (or has no direction), or a NaN distance, is refused with a warning.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    [[nodiscard]] static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
        int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine
