#pragma once
// A half-line in world space: an origin and a direction of length 1 (a zero or non-finite
// direction is kept as given, and queries refuse the ray).
#include <cmath>

#include <glm/glm.hpp>

namespace Engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};

    Ray() = default;
    Ray(glm::vec3 rayOrigin, glm::vec3 rayDirection) : origin(rayOrigin), direction(rayDirection) {
        const float length = glm::length(rayDirection);
        if (std::isfinite(length) && length > 0.0f) {
            direction = rayDirection / length;
        }
    }

    [[nodiscard]] glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
    // A finite origin and a finite direction of length 1.
    [[nodiscard]] bool IsUsable() const {
        const float length = glm::length(direction);
        return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
               std::isfinite(length) && std::abs(length - 1.0f) < 1e-3f;
    }
};

}  // namespace Engine
