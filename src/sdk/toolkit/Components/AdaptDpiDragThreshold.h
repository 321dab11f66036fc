#pragma once
// AdaptDpiDragThreshold: at creation, scales the drag threshold of the event system on its object
// to the screen's density: referencePixelDrag pixels at referenceDpi (8 at 100 dpi, 16 at 200).
//   {"type": "AdaptDpiDragThreshold", "fields": {"referenceDpi": 100, "referencePixelDrag": 8}}
#include "platform/engine/Behaviour.h"

namespace Vorlin::Tools::Class {

class AdaptDpiDragThreshold : public Engine::Behaviour {
  public:
    int referenceDpi = 100;
    float referencePixelDrag = 8.0f;

    // Nothing without an event system on the object or with a reference density of 0 or less.
    void UpdatePixelDrag(float screenDpi);
    void Awake() override;
};

}  // namespace Vorlin::Tools::Class
