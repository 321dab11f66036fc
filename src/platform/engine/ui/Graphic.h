#pragma once
// The widgets that are drawn: a tint shared by texts and images, and whether the pointer hits
// them (raycastTarget; a graphic that is not a target lets taps through to what lies beneath).
// The window draws what the state says; nothing here draws.
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/UIPresence.h"

namespace Engine::UI {

class Graphic : public Behaviour {
  public:
    [[nodiscard]] const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    [[nodiscard]] bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // The alpha the canvas groups above it leave (their alphas multiplied, 0..1); the graphic is
    // drawn with color().a times this.
    [[nodiscard]] float inheritedAlpha() const;

  protected:
    explicit Graphic(Color color) : color_(color) {}

  private:
    friend void RegisterTypes();
    Color color_;
    bool raycastTarget_ = true;
    UIPresence::Member<Graphic> presence_{&UIPresence::graphics, this};
};

}  // namespace Engine::UI
