#pragma once
// An image: a sprite named by its asset name or path, a tint, and how much of it is filled
// (0..1, for progress bars; 1 shows all of it).
#include <string>
#include <utility>

#include "platform/engine/ui/Graphic.h"

namespace Engine::UI {

class Image : public Graphic {
  public:
    Image() : Graphic(Color::white()) {}

    // Empty: no sprite (the window draws a plain tinted box).
    [[nodiscard]] const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    // Kept within 0..1.
    [[nodiscard]] float fillAmount() const { return ClampUnit(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = ClampUnit(amount); }

  private:
    friend void RegisterTypes();
    // Not a number reads as 0.
    static float ClampUnit(float value) {
        if (!(value > 0.0f)) {
            return 0.0f;
        }
        return value < 1.0f ? value : 1.0f;
    }

    std::string sprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace Engine::UI
