/*
 * Counts how many world corners of a UI rectangle fall inside the screen's pixel rectangle and
 * turns that count into yes-or-no answers. The forms without a camera call the ones with it and
 * pass null, which changes nothing because the count never reads it.
 */
#include "sdk/toolkit/Extensions/ShellRectTrasformExtensions.h"

#include "platform/engine/Application.h"
#include "platform/engine/graphics/Rect.h"

namespace ShellRectTrasformExtensions {

int CountCornersVisibleFrom(const Engine::RectTransform* rectTransform,
                            const Engine::Camera* /*camera*/) {
    if (rectTransform == nullptr) {
        return 0;
    }
    const Engine::Rect screen(0.0f, 0.0f, static_cast<float>(Engine::Screen::width()),
                              static_cast<float>(Engine::Screen::height()));
    int visible = 0;
    for (const glm::vec3& corner : rectTransform->GetWorldCorners()) {
        // Only x and y take part; the corner's depth is dropped.
        if (screen.Contains(glm::vec2(corner.x, corner.y))) {
            ++visible;
        }
    }
    return visible;
}

bool IsFullyVisible(const Engine::RectTransform* rectTransform) {
    return IsFullyVisibleFrom(rectTransform, nullptr);
}

// Relies on GetWorldCorners giving four corners; a null rectangle counts 0, so it is not fully
// visible.
bool IsFullyVisibleFrom(const Engine::RectTransform* rectTransform, const Engine::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) == 4;
}

bool IsVisible(const Engine::RectTransform* rectTransform) {
    return IsVisibleFrom(rectTransform, nullptr);
}

bool IsVisibleFrom(const Engine::RectTransform* rectTransform, const Engine::Camera* camera) {
    return CountCornersVisibleFrom(rectTransform, camera) > 0;
}

}  // namespace ShellRectTrasformExtensions
