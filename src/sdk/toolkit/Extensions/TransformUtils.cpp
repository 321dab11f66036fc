/*
 * Changes chosen coordinates of a transform, walks its children, and fits a rectangle to a target
 * size. The setters share one path: read the current vector, let Merge replace the coordinates
 * that were given, and write the whole vector back. Rotations take the same path as Euler degrees,
 * with ToVector and ToQuaternion on either side. Nothing is kept between calls.
 */
#include "sdk/toolkit/Extensions/TransformUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

namespace Vorlin::Tools::Extensions {

// COVER takes the larger ratio, so both sides reach the target; any other mode takes the smaller,
// so neither side exceeds it. For 200 x 100 into 100 x 100 the ratios are 0.5 and 1, giving 1 for
// COVER and 0.5 otherwise.
float RescaleRatio(float width, float height, float targetWidth, float targetHeight,
                   RESCALE_MODE fit) {
    // The negated comparisons also catch NaN, which a plain "<= 0" would let through. The 0
    // returned here is what Rescale takes as "no usable ratio".
    if (!(width > 0.0f) || !(height > 0.0f) || !(targetWidth > 0.0f) || !(targetHeight > 0.0f)) {
        return 0.0f;
    }
    const float ratioX = targetWidth / width;
    const float ratioY = targetHeight / height;
    return fit == RESCALE_MODE::COVER ? std::max(ratioX, ratioY) : std::min(ratioX, ratioY);
}

}  // namespace Vorlin::Tools::Extensions

namespace Vorlin::Tools::Extensions::TransformUtils {
namespace {

// NaN has to be found with isnan, since it compares unequal even to itself. A NaN that comes out
// of a caller's arithmetic therefore also means "keep".
glm::vec3 Merge(glm::vec3 current, float x, float y, float z) {
    return {std::isnan(x) ? current.x : x, std::isnan(y) ? current.y : y,
            std::isnan(z) ? current.z : z};
}

}  // namespace

void SetPosition(Engine::Transform* transform, float x, float y, float z) {
    if (transform != nullptr) {
        transform->SetPosition(Merge(transform->position(), x, y, z));
    }
}

void SetLocalPosition(Engine::Transform* transform, float x, float y, float z) {
    if (transform != nullptr) {
        transform->SetLocalPosition(Merge(transform->localPosition(), x, y, z));
    }
}

void SetRotation(Engine::Transform* transform, float x, float y, float z) {
    if (transform != nullptr) {
        // The kept angles are worked out from the quaternion, so they may be a different but
        // equivalent set from the one last passed in.
        transform->SetRotation(ToQuaternion(Merge(ToVector(transform->rotation()), x, y, z)));
    }
}

void SetLocalRotation(Engine::Transform* transform, float x, float y, float z) {
    if (transform != nullptr) {
        transform->SetLocalRotation(
            ToQuaternion(Merge(ToVector(transform->localRotation()), x, y, z)));
    }
}

void SetScale(Engine::Transform* transform, float x, float y, float z) {
    if (transform != nullptr) {
        transform->SetLocalScale(Merge(transform->localScale(), x, y, z));
    }
}

void SetAllScale(Engine::Transform* transform, float scale) {
    if (transform != nullptr) {
        transform->SetLocalScale(glm::vec3(scale));
    }
}

void SetScaleX(Engine::Transform* transform, float x) {
    SetScale(transform, x, Keep, Keep);
}
void SetScaleY(Engine::Transform* transform, float y) {
    SetScale(transform, Keep, y, Keep);
}
void SetScaleZ(Engine::Transform* transform, float z) {
    SetScale(transform, Keep, Keep, z);
}
// A null object is passed on as a null transform, which SetScale ignores.
void SetScaleX(Engine::GameObject* object, float x) {
    SetScaleX(object != nullptr ? object->transform() : nullptr, x);
}
void SetScaleY(Engine::GameObject* object, float y) {
    SetScaleY(object != nullptr ? object->transform() : nullptr, y);
}
void SetScaleZ(Engine::GameObject* object, float z) {
    SetScaleZ(object != nullptr ? object->transform() : nullptr, z);
}

void Reset(Engine::Transform* transform) {
    if (transform != nullptr) {
        transform->SetPosition(glm::vec3(0.0f));
        // glm::quat takes w first, so this is the identity rotation.
        transform->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform->SetLocalScale(glm::vec3(1.0f));
    }
}

void ApplyFrom(Engine::Transform* dst, const Engine::Transform* src) {
    if (dst != nullptr && src != nullptr) {
        dst->SetPosition(src->position());
        dst->SetRotation(src->rotation());
        // The scale is copied as a local value, so the two can still differ in world size when
        // their parents are scaled differently.
        dst->SetLocalScale(src->localScale());
    }
}

void ForAllChildren(Engine::Transform* transform,
                    const std::function<void(Engine::Transform*)>& action) {
    if (transform == nullptr || !action) {
        return;
    }
    // The copy keeps the loop valid when the action adds, removes or reorders children; iterating
    // over children() directly would not be.
    const std::vector<Engine::Ref<Engine::Transform>> children(transform->children().begin(),
                                                               transform->children().end());
    for (const auto& child : children) {
        if (Engine::Transform* live = child.get()) {
            action(live);
        }
    }
}

void ForAllChildren(Engine::GameObject* object,
                    const std::function<void(Engine::GameObject*)>& action) {
    if (object == nullptr || !action) {
        return;
    }
    ForAllChildren(object->transform(),
                   [&action](Engine::Transform* child) { action(child->gameObject()); });
}

glm::vec3 ToVector(glm::quat rotation) {
    return glm::degrees(glm::eulerAngles(rotation));
}

// glm builds the quaternion from radians, hence the conversion; ToVector makes the opposite one.
glm::quat ToQuaternion(glm::vec3 eulerDegrees) {
    return glm::quat(glm::radians(eulerDegrees));
}

// The factor is 180 / pi. The result lies between -180 and 180: (0, 1) gives 90 and (-1, 0) gives
// 180.
float ToAngle(glm::vec2 v) {
    return std::atan2(v.y, v.x) * 57.29578f;
}

// The box is centred on the origin: bounds (4, 2) give x from -2 to 2 and y from -1 to 1.
glm::vec2 RandomPointInside(glm::vec2 bounds) {
    const float x = Engine::Random::Range(-bounds.x / 2.0f, bounds.x / 2.0f);
    const float y = Engine::Random::Range(-bounds.y / 2.0f, bounds.y / 2.0f);
    return {x, y};
}

glm::vec3 RandomPointInside(glm::vec3 bounds) {
    const float x = Engine::Random::Range(-bounds.x / 2.0f, bounds.x / 2.0f);
    const float y = Engine::Random::Range(-bounds.y / 2.0f, bounds.y / 2.0f);
    const float z = Engine::Random::Range(-bounds.z / 2.0f, bounds.z / 2.0f);
    return {x, y, z};
}

void Rescale(Engine::RectTransform* rectTransform, int width, int height, RESCALE_MODE fit) {
    if (rectTransform == nullptr) {
        return;
    }
    const glm::vec2 size = rectTransform->sizeDelta();
    const float ratio =
        RescaleRatio(size.x, size.y, static_cast<float>(width), static_cast<float>(height), fit);
    // A ratio of 0 would collapse the rectangle, so the size is then left alone. Both sides take
    // the same factor, which keeps the proportions: 200 x 100 fitted to 100 x 100 becomes 100 x
    // 50.
    if (ratio > 0.0f) {
        rectTransform->SetSizeDelta(size * ratio);
    }
}

}  // namespace Vorlin::Tools::Extensions::TransformUtils
