/*
 * Keeps a texture's size and pixels in step and guards who may touch them. Pixel reads and writes
 * by code first pass RequireReadable, and block operations then pass RequireBlock, so PixelIndex
 * is given coordinates already known to be in range. Resize and LoadImage skip the readable check
 * and replace size and pixels together through Assign. ReadPixels copies from the render texture
 * that is active at the time of the call, so one must be set beforehand. Misuse of the pixel
 * methods throws, while a refused resize, decode or encode is reported by the return value.
 */
#include "platform/engine/graphics/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/RenderTexture.h"

namespace Engine {
namespace {

bool SizeAllowed(int width, int height) {
    return width >= 1 && height >= 1 && width <= Texture::MaxSize && height <= Texture::MaxSize;
}

// Both factors are widened first, so the product is computed as std::size_t; callers must have
// ruled out negative sizes, which would turn into huge counts.
std::size_t PixelCount(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Where pixel (x, y) sits in the rows of a texture of this width.
std::size_t PixelIndex(int x, int y, int width) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x);
}

void RequireBlock(int x, int y, int blockWidth, int blockHeight, int width, int height,
                  const char* operation) {
    // Comparing with width - blockWidth avoids the overflow that x + blockWidth could have for
    // large arguments. In a width of 8 a block of 3 may start at 0 to 5, and an empty block may
    // start even at 8.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || x > width - blockWidth ||
        y > height - blockHeight) {
        throw std::out_of_range(std::string(operation) + ": block (" + std::to_string(x) + ", " +
                                std::to_string(y) + ", " + std::to_string(blockWidth) + ", " +
                                std::to_string(blockHeight) + ") lies outside the " +
                                std::to_string(width) + " x " + std::to_string(height) +
                                " texture");
    }
}

// A block coordinate given as a float. Not a number, or one far beyond every texture, cannot be
// converted to an int safely: it is refused like any block outside.
int BlockCoordinate(float value, const char* operation) {
    // Written as a negated <= because a comparison with NaN is false, which makes NaN take the
    // throwing branch. The limit is twice MaxSize, 32768, well inside the range of int.
    if (!(std::fabs(value) <= 2.0f * static_cast<float>(Texture::MaxSize))) {
        throw std::out_of_range(std::string(operation) + ": block coordinate " +
                                std::to_string(value) + " lies outside every texture");
    }
    // The fraction is cut towards zero: 2.9 becomes 2 and -0.5 becomes 0.
    return static_cast<int>(value);
}

}  // namespace

std::string_view TextureFormatName(TextureFormat format) {
    switch (format) {
        case TextureFormat::RGBA32:
            return "RGBA32";
        case TextureFormat::PVRTC_RGBA4:
            return "PVRTC_RGBA4";
    }
    return "Unknown";
}

Texture::Texture(int width, int height) : width_(width), height_(height) {
    // Checked before pixels_ is sized, since a negative value would convert to an enormous count.
    if (!SizeAllowed(width, height)) {
        throw std::invalid_argument("Texture size " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is outside 1 .. " +
                                    std::to_string(MaxSize));
    }
    pixels_.assign(PixelCount(width, height), Color32{});
}

void Texture::Assign(int width, int height, std::vector<Color32> pixels) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool readable)
    : Texture(width, height), format_(format), readable_(readable) {}

bool Texture2D::isReadable() const {
    return readable_ && format_ == TextureFormat::RGBA32;
}

void Texture2D::RequireReadable() const {
    if (!readable_) {
        throw std::runtime_error("Texture '" + name() + "' is not readable");
    }
    if (format_ != TextureFormat::RGBA32) {
        throw std::runtime_error("Unsupported texture format " +
                                 std::string(TextureFormatName(format_)) + " of texture '" +
                                 name() + "': its pixels cannot be read or written");
    }
}

Color Texture2D::GetPixel(int x, int y) const {
    RequireReadable();
    // A texture is at least 1 x 1, so the clamp bounds are in order: in a width of 4, x = 9 reads
    // column 3 and x = -2 reads column 0.
    x = std::clamp(x, 0, width() - 1);
    y = std::clamp(y, 0, height() - 1);
    return pixels()[PixelIndex(x, y, width())].ToColor();
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    RequireReadable();
    // Unlike GetPixel, a write outside is dropped rather than moved to the edge, so it cannot
    // overwrite a border pixel.
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return;
    }
    pixels()[PixelIndex(x, y, width())] = Color32::From(color);
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    RequireReadable();
    RequireBlock(x, y, blockWidth, blockHeight, width(), height(), "GetPixels");
    std::vector<Color> colors;
    colors.reserve(PixelCount(blockWidth, blockHeight));
    for (int row = y; row < y + blockHeight; ++row) {
        for (int column = x; column < x + blockWidth; ++column) {
            colors.push_back(pixels()[PixelIndex(column, row, width())].ToColor());
        }
    }
    return colors;
}

