/*
 * Keeps a tree of transforms and works out world placement lazily from the local values. Getters
 * fill a kept value when its stale bit is set, asking the parent first, and setters store local
 * values and mark the subtree out of date. World setters convert into the parent's space and then
 * use the local setters, so every change of placement ends in the same marking step. Changes to
 * the hierarchy keep the parent pointer and the parent's child list in step.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Engine {

namespace {

// Bit for bit: a value set again unchanged leaves the kept world placement alone (and -0 is not
// taken for 0, nor a NaN for a change).
template <class T>
bool SameBits(const T& a, const T& b) {
    // Comparing raw bytes suits only types without padding, such as the glm vectors and
    // quaternions passed here.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Must run after each change to a local value or to the parent. The early return relies on a fully
// stale transform having only fully stale descendants.
void Transform::Moved() {
    if (stale_ == kEverything) {
        return;  // its descendants are out of date already
    }
    stale_ = kEverything;
    if (!childrenKept_) {
        return;  // no child has worked out a world value since the last change
    }
    // Cleared because every child is fully stale after the loop; the next child to keep a value
    // sets it again.
    childrenKept_ = false;
    for (Transform* child : children_) {
        if (child->stale_ != kEverything) {
            child->Moved();
        }
    }
}

// Telling the direct parent is enough: a world value is worked out from one the parent keeps, and
// keeping that has already flagged the grandparent, and so on up to the root.
void Transform::Kept(Stale value) const {
    stale_ &= static_cast<std::uint8_t>(~value);
    if (parent_ != nullptr) {
        parent_->childrenKept_ = true;
    }
}

void Transform::SetLocalPosition(glm::vec3 value) {
    if (!SameBits(value, localPosition_)) {
        localPosition_ = value;
        Moved();
    }
}

void Transform::SetLocalRotation(glm::quat value) {
    // Normalized before the comparison, so a scaled form of the rotation already held can count as
    // unchanged.
    const glm::quat normalized = glm::normalize(value);
    if (!SameBits(normalized, localRotation_)) {
        localRotation_ = normalized;
        Moved();
    }
}

void Transform::SetLocalScale(glm::vec3 value) {
    if (!SameBits(value, localScale_)) {
        localScale_ = value;
        Moved();
    }
}

// Derived from the quaternion, so the angles may differ from those set: 370 degrees about x reads
// back as about 10.
glm::vec3 Transform::localEulerAngles() const {
    return glm::degrees(glm::eulerAngles(localRotation_));
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    const glm::quat rotation(glm::radians(degrees));
    if (!SameBits(rotation, localRotation_)) {
        localRotation_ = rotation;
        Moved();
    }
}

// Applies scale first, then rotation, then translation. With position (1, 0, 0), no turn and scale
// 2, the local point (1, 0, 0) lands at (3, 0, 0).
glm::mat4 Transform::LocalMatrix() const {
    return glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(glm::mat4(1.0f), localScale_);
}

glm::mat4 Transform::localToWorldMatrix() const {
    if ((stale_ & kMatrix) != 0) {
        world_ = parent_ != nullptr ? parent_->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
        Kept(kMatrix);
    }
    return world_;
}

// Uses the parent's matrix rather than its own, so asking for a position does not build this
// transform's matrix.
glm::vec3 Transform::position() const {
    if ((stale_ & kPosition) != 0) {
        worldPosition_ =
            parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
        Kept(kPosition);
    }
    return worldPosition_;
}

void Transform::SetPosition(glm::vec3 world) {
    SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(world) : world);
}

glm::quat Transform::rotation() const {
    if ((stale_ & kRotation) != 0) {
        worldRotation_ = parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
        Kept(kRotation);
    }
    return worldRotation_;
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    LookAlong(target - position(), worldUp);
}

void Transform::LookAlong(glm::vec3 offset, glm::vec3 worldUp) {
    // The turn depends on the offset and the up direction alone; a label facing a still camera
    // asks for the same one every frame.
    if (lookedAt_ && SameBits(offset, lookOffset_) && SameBits(worldUp, lookUp_)) {
        // The rotation is still set, because the parent may have turned or another call may have
        // changed it since; if nothing has, the local setter finds equal bits and stops.
        SetRotation(lookRotation_);
        return;
    }
    const float distance = glm::length(offset);
    // Leaves before the remembered turn is touched, so a refused offset never replaces a good one.
    if (!std::isfinite(distance) || distance < 1e-6f || !std::isfinite(glm::length(worldUp))) {
        return;
    }
    const glm::vec3 forward = offset / distance;
    // For forward (0, 0, 1) and up (0, 1, 0) the side is (1, 0, 0) and the recomputed up is (0, 1,
    // 0), which gives the identity rotation.
    glm::vec3 side = glm::cross(worldUp, forward);
    // A zero up direction ends here too, since its cross product has no length.
    if (glm::length(side) < 1e-6f) {
        // Looking along the up direction: any side will do; take one that is steady.
        side = glm::cross(std::abs(forward.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1),
                          forward);
    }
    side = glm::normalize(side);
    const glm::mat3 basis(side, glm::cross(forward, side), forward);
    lookOffset_ = offset;
    lookUp_ = worldUp;
    lookRotation_ = glm::quat_cast(basis);
    lookedAt_ = true;
    SetRotation(lookRotation_);
}

// Since world = parent * local, the local rotation is the parent's inverse times the world one, in
// that order.
void Transform::SetRotation(glm::quat world) {
    SetLocalRotation(parent_ != nullptr ? parent_->InverseRotation() * world : world);
}

glm::quat Transform::InverseRotation() const {
    if ((stale_ & kInverseRotation) != 0) {
        worldInverseRotation_ = glm::inverse(rotation());
        Kept(kInverseRotation);
    }
    return worldInverseRotation_;
}

// Multiplies scales axis by axis and ignores rotations between levels. A child turned 90 degrees
// about z under a parent scaled (2, 1, 1) still reports 2 on x, though its y axis is the one
// stretched.
glm::vec3 Transform::lossyScale() const {
    if ((stale_ & kScale) != 0) {
        worldScale_ = parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
        Kept(kScale);
    }
    return worldScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    if ((stale_ & kInverse) != 0) {
        worldInverse_ = glm::inverse(localToWorldMatrix());
        Kept(kInverse);
    }
    return glm::vec3(worldInverse_ * glm::vec4(world, 1.0f));
}

// Copies the stored bits without normalizing again and marks the placement stale even when nothing
// differs. Parent and children stay as they are.
void Transform::CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    Moved();
}

// The local values are kept, so they now act as world values; children stay attached.
void Transform::Unlink() {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
        Moved();
    }
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse a transform as its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* node = this; node != nullptr; node = node->parent_) {
        if (node == other) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) {
        return;
    }
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError("Cannot make '" + name() + "' a child of its own descendant '" +
                        parent->name() + "'");
        return;
    }
    GameObject* object = gameObject();
    if (parent != nullptr && parent->gameObject()->isTemplate() != object->isTemplate()) {
        Debug::LogError("Cannot parent '" + name() + "' across a template and a scene");
        return;
    }
    // Read while the old parent is still linked; after the switch these getters would answer for
    // the new place.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    const int scene = object->sceneHandle();

    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->children_.push_back(this);
    } else {
        // A new root must carry the scene it had under its old parent.
        object->sceneHandle_ = scene;
    }
    // The local values have not changed, so no setter would mark the subtree for the new parent.
    Moved();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : glm::vec3(1.0f);
        // Divides out the new parent's scale: world scale 6 under a parent of 2 becomes local 3.
        // On an axis where the parent's scale is 0 the world value is taken as it is.
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z));
    }
    // A root has no parent to take activity from, so it counts as under an active one unless it is
    // staged.
    const bool parentActive =
        parent_ != nullptr ? parent_->gameObject()->activeInHierarchy() : !object->staged_;
    object->RefreshActive(parentActive);
}

Transform* Transform::root() const {
    const Transform* node = this;
    while (node->parent_ != nullptr) {
        node = node->parent_;
    }
    return const_cast<Transform*>(node);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Takes the first child with a matching name at each level and does not go back: if two children
// are named "A" and only the second has a "B", "A/B" gives null. An empty path gives this
// transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : node->children_) {
            if (child->name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) {
        return 0;
    }
    const auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) {
        return;
    }
    auto& siblings = parent_->children_;
    // Removed before clamping, so the index counts places among the others: moving A in [A, B, C]
    // to 2 gives [B, C, A]. Order does not affect placement, so nothing is marked stale.
    std::erase(siblings, this);
    const auto at = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + at, this);
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr) {
        // The count is one too many once this child is taken out; the clamp brings it back to the
        // end.
        SetSiblingIndex(static_cast<int>(parent_->children_.size()));
    }
}

}  // namespace Engine
