#include "platform/engine/graphics/RectTransform.h"

#include "platform/engine/Transform.h"

namespace Engine {

Rect RectTransform::rect() const {
    return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect local = rect();
    const Transform* placement = transform();
    const std::array<glm::vec3, 4> corners = {
        glm::vec3(local.xMin(), local.yMin(), 0.0f), glm::vec3(local.xMin(), local.yMax(), 0.0f),
        glm::vec3(local.xMax(), local.yMax(), 0.0f), glm::vec3(local.xMax(), local.yMin(), 0.0f)};
    if (placement == nullptr) {
        return corners;
    }
    std::array<glm::vec3, 4> world{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        world[i] = placement->TransformPoint(corners[i]);
    }
    return world;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
    const Transform* placement = transform();
    if (placement == nullptr) {
        return rect().Contains(point);
    }
    const glm::vec3 local =
        placement->InverseTransformPoint(glm::vec3(point, placement->position().z));
    const Rect area = rect();
    // Inclusive edges: a point on the border of a widget touches it.
    return local.x >= area.xMin() && local.x <= area.xMax() && local.y >= area.yMin() &&
           local.y <= area.yMax();
}

}  // namespace Engine
