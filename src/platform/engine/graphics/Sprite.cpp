/*
 * Refuses a texture rectangle that does not fit before any sprite is made from it, and trims
 * borders to the rectangle a sprite holds.
 */
#include "platform/engine/graphics/Sprite.h"

#include <algorithm>

#include <string>

#include "platform/engine/Log.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       glm::vec2 pivot, float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Could not create a sprite without a texture");
        return nullptr;
    }
    // Touching the right or top edge still counts as inside, while a NaN field fails its
    // comparison and is refused.
    const bool inside = rect.width > 0.0f && rect.height > 0.0f && rect.x >= 0.0f &&
                        rect.y >= 0.0f && rect.xMax() <= static_cast<float>(texture->width()) &&
                        rect.yMax() <= static_cast<float>(texture->height());
    if (!inside) {
        Debug::LogError("Could not create sprite (" + std::to_string(rect.x) + ", " +
                        std::to_string(rect.y) + ", " + std::to_string(rect.width) + ", " +
                        std::to_string(rect.height) + ") from a " +
                        std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                        " texture");
        return nullptr;
    }
    return std::make_shared<Sprite>(Key{}, std::move(texture), rect, pivot, pixelsPerUnit);
}

void Sprite::SetBorder(glm::vec4 border) {
    // Not a number reads as zero.
    const auto edge = [](float value, float limit) {
        return value > 0.0f ? std::min(value, limit) : 0.0f;
    };
    // The left edge is served first and the right one gets what remains, so they cannot overlap:
    // edges 12 and 12 in a width of 20 become 12 and 8.
    border_.x = edge(border.x, rect_.width);
    border_.z = edge(border.z, rect_.width - border_.x);
    border_.y = edge(border.y, rect_.height);
    border_.w = edge(border.w, rect_.height - border_.y);
}

}  // namespace Engine
