#pragma once
// A sprite: a rectangle of a texture (in pixels, from its bottom-left corner) with a pivot, the
// image that UI images and renderers show. Sprites share their texture. Its border (pixels kept
// unstretched at the left, bottom, right and top) is where a sliced image cuts it into nine; a
// PNG sprite takes it from an optional "Resources/<path>.sprite.json":
//   {"border": [12, 12, 12, 12]}
#include <memory>

#include <glm/glm.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/graphics/Rect.h"
#include "platform/engine/graphics/Texture.h"

namespace Engine {

class Sprite final : public Object {
    struct Key {
        explicit Key() = default;
    };

  public:
    // pivot is relative to the rectangle ((0.5, 0.5) is its centre). Null, and an error logged,
    // for a missing texture or a rectangle that is empty or not inside the texture.
    [[nodiscard]] static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture,
                                                        const Rect& rect, glm::vec2 pivot,
                                                        float pixelsPerUnit = 100.0f);

    Sprite(Key, std::shared_ptr<Texture2D> texture, const Rect& rect, glm::vec2 pivot,
           float pixelsPerUnit)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

    [[nodiscard]] const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    [[nodiscard]] const Rect& rect() const { return rect_; }
    // In pixels from the rectangle's bottom-left corner.
    [[nodiscard]] glm::vec2 pivot() const { return pivot_ * rect_.size(); }
    [[nodiscard]] glm::vec2 normalizedPivot() const { return pivot_; }
    [[nodiscard]] float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Left, bottom, right, top in pixels; zero: no border.
    [[nodiscard]] glm::vec4 border() const { return border_; }
    // Negative edges count as zero; edges wider than the rectangle are kept within it.
    void SetBorder(glm::vec4 border);

  private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
    glm::vec4 border_{0.0f};
};

}  // namespace Engine
