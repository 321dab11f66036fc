#pragma once
// The widgets that are drawn: a tint shared by texts and images. The window draws what the
// state says; nothing here draws.
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Color.h"

namespace Engine::UI {

class Graphic : public Behaviour {
  public:
    [[nodiscard]] const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }

  protected:
    explicit Graphic(Color color) : color_(color) {}

  private:
    friend void RegisterTypes();
    Color color_;
};

}  // namespace Engine::UI
