#pragma once
// ImageExtensions: texture scaling, PNG bytes, copies of a sprite's pixels, render-texture reads
// and tinting. Textures and sprites are shared objects; every operation that says "new" returns
// a texture of its own.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/ui/Color.h"
#include "sdk/toolkit/Extensions/RescaleMode.h"

namespace Vorlin::Tools::Extensions::ImageExtensions {

// The pivot of every sprite these operations create.
inline constexpr glm::vec2 PIVOT{0.5f, 0.5f};

inline constexpr const char* ENCODING_PROBLEM =
    "Problem with image. Go to the Console to get details.";

// Resizes the texture in place to its size times the FIT or COVER ratio between (width, height)
// and its size, resampling its pixels; returns the texture. A target with a side that is not
// positive is logged and changes nothing.
std::shared_ptr<Engine::Texture2D> Rescale(const std::shared_ptr<Engine::Texture2D>& texture,
                                           int width, int height,
                                           RESCALE_MODE fit = RESCALE_MODE::FIT);
// Rescales the sprite's texture as above and returns a new sprite over it from (0, 0), pivot
// PIVOT, (width, height) large, or as much of that as the rescaled texture holds. Null for null.
std::shared_ptr<Engine::Sprite> Rescale(const std::shared_ptr<Engine::Sprite>& sprite, int width,
                                        int height, RESCALE_MODE fit = RESCALE_MODE::FIT);

// The texture as PNG; throws std::runtime_error(ENCODING_PROBLEM) when it cannot be encoded
// (the engine has logged why).
[[nodiscard]] std::vector<std::uint8_t> GetBytes(const Engine::Texture2D& texture);
// A new texture holding the decoded PNG or JPEG image, at the image's size; null for no bytes or
// bytes that are not such an image.
[[nodiscard]] std::shared_ptr<Engine::Texture2D> LoadTexture(std::span<const std::uint8_t> bytes);

// Null for null; the sprite's own texture when the sprite covers all of it; else a new texture
// of the sprite's size holding the pixels of its rectangle. A compressed (PVRTC) texture is
// copied through DecompressTexture2D, whose failure is logged and gives null; a failed direct
// copy gives null without a log.
[[nodiscard]] std::shared_ptr<Engine::Texture2D> GetSpecificTexture(
    const std::shared_ptr<Engine::Sprite>& sprite);
// The sprite's texture drawn into a temporary render texture and its rectangle read back into a
// new texture; the active render texture is restored and the temporary one released. Null for
// null; throws what the engine throws when the read fails.
[[nodiscard]] std::shared_ptr<Engine::Texture2D> DecompressTexture2D(
    const std::shared_ptr<Engine::Sprite>& sprite);
// The same for the sprite's whole texture.
[[nodiscard]] std::shared_ptr<Engine::Texture2D> DecompressFullTexture2D(
    const std::shared_ptr<Engine::Sprite>& sprite);
// A new texture holding the whole render texture; the active render texture is restored. Null
// for null.
[[nodiscard]] std::shared_ptr<Engine::Texture2D> GetTexture2D(Engine::RenderTexture* renderTexture);
// A new texture whose red, green and blue are multiplied by the colour's, alpha unchanged. Null
// for null; when the pixels cannot be read the error is logged and the input returned.
[[nodiscard]] std::shared_ptr<Engine::Texture2D> Colorize(
    const std::shared_ptr<Engine::Texture2D>& texture, const Engine::Color& color);

}  // namespace Vorlin::Tools::Extensions::ImageExtensions
