#pragma once
// The arithmetic of the map camera, apart from the scene: the orthographic size a zoom gives and
// the zoom ratio the labels scale by, one step of a pan and of its fade-out, and one step of an
// automatic flight. Bounds are (min, max) pairs.
//
//   if (const auto size = ZoomedSize(cam.orthographicSize, wheel, 0.5f, _zoomBounds)) ...
//   position = PanStep(position, ScreenToViewportDelta(delta, screen), {...});
//   while (!FlightArrived(position, target)) position = FlightStep(position, target, 0.02f, 7.5f);
#include <optional>

#include <glm/glm.hpp>

namespace Dunmere {

// A zoom offset smaller than this (in magnitude) changes nothing at all.
inline constexpr float kMinZoomOffset = 0.00001f;
// A flight has arrived once the camera is closer than this to its target.
inline constexpr float kFlightArrivalDistance = 0.1f;
// The height of the artefact flight and of the jump, whatever the camera's offset.
inline constexpr float kArtefactHeight = 113.0f;

// (size − min) / (max − min) + 1: 1 fully zoomed in, 2 fully zoomed out; 1 for empty bounds.
[[nodiscard]] float ZoomRatio(float size, glm::vec2 zoomBounds);

// The size after a zoom by offset × speed (a positive offset zooms in), clamped to the bounds;
// nothing when |offset| is below kMinZoomOffset.
[[nodiscard]] std::optional<float> ZoomedSize(float size, float offset, float speed,
                                              glm::vec2 zoomBounds);

// The size moved toward value by the fraction speed (clamped to 0..1), then clamped to the
// bounds.
[[nodiscard]] float LerpedSize(float size, float value, float speed, glm::vec2 zoomBounds);

// From a toward b by t, with t clamped to 0..1.
[[nodiscard]] glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);

// A movement in screen pixels as fractions of the screen (a screen without size counts as one
// pixel each way).
[[nodiscard]] glm::vec2 ScreenToViewportDelta(glm::vec3 screenDelta, glm::ivec2 screenSize);

struct PanSettings {
    float panSpeed = 20.0f;
    float zoomRatio = 1.0f;
    // The length of the physics step the pan runs in.
    float timeStep = 0.02f;
    glm::vec2 boundsX{0.0f};
    glm::vec2 boundsZ{0.0f};
};

// One pan by a viewport movement: the camera moves against the drag (so the map follows the
// finger), by the fraction timeStep × 30 × zoomRatio of the way, faster when zoomed out; x and z
// stay within their bounds and the height never changes.
[[nodiscard]] glm::vec3 PanStep(glm::vec3 position, glm::vec2 viewportDelta,
                                const PanSettings& settings);

// The pan movement still to apply after a step: toward zero by the fraction timeStep × 7.5.
[[nodiscard]] glm::vec3 FadePanDelta(glm::vec3 delta, float timeStep);

// One frame of a flight: toward the target by the fraction timeStep × factor.
[[nodiscard]] glm::vec3 FlightStep(glm::vec3 position, glm::vec3 target, float timeStep,
                                   float factor);
[[nodiscard]] bool FlightArrived(glm::vec3 position, glm::vec3 target);

// Where the artefact flight and the jump take the camera for a world position.
[[nodiscard]] glm::vec3 ArtefactTarget(glm::vec3 position, glm::vec3 camOffset);

// The zoom offset of a pinch: how much farther apart the two fingers are than last frame.
[[nodiscard]] float PinchOffset(glm::vec2 first, glm::vec2 second, glm::vec2 lastFirst,
                                glm::vec2 lastSecond);

}  // namespace Dunmere
