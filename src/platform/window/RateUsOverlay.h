#pragma once
// The rate-us pop-up simulator's stand-in, drawn over everything while it shows a pop-up (nothing
// otherwise): the title, the message and its three buttons, "Rate app", "Later" and "No, thanks".
// A tap on a button answers the pop-up (RateUsPopUpSimulator::Press); it takes every pointer
// while shown. A tap is a press and a release on the same button.
#include <glm/vec2.hpp>

#include "platform/engine/graphics/Rect.h"
#include "platform/vendors/RateUsPopUp.h"
#include "platform/window/Overlay.h"

namespace Engine {

class RateUsOverlay final : public Overlay {
  public:
    void Draw(OverlayPainter& painter) const override;
    [[nodiscard]] bool Covers(glm::vec2 screen, glm::vec2 screenSize) const override;
    void OnPointer(PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize) override;
    [[nodiscard]] bool Modal() const override;

    // Where a button is on a screen of this size.
    [[nodiscard]] static Rect ButtonArea(Platform::RateUsButton button, glm::vec2 screenSize);

  private:
    int pressed_ = -1;
};

}  // namespace Engine
