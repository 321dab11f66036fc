/*
 * Scales the event system's drag threshold to the screen's density once, on Awake, so that a drag
 * needs about the same physical distance on each screen.
 */
#include "sdk/toolkit/Components/AdaptDpiDragThreshold.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/world/Screen.h"

namespace Vorlin::Tools::Class {

void AdaptDpiDragThreshold::UpdatePixelDrag(float screenDpi) {
    auto* events = gameObject()->GetComponent<Engine::EventSystem>();
    // Without an EventSystem on the same object, or with a reference that cannot be divided by,
    // the threshold stays unchanged.
    if (events == nullptr || referenceDpi <= 0 || !std::isfinite(screenDpi)) {
        return;
    }
    // With referencePixelDrag 10 and referenceDpi 100, a 250 dpi screen gives 25 pixels.
    events->pixelDragThreshold = static_cast<int>(
        std::lround(referencePixelDrag * screenDpi / static_cast<float>(referenceDpi)));
}

void AdaptDpiDragThreshold::Awake() {
    UpdatePixelDrag(Engine::Screen::dpi());
}

}  // namespace Vorlin::Tools::Class
