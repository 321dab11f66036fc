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

// Places every anchored rectangle under a root canvas's node, parents before their children.
// Everything below the node lies under its canvas, so a rectangle is anchored exactly when its
// parent has one; each parent's rectangle is worked out once, on the way down, instead of by
// every child asking up the tree (RectTransform::rect gives the same values).
void LayoutChildren(Transform& node, const RectTransform* nodeArea) {
    struct Pending {
        Transform* node;
        // The parent's rectangle, when it has one.
        bool parentHasArea;
        Rect parentArea;
    };
    const Rect rootArea = nodeArea != nullptr ? nodeArea->rect() : Rect{};
    std::vector<Pending> stack;
    const auto pushChildren = [&stack](const Transform& parent, const RectTransform* area,
                                       const Rect& rect) {
        for (auto child = parent.children().rbegin(); child != parent.children().rend(); ++child) {
            // A hidden branch is laid out once it is shown again (at the latest when it is
            // next drawn or hit-tested, which both lay the canvases out first).
            if ((*child)->gameObject()->activeSelf()) {
                stack.push_back({*child, area != nullptr, rect});
            }
        }
    };
    pushChildren(node, nodeArea, rootArea);
    while (!stack.empty()) {
        const Pending next = stack.back();
        stack.pop_back();
        Transform* child = next.node;
        const auto* area = child->gameObject()->GetComponent<RectTransform>();
        Rect childArea{};
        if (area != nullptr && next.parentHasArea) {
            const glm::vec2 position = area->AnchoredLocalPositionIn(next.parentArea);
            child->SetLocalPosition({position, child->localPosition().z});
            childArea = area->RectIn(next.parentArea);
        } else if (area != nullptr) {
            childArea = area->rect();  // not anchored: its own size
        }
        pushChildren(*child, area, childArea);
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
    auto* area = GetComponent<RectTransform>();
    if (area != nullptr) {
        // The canvas covers its screen: its pivot sits at the same point of the screen.
        const glm::vec2 screen = screenSize();
        const float scale = scaleFactor();
        placement->SetPosition({area->pivot() * screen, placement->position().z});
        placement->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        placement->SetLocalScale({scale, scale, 1.0f});
    }
    LayoutChildren(*placement, area);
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
