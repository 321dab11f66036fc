#include "platform/engine/ui/Canvas.h"

#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/graphics/RectTransform.h"

namespace Engine::UI {
namespace {

constexpr glm::vec2 kFallbackScreen{800.0f, 600.0f};

bool PositiveAndFinite(glm::vec2 size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
}

// Places every anchored rectangle under node, parents before their children.
void LayoutChildren(Transform& node) {
    std::vector<Transform*> stack(node.children().rbegin(), node.children().rend());
    while (!stack.empty()) {
        Transform* child = stack.back();
        stack.pop_back();
        if (const auto* area = child->gameObject()->GetComponent<RectTransform>();
            area != nullptr && area->isAnchored()) {
            const glm::vec2 position = area->AnchoredLocalPosition();
            child->SetLocalPosition({position, child->localPosition().z});
        }
        stack.insert(stack.end(), child->children().rbegin(), child->children().rend());
    }
}

}  // namespace

float Canvas::matchWidthOrHeight() const {
    if (!(matchWidthOrHeight_ > 0.0f)) {
        return 0.0f;
    }
    return matchWidthOrHeight_ < 1.0f ? matchWidthOrHeight_ : 1.0f;
}

glm::vec2 Canvas::screenSize() const {
    if (PositiveAndFinite(screenSize_)) {
        return screenSize_;
    }
    return PositiveAndFinite(referenceResolution_) ? referenceResolution_ : kFallbackScreen;
}

void Canvas::SetScreenSize(glm::vec2 pixels) {
    if (PositiveAndFinite(pixels)) {
        screenSize_ = pixels;
    }
}

float Canvas::scaleFactor() const {
    if (!PositiveAndFinite(referenceResolution_)) {
        return 1.0f;
    }
    const glm::vec2 screen = screenSize();
    const float widthLog = std::log2(screen.x / referenceResolution_.x);
    const float heightLog = std::log2(screen.y / referenceResolution_.y);
    const float match = matchWidthOrHeight();
    const float factor = std::exp2(widthLog + (heightLog - widthLog) * match);
    return std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform() != nullptr ? transform()->parent() : nullptr;
    return parent == nullptr || parent->gameObject()->GetComponentInParent<Canvas>() == nullptr;
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* node = transform(); node != nullptr; node = node->parent()) {
        if (const auto* canvas = node->gameObject()->GetComponent<Canvas>()) {
            root = canvas;
        }
    }
    return root;
}

void Canvas::Layout() {
    Transform* placement = transform();
    if (auto* area = GetComponent<RectTransform>()) {
        // The canvas covers its screen: its pivot sits at the same point of the screen.
        const glm::vec2 screen = screenSize();
        const float scale = scaleFactor();
        placement->SetPosition({area->pivot() * screen, placement->position().z});
        placement->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        placement->SetLocalScale({scale, scale, 1.0f});
    }
    LayoutChildren(*placement);
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* canvas : UIPresence::Listed(&UIPresence::canvases)) {
        if (UIPresence::Live(*canvas) && canvas->isRootCanvas()) {
            canvas->Layout();
        }
    }
}

void Canvas::UpdateCanvases(glm::vec2 screenPixels) {
    for (Canvas* canvas : UIPresence::Listed(&UIPresence::canvases)) {
        if (UIPresence::Live(*canvas) && canvas->isRootCanvas()) {
            canvas->SetScreenSize(screenPixels);
            canvas->Layout();
        }
    }
}

}  // namespace Engine::UI