std::vector<Color> Texture2D::GetPixels() const {
    return GetPixels(0, 0, width(), height());
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight,
                          const std::vector<Color>& colors) {
    RequireReadable();
    RequireBlock(x, y, blockWidth, blockHeight, width(), height(), "SetPixels");
    if (colors.size() != PixelCount(blockWidth, blockHeight)) {
        throw std::invalid_argument("SetPixels: " + std::to_string(colors.size()) +
                                    " colours for a block of " +
                                    std::to_string(PixelCount(blockWidth, blockHeight)));
    }
    // Runs through colors in the order GetPixels returns them, so a block read there can be
    // written back in the same layout.
    std::size_t next = 0;
    for (int row = y; row < y + blockHeight; ++row) {
        for (int column = x; column < x + blockWidth; ++column) {
            pixels()[PixelIndex(column, row, width())] = Color32::From(colors[next++]);
        }
    }
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(0, 0, width(), height(), colors);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    RequireReadable();
    return pixels();
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    RequireReadable();
    if (colors.size() != pixels().size()) {
        throw std::invalid_argument("SetPixels32: " + std::to_string(colors.size()) +
                                    " colours for " + std::to_string(pixels().size()) + " pixels");
    }
    pixels() = colors;
}

bool Texture2D::Resize(int newWidth, int newHeight) {
    if (!SizeAllowed(newWidth, newHeight)) {
        Debug::LogError("Texture '" + name() + "' cannot be resized to " +
                        std::to_string(newWidth) + " x " + std::to_string(newHeight));
        return false;
    }
    // No readable check comes first, so a compressed or unreadable texture can be resized too, and
    // its format and flag stay. Resample reads the old pixels and size before Assign replaces
    // them.
    Assign(newWidth, newHeight,
           ImageCodec::Resample(pixels(), width(), height(), newWidth, newHeight));
    return true;
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
    // Decoded into a separate image, so a failure leaves size, pixels, format and flag as they
    // were.
    auto image = ImageCodec::Decode(bytes, MaxSize);
    if (!image) {
        return false;
    }
    Assign(image->width, image->height, std::move(image->pixels));
    format_ = TextureFormat::RGBA32;
    readable_ = true;
    return true;
}

std::optional<std::vector<std::uint8_t>> Texture2D::EncodeToPNG() const {
    try {
        // RequireReadable throws, but this method reports failure by its result, so the exception
        // ends here as a logged message.
        RequireReadable();
    } catch (const std::exception& error) {
        Debug::LogError(std::string("EncodeToPNG failed: ") + error.what());
        return std::nullopt;
    }
    auto encoded = ImageCodec::EncodePNG({width(), height(), pixels()});
    if (!encoded) {
        Debug::LogError("EncodeToPNG failed: the encoder refused texture '" + name() + "'");
    }
    return encoded;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RequireReadable();
    const RenderTexture* active = RenderTexture::active();
    if (active == nullptr) {
        throw std::runtime_error("ReadPixels: no render texture is active");
    }
    const int x = BlockCoordinate(source.x, "ReadPixels");
    const int y = BlockCoordinate(source.y, "ReadPixels");
    const int blockWidth = BlockCoordinate(source.width, "ReadPixels");
    const int blockHeight = BlockCoordinate(source.height, "ReadPixels");
    // Both blocks are checked before the first copy, so a refused call changes no pixel.
    RequireBlock(x, y, blockWidth, blockHeight, active->width(), active->height(), "ReadPixels");
    RequireBlock(destX, destY, blockWidth, blockHeight, width(), height(), "ReadPixels");
    const auto& from = static_cast<const Texture*>(active)->pixels();
    // The textures may differ in width, so each row's start is worked out separately. Reading from
    // (1, 2) in a width of 10 starts at index 21 and the next row at 31, while in a target of
    // width 4 filled from (0, 0) the rows start at 0 and 4.
    for (int row = 0; row < blockHeight; ++row) {
        const auto sourceStart = PixelIndex(x, y + row, active->width());
        const auto targetStart = PixelIndex(destX, destY + row, width());
        std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(sourceStart), blockWidth,
                    pixels().begin() + static_cast<std::ptrdiff_t>(targetStart));
    }
}

}  // namespace Engine
