/*
 * Keeps enabled colliders on the runtime's list and works out where a ray first enters a box or a
 * sphere. The box test carries the ray into the box's own space, while the sphere test stays in
 * world space; both report point, normal and distance in world terms. Neither test looks at the
 * layer, the trigger flag or the enabled state, so the caller filters on those first.
 */
#include "platform/engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/ColliderSystem.h"

namespace Engine {

void Collider::OnEnable() {
    // Without a current runtime the collider joins no list, and queries do not find it.
    if (Runtime* runtime = Runtime::Current()) {
        physics_ = runtime->Context<ColliderSystem>().Join(*this);
    }
}

void Collider::OnDisable() {
    physics_.Leave();
}

int Collider::layer() const {
    return gameObject()->layer();
}

std::optional<RaycastHit> BoxCollider::Intersect(const Ray& ray, float maxDistance) const {
    // The centre offset is applied before the object's transform, so it is scaled and turned too:
    // centre (1, 0, 0) under a scale of 2 lies 2 units from the object's position.
    const glm::mat4 toWorld =
        transform()->localToWorldMatrix() * glm::translate(glm::mat4(1.0f), center);
    const glm::mat3 linear(toWorld);
    if (std::abs(glm::determinant(linear)) < 1e-12f) {
        return std::nullopt;  // flattened to nothing by a zero scale
    }
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // An affine map keeps the ray's parameter: t here is the distance along the world ray.
    const glm::vec3 origin = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    const glm::vec3 direction = glm::vec3(toLocal * glm::vec4(ray.direction, 0.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;

    // The ray is inside the box from the latest entry to the earliest exit over the three axes. On
    // x, from -5 heading +1 toward a half size of 1, near is 4 and far is 6.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: dividing would blow up, and the ray either stays outside
        // them for good or is not limited by them.
        if (std::abs(direction[axis]) < 1e-12f) {
            if (origin[axis] < -half[axis] || origin[axis] > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float near = (-half[axis] - origin[axis]) / direction[axis];
        float far = (half[axis] - origin[axis]) / direction[axis];
        float sign = -1.0f;  // entering through the face on the negative side
        if (near > far) {
            std::swap(near, far);
            sign = 1.0f;
        }
        // Strictly greater, so a ray entering exactly on an edge takes its normal from the lower
        // axis.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
            enterSign = sign;
        }
        leave = std::min(leave, far);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    // A start exactly on an entry face gives 0 and still counts as a hit.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance) {
        return std::nullopt;  // starts inside, or the box is behind or too far
    }
    glm::vec3 localNormal{0.0f};
    localNormal[enterAxis] = enterSign;
    // The inverse transpose keeps the normal perpendicular to its face under non-uniform scale;
    // the determinant test above ensures the inverse exists.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    RaycastHit hit;
    hit.distance = enter;
    hit.point = ray.GetPoint(enter);
    hit.normal = glm::normalize(normalMatrix * localNormal);
    hit.collider = const_cast<BoxCollider*>(this);
    hit.transform = transform();
    return hit;
}

std::optional<RaycastHit> SphereCollider::Intersect(const Ray& ray, float maxDistance) const {
    const Transform* place = transform();
    const glm::vec3 scale = glm::abs(place->lossyScale());
    const float worldRadius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    if (worldRadius <= 0.0f) {
        return std::nullopt;
    }
    const glm::vec3 worldCenter = place->TransformPoint(center);
    const glm::vec3 toCenter = worldCenter - ray.origin;
    const float along = glm::dot(toCenter, ray.direction);
    // Squared distance from the centre to the ray's line, which holds for a direction of length 1.
    // With the centre 5 ahead and 3 aside and a radius of 5: 34 - 25 = 9, and the hit is at 5 -
    // sqrt(25 - 9) = 1.
    const float squaredGap = glm::dot(toCenter, toCenter) - along * along;
    const float squaredRadius = worldRadius * worldRadius;
    if (glm::dot(toCenter, toCenter) <= squaredRadius || squaredGap > squaredRadius) {
        return std::nullopt;  // starts inside, or passes beside
    }
    const float distance = along - std::sqrt(squaredRadius - squaredGap);
    // Negative when the sphere lies behind the origin.
    if (distance < 0.0f || distance > maxDistance) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = glm::normalize(hit.point - worldCenter);
    hit.collider = const_cast<SphereCollider*>(this);
    hit.transform = transform();
    return hit;
}

}  // namespace Engine
