#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the hierarchy.
//
// The world placement (matrix, its inverse, position, rotation, scale) is worked out on demand
// and kept until something it depends on changes: a local value of this transform or of an
// ancestor, or the parent itself. Each such change marks the transform and its descendants out
// of date; a setter given the value already held changes nothing. The kept values are exactly
// those a walk up the parents would give.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace Engine {

class Transform final : public Component {
  public:
    [[nodiscard]] glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 value);
    [[nodiscard]] glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat value);
    [[nodiscard]] glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 value);
    // Euler angles in degrees.
    [[nodiscard]] glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    [[nodiscard]] glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    [[nodiscard]] glm::quat rotation() const;
    void SetRotation(glm::quat world);
    [[nodiscard]] glm::vec3 lossyScale() const;
    [[nodiscard]] glm::mat4 localToWorldMatrix() const;
    [[nodiscard]] glm::vec3 TransformPoint(glm::vec3 local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void Translate(glm::vec3 delta) { SetPosition(position() + delta); }
    // Turns forward to face the point, keeping up as close to the given up as it can. Nothing
    // changes when the point is where the transform is or a value is not finite.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
    // Turns so that its forward axis points along the direction (LookAt of a target that far
    // from it); a zero or non-finite direction leaves it as it is.
    void LookAlong(glm::vec3 direction, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
    void LookAt(const Transform& target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f}) {
        LookAt(target.position(), worldUp);
    }

    [[nodiscard]] Transform* parent() const { return parent_; }
    // Keeps the world placement unless told otherwise. A cycle is refused.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] Transform* root() const;
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by "/".
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    [[nodiscard]] bool IsChildOf(const Transform* other) const;
    // Takes over the local position, rotation and scale of another transform, exactly.
    void CopyLocalFrom(const Transform& other);

  private:
    friend class GameObject;
    friend class ObjectTree;
    // Leaves the parent without a change of activity (the object is being destroyed).
    void Unlink();
    // Marks the world placement of this transform and of its descendants out of date.
    void Moved();
    [[nodiscard]] glm::mat4 LocalMatrix() const;
    // The inverse of the world rotation, kept like the rest.
    [[nodiscard]] glm::quat InverseRotation() const;

    // Which kept world values are out of date. One that is up to date on a transform is up to
    // date on all of its ancestors, so a transform with every bit set has descendants with every
    // bit set too, and marking stops there.
    enum Stale : std::uint8_t {
        kMatrix = 1,
        kInverse = 2,
        kPosition = 4,
        kRotation = 8,
        kScale = 16,
        kInverseRotation = 32,
        kEverything = kMatrix | kInverse | kPosition | kRotation | kScale | kInverseRotation,
    };

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    // Clears the bit of a world value just worked out, and tells the parent a child keeps one.
    void Kept(Stale value) const;

    mutable std::uint8_t stale_ = kEverything;
    // Whether a child may keep a world value: only then does a change walk the children. A
    // child that works one out sets it on its parent, and a change of the parent clears it.
    mutable bool childrenKept_ = false;
    // The values read most often first, next to the local ones; the matrices after them.
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::quat worldInverseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 worldInverse_{1.0f};

    // The last turn LookAt worked out, with the offset and up direction it came from.
    glm::vec3 lookOffset_{0.0f};
    glm::vec3 lookUp_{0.0f};
    glm::quat lookRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool lookedAt_ = false;
};

}  // namespace Engine
