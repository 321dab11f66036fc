#pragma once
// TransformUtils: transform and vector arithmetic. In every setter a coordinate given as NaN (the
// default) keeps its current value, so a caller passes only what it changes:
//
//   TransformUtils::SetPosition(transform, TransformUtils::Keep, 2.0f);   // only y
//
// Euler angles are in degrees, in the engine's convention (Transform::localEulerAngles). A null
// transform or object is ignored.
#include <functional>
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/graphics/RectTransform.h"
#include "sdk/toolkit/Extensions/RescaleMode.h"

namespace Vorlin::Tools::Extensions::TransformUtils {

inline constexpr float Keep = std::numeric_limits<float>::quiet_NaN();

void SetPosition(Engine::Transform* transform, float x = Keep, float y = Keep, float z = Keep);
void SetLocalPosition(Engine::Transform* transform, float x = Keep, float y = Keep, float z = Keep);
// Kept angles come from the current world rotation's Euler angles.
void SetRotation(Engine::Transform* transform, float x = Keep, float y = Keep, float z = Keep);
// Kept angles come from the current local rotation's Euler angles.
void SetLocalRotation(Engine::Transform* transform, float x = Keep, float y = Keep, float z = Keep);
void SetScale(Engine::Transform* transform, float x = Keep, float y = Keep, float z = Keep);
void SetAllScale(Engine::Transform* transform, float scale);
void SetScaleX(Engine::Transform* transform, float x);
void SetScaleY(Engine::Transform* transform, float y);
void SetScaleZ(Engine::Transform* transform, float z);
void SetScaleX(Engine::GameObject* object, float x);
void SetScaleY(Engine::GameObject* object, float y);
void SetScaleZ(Engine::GameObject* object, float z);

// World position zero, world rotation identity, local scale one.
void Reset(Engine::Transform* transform);
// Copies src's world position, world rotation and local scale to dst.
void ApplyFrom(Engine::Transform* dst, const Engine::Transform* src);

// Calls the action for each direct child in sibling order, from a list taken before the first
// call: the action may move or destroy children (one destroyed at once is skipped).
void ForAllChildren(Engine::Transform* transform,
                    const std::function<void(Engine::Transform*)>& action);
void ForAllChildren(Engine::GameObject* object,
                    const std::function<void(Engine::GameObject*)>& action);

[[nodiscard]] inline glm::vec2 Clone(glm::vec2 v) {
    return v;
}
[[nodiscard]] inline glm::vec3 Clone(glm::vec3 v) {
    return v;
}
[[nodiscard]] inline glm::vec3 To3(glm::vec2 v, float z = 0.0f) {
    return {v.x, v.y, z};
}
[[nodiscard]] inline glm::vec2 To2(glm::vec3 v) {
    return {v.x, v.y};
}
// Euler angles in degrees.
[[nodiscard]] glm::vec3 ToVector(glm::quat rotation);
[[nodiscard]] glm::quat ToQuaternion(glm::vec3 eulerDegrees);
// atan2(v.y, v.x) in degrees.
[[nodiscard]] float ToAngle(glm::vec2 v);
// Each coordinate uniform in [-bounds / 2, bounds / 2], from the engine's random source.
[[nodiscard]] glm::vec2 RandomPointInside(glm::vec2 bounds);
[[nodiscard]] glm::vec3 RandomPointInside(glm::vec3 bounds);

// Multiplies the rectangle's size by the FIT or COVER ratio between (width, height) and it; a
// rectangle or target with a side that is not positive is left as it is.
void Rescale(Engine::RectTransform* rectTransform, int width, int height,
             RESCALE_MODE fit = RESCALE_MODE::FIT);

}  // namespace Vorlin::Tools::Extensions::TransformUtils
