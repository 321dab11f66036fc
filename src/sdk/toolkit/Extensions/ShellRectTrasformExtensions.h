#pragma once
// ShellRectTrasformExtensions: whether a UI rectangle is on the screen. A corner counts when it
// lies inside the screen rectangle (0, 0, screen width, screen height) in pixels; the camera is
// accepted for the callers' sake but does not enter the test.
#include "platform/engine/graphics/RectTransform.h"

namespace Engine {
class Camera;
}

namespace ShellRectTrasformExtensions {

// 0 for a missing rectangle.
[[nodiscard]] int CountCornersVisibleFrom(const Engine::RectTransform* rectTransform,
                                          const Engine::Camera* camera);
[[nodiscard]] bool IsFullyVisible(const Engine::RectTransform* rectTransform);
[[nodiscard]] bool IsFullyVisibleFrom(const Engine::RectTransform* rectTransform,
                                      const Engine::Camera* camera);
[[nodiscard]] bool IsVisible(const Engine::RectTransform* rectTransform);
[[nodiscard]] bool IsVisibleFrom(const Engine::RectTransform* rectTransform,
                                 const Engine::Camera* camera);

}  // namespace ShellRectTrasformExtensions
