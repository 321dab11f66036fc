#pragma once
// The engine's image codec: PNG and JPEG decoding and PNG encoding of RGBA8 pixels, rows from the
// bottom up as textures hold them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/graphics/Color32.h"

namespace Engine::ImageCodec {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// Nullopt, with the reason in error when given, for bytes that are not a PNG or JPEG image or
// for an image wider or higher than maxSize.
[[nodiscard]] std::optional<Image> Decode(std::span<const std::uint8_t> bytes, int maxSize,
                                          std::string* error = nullptr);
// Nullopt when the encoder fails.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> EncodePNG(const Image& image);
// Bilinear resampling of width x height pixels to newWidth x newHeight.
[[nodiscard]] std::vector<Color32> Resample(const std::vector<Color32>& pixels, int width,
                                            int height, int newWidth, int newHeight);

}  // namespace Engine::ImageCodec
