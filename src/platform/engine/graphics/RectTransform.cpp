/*
 * Works out a UI rectangle and where its pivot sits, without writing to the transform. Whether a
 * parent anchors the rectangle is decided afresh on each call; if one does, rect climbs through
 * the parents to the first that is not anchored, and the sizes follow from there back down.
 * Corners and hit tests start from that local rectangle and use the transform to pass between
 * local and world space.
 */
#include "platform/engine/graphics/RectTransform.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"

namespace Engine {

const RectTransform* RectTransform::AnchoringParent() const {
    const Transform* placement = transform();
    if (placement == nullptr || placement->parent() == nullptr) {
        return nullptr;
    }
    const GameObject* parent = placement->parent()->gameObject();
    // Only the direct parent is asked for a rectangle, so a plain object in between ends the
    // anchoring even under a canvas.
    const auto* parentArea = parent->GetComponent<RectTransform>();
    if (parentArea == nullptr || parent->GetComponentInParent<UI::Canvas>() == nullptr) {
        return nullptr;
    }
    return parentArea;
}

bool RectTransform::isAnchored() const {
    return AnchoringParent() != nullptr;
}

Rect RectTransform::RectIn(const Rect& parentArea) const {
    // Anchors that coincide span nothing, which leaves sizeDelta as the whole size. In a parent
    // 800 wide, anchors at 0 and 1 with a sizeDelta of -20 give a width of 780.
    const glm::vec2 size = sizeDelta_ + parentArea.size() * (anchorMax_ - anchorMin_);
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchoredLocalPositionIn(const Rect& parentArea) const {
    // The pivot also picks the reference point between the anchors. A parent 800 wide with its
    // pivot at 0.5 has xMin -400, so anchors at 0 and 1 with a pivot of 0.25 give -400 + 800 *
    // 0.25 = -200.
    const glm::vec2 reference =
        glm::vec2(parentArea.xMin(), parentArea.yMin()) +
        parentArea.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    return reference + anchoredPosition_;
}

Rect RectTransform::rect() const {
    if (const RectTransform* parent = AnchoringParent()) {
        return RectIn(parent->rect());
    }
    glm::vec2 size = sizeDelta_;
    if (const auto* canvas = GetComponent<UI::Canvas>();
        canvas != nullptr && canvas->isRootCanvas()) {
        size = canvas->canvasSize();
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::AnchoredLocalPosition() const {
    const RectTransform* parent = AnchoringParent();
    if (parent == nullptr) {
        const Transform* placement = transform();
        return placement != nullptr ? glm::vec2(placement->localPosition()) : glm::vec2(0.0f);
    }
    return AnchoredLocalPositionIn(parent->rect());
}

std::array<glm::vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect local = rect();
    const Transform* placement = transform();
    const std::array<glm::vec3, 4> corners = {
        glm::vec3(local.xMin(), local.yMin(), 0.0f), glm::vec3(local.xMin(), local.yMax(), 0.0f),
        glm::vec3(local.xMax(), local.yMax(), 0.0f), glm::vec3(local.xMax(), local.yMin(), 0.0f)};
    if (placement == nullptr) {
        return corners;
    }
    std::array<glm::vec3, 4> world{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        world[i] = placement->TransformPoint(corners[i]);
    }
    return world;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 point) const {
    const Transform* placement = transform();
    if (placement == nullptr) {
        return rect().Contains(point);
    }
    // The point takes the transform's own z, so for a rectangle facing along z it lands in the
    // rectangle's plane, and x and y alone decide.
    const glm::vec3 local =
        placement->InverseTransformPoint(glm::vec3(point, placement->position().z));
    const Rect area = rect();
    // Inclusive edges: a point on the border of a widget touches it.
    return local.x >= area.xMin() && local.x <= area.xMax() && local.y >= area.yMin() &&
           local.y <= area.yMax();
}

}  // namespace Engine
