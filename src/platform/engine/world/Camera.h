#pragma once
// A camera: where the world is seen from and how it maps to the screen. Orthographic (a box of
// half-height orthographicSize) or perspective (a vertical field of view in degrees); it looks
// along its transform's forward (+z) with its up (+y) up (its scale plays no part), and fills
// the whole screen, whose width / height is its aspect.
//
// Conversions: screen points are pixels from the bottom-left with z the distance in world units
// in front of the camera; viewport points are fractions of the screen (0..1) with the same z.
#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/world/Ray.h"

namespace Engine {

class Camera : public Behaviour {
  public:
    bool orthographic = false;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras draw from the lowest depth to the highest.
    float depth = 0.0f;
    // Layers drawn: bit n for layer n; -1 draws every layer.
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};

    // The enabled camera (on an active object) tagged "MainCamera", else the first enabled one;
    // null when there is none.
    [[nodiscard]] static Camera* main();

    [[nodiscard]] float aspect() const;
    [[nodiscard]] bool DrawsLayer(int layer) const;

    [[nodiscard]] glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    [[nodiscard]] glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    [[nodiscard]] static glm::vec3 ScreenToViewportPoint(glm::vec3 screen);
    [[nodiscard]] static glm::vec3 ViewportToScreenPoint(glm::vec3 viewport);
    // A ray from the near plane through the point (z is ignored).
    [[nodiscard]] Ray ViewportPointToRay(glm::vec3 viewport) const;
    [[nodiscard]] Ray ScreenPointToRay(glm::vec3 screen) const;

    // Camera space: x right, y up, z forward, in world units from the camera.
    [[nodiscard]] glm::mat4 worldToCameraMatrix() const;

  private:
    // The half-extents of the view at a distance in front of the camera.
    [[nodiscard]] glm::vec2 HalfExtentAt(float distance) const;
};

}  // namespace Engine
