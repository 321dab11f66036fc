#pragma once
// An image: a sprite named by its asset name or path, a tint, and, for a filled image (type
// Filled), how much of it is shown and how the shown part grows (progress bars, dials):
//  - fillMethod: Horizontal or Vertical (a strip growing from one edge), Radial90, Radial180 or
//    Radial360 (a sector sweeping around a corner, an edge's middle or the centre);
//  - fillOrigin: where it grows from. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
//    Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right. Radial180 and Radial360:
//    0 bottom, 1 left, 2 top, 3 right. A value outside the method's range reads as 0;
//  - fillAmount: the shown share, 0..1; fillClockwise: the sweep's direction.
// Other types show the whole sprite whatever the fill says.
//
//   {"type": "Image", "fields": {"sprite": "ui/bar", "type": "Filled",
//     "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0.25}}
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/ui/Graphic.h"

namespace Engine::UI {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
  public:
    Image() : Graphic(Color::white()) {}

    // Empty: no sprite (the window draws a plain tinted box).
    [[nodiscard]] const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
    [[nodiscard]] ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    [[nodiscard]] FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    // Within the method's range (see above).
    [[nodiscard]] int fillOrigin() const;
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    [[nodiscard]] bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    // Kept within 0..1.
    [[nodiscard]] float fillAmount() const { return ClampUnit(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = ClampUnit(amount); }
    // The share of the sprite that is drawn: fillAmount for a filled image, 1 otherwise.
    [[nodiscard]] float shownAmount() const {
        return type_ == ImageType::Filled ? fillAmount() : 1.0f;
    }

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
    ImageType type_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::ImageType> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Engine::UI::ImageType, const char*>> Names() {
        using enum Engine::UI::ImageType;
        return {{Simple, "Simple"}, {Sliced, "Sliced"}, {Tiled, "Tiled"}, {Filled, "Filled"}};
    }
};

template <>
struct Engine::EnumNames<Engine::UI::FillMethod> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Engine::UI::FillMethod, const char*>> Names() {
        using enum Engine::UI::FillMethod;
        return {{Horizontal, "Horizontal"},
                {Vertical, "Vertical"},
                {Radial90, "Radial90"},
                {Radial180, "Radial180"},
                {Radial360, "Radial360"}};
    }
};
