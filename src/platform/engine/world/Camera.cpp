/*
 * Picks the camera in use and converts points between world, viewport and screen. The viewport is
 * the middle step: a world point goes into camera space and is divided by the view's half-extents
 * at its depth, and the way back multiplies by the same half-extents. Aspect and pixel conversions
 * read Screen on each call, so results follow a resize.
 */
#include "platform/engine/world/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Transform.h"
#include "platform/engine/world/Screen.h"

namespace Engine {
namespace {

constexpr float kTiny = 1e-6f;

}  // namespace

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (!camera->enabled()) {
            continue;
        }
        if (camera->CompareTag("MainCamera")) {
            return camera;
        }
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

float Camera::aspect() const {
    // Cast before dividing: as integers, 1920 / 1080 would give 1.
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

bool Camera::DrawsLayer(int layer) const {
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined. With mask 5, layer 2 gives 5 >> 2 = 1 and is drawn; layer 1 gives 2, whose low
    // bit is 0, and is not.
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer & 1u) != 0;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* place = transform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), place->position()) * glm::mat4_cast(place->rotation());
    return glm::inverse(cameraToWorld);
}

glm::vec2 Camera::HalfExtentAt(float distance) const {
    // At 60 degrees and distance 10 the half-height is 10 * tan(30°), about 5.77. Orthographic
    // views ignore the distance.
    const float halfHeight =
        orthographic ? orthographicSize : distance * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec3 local = glm::vec3(worldToCameraMatrix() * glm::vec4(world, 1.0f));
    glm::vec2 half = HalfExtentAt(local.z);
    if (std::abs(half.y) < kTiny) {
        half = {kTiny * aspect(), kTiny};
    }
    // Maps -half..half to 0..1: with a half-height of 5, a local y of 2.5 gives 0.75.
    return {local.x / half.x * 0.5f + 0.5f, local.y / half.y * 0.5f + 0.5f, local.z};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const glm::vec2 half = HalfExtentAt(viewport.z);
    const glm::vec3 local{(viewport.x - 0.5f) * 2.0f * half.x, (viewport.y - 0.5f) * 2.0f * half.y,
                          viewport.z};
    const Transform* place = transform();
    return place->position() + place->rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) {
    return {screen.x / static_cast<float>(Screen::width()),
            screen.y / static_cast<float>(Screen::height()), screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) {
    return {viewport.x * static_cast<float>(Screen::width()),
            viewport.y * static_cast<float>(Screen::height()), viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(glm::vec3 viewport) const {
    const glm::vec3 start = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays all run parallel to forward; perspective rays fan out from the camera's
    // position.
    if (orthographic) {
        return Ray(start, transform()->forward());
    }
    // Through the point at one unit: well defined even with the near plane at the camera.
    return Ray(start,
               ViewportToWorldPoint({viewport.x, viewport.y, 1.0f}) - transform()->position());
}

Ray Camera::ScreenPointToRay(glm::vec3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace Engine
