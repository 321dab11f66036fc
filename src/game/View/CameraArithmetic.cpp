/*
 * Stateless steps that turn a camera position or size and some input into the next one. A drag
 * passes through ScreenToViewportDelta and PanStep and is then faded, while a flight repeats
 * FlightStep until FlightArrived. The position steps share Lerp, whose clamp keeps a long time
 * step from overshooting.
 */
#include "game/View/CameraArithmetic.h"

#include <cmath>

#include "platform/engine/Mathf.h"

namespace Dunmere {

using Engine::Mathf::Clamp;
using Engine::Mathf::Clamp01;

float ZoomRatio(float size, glm::vec2 zoomBounds) {
    const float range = zoomBounds.y - zoomBounds.x;
    // Written as a negation so that NaN bounds also end here, before the division.
    if (!(range > 0.0f)) {
        return 1.0f;
    }
    // With bounds 10 and 50, size 30 gives 20 / 40 + 1 = 1.5.
    return (size - zoomBounds.x) / range + 1.0f;
}

std::optional<float> ZoomedSize(float size, float offset, float speed, glm::vec2 zoomBounds) {
    if (!(std::abs(offset) >= kMinZoomOffset)) {
        return std::nullopt;
    }
    // Size 50 with offset 2 and speed 5 gives 40, then the bounds apply.
    return Clamp(size - offset * speed, zoomBounds.x, zoomBounds.y);
}

float LerpedSize(float size, float value, float speed, glm::vec2 zoomBounds) {
    return Clamp(Engine::Mathf::Lerp(size, value, speed), zoomBounds.x, zoomBounds.y);
}

glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

glm::vec2 ScreenToViewportDelta(glm::vec3 screenDelta, glm::ivec2 screenSize) {
    const float width = screenSize.x > 0 ? static_cast<float>(screenSize.x) : 1.0f;
    const float height = screenSize.y > 0 ? static_cast<float>(screenSize.y) : 1.0f;
    return {screenDelta.x / width, screenDelta.y / height};
}

glm::vec3 PanStep(glm::vec3 position, glm::vec2 viewportDelta, const PanSettings& settings) {
    const float reach = settings.panSpeed * settings.zoomRatio;
    const glm::vec3 target =
        position + glm::vec3(-viewportDelta.x * reach, 0.0f, -viewportDelta.y * reach);
    // The zoom ratio counts twice, in the reach and in the fraction. At speed 20, step 0.02 and a
    // drag of 0.1, ratio 1 moves 0.6 of 2 units, so 1.2; ratio 2 moves all of 4 units, its
    // fraction of 1.2 being clamped to 1.
    glm::vec3 moved = Lerp(position, target, settings.timeStep * 30.0f * settings.zoomRatio);
    moved.x = Clamp(moved.x, settings.boundsX.x, settings.boundsX.y);
    moved.y = position.y;
    moved.z = Clamp(moved.z, settings.boundsZ.x, settings.boundsZ.y);
    return moved;
}

glm::vec3 FadePanDelta(glm::vec3 delta, float timeStep) {
    return Lerp(delta, glm::vec3(0.0f), timeStep * 7.5f);
}

glm::vec3 FlightStep(glm::vec3 position, glm::vec3 target, float timeStep, float factor) {
    return Lerp(position, target, timeStep * factor);
}

bool FlightArrived(glm::vec3 position, glm::vec3 target) {
    // Fractional steps only close in on the target, so arrival needs a tolerance.
    return glm::distance(position, target) < kFlightArrivalDistance;
}

glm::vec3 ArtefactTarget(glm::vec3 position, glm::vec3 camOffset) {
    return {position.x + camOffset.x, kArtefactHeight, position.z + camOffset.z};
}

float PinchOffset(glm::vec2 first, glm::vec2 second, glm::vec2 lastFirst, glm::vec2 lastSecond) {
    return glm::distance(first, second) - glm::distance(lastFirst, lastSecond);
}

}  // namespace Dunmere
