#include "sdk/toolkit/Components/CameraResizer.h"

#include "platform/engine/world/Screen.h"

namespace Vorlin::Tools::Runtime {

// Divides the design's aspect by the screen's and multiplies the camera's orthographic size by the
// result when that exceeds 1.
float CameraResizer::Factor(glm::vec2 ratio, float coefficient, int screenWidth, int screenHeight) {
    if (ratio.y == 0.0f || screenWidth <= 0 || screenHeight <= 0) {
        return 0.0f;
    }
    const float screenAspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // A 9:16 design on a 1080 x 2400 screen gives 0.5625 / 0.45 = 1.25.
    return coefficient * (ratio.x / ratio.y) / screenAspect;
}

void CameraResizer::Awake() {
    const float factor =
        Factor(Ratio, Coefficient, Engine::Screen::width(), Engine::Screen::height());
    // The 0 for unusable sizes fails this test too.
    if (cam && factor > 1.0f) {
        cam->orthographicSize *= factor;
    }
}

}  // namespace Vorlin::Tools::Runtime
