#pragma once
// Shapes that physics queries hit: a box or a sphere around a point of the object's own space,
// turned, scaled and placed by its transform. A collider is hit while it is enabled on an active
// object; a trigger volume only when the query asks for triggers. It is on its object's layer.
#include <optional>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MemberList.h"
#include "platform/engine/world/Ray.h"

namespace Engine {

class Collider;

struct RaycastHit {
    glm::vec3 point{0.0f};
    // The surface's outward normal at the point, of length 1.
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
};

class Collider : public Behaviour {
  public:
    bool isTrigger = false;
    // The shape's centre in the object's own space.
    glm::vec3 center{0.0f};

    [[nodiscard]] int layer() const;
    // Where the ray first enters the shape within maxDistance; none when it misses or starts
    // inside the shape.
    [[nodiscard]] virtual std::optional<RaycastHit> Intersect(const Ray& ray,
                                                              float maxDistance) const = 0;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider() = default;

  private:
    Membership physics_;  // place in the runtime's ColliderSystem while enabled
};

// An axis-aligned box of the object's own space (size: full edge lengths).
class BoxCollider final : public Collider {
  public:
    glm::vec3 size{1.0f};
    [[nodiscard]] std::optional<RaycastHit> Intersect(const Ray& ray,
                                                      float maxDistance) const override;
};

// A sphere; a non-uniform scale grows it by the largest of the three factors.
class SphereCollider final : public Collider {
  public:
    float radius = 0.5f;
    [[nodiscard]] std::optional<RaycastHit> Intersect(const Ray& ray,
                                                      float maxDistance) const override;
};

}  // namespace Engine
