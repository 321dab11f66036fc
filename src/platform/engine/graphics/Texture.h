#pragma once
// Textures: images held in memory as RGBA8 pixels, rows from the bottom up (pixel (0, 0) is the
// bottom-left corner, as in texture space). Nothing here draws; the window uploads what it shows.
//
//   auto texture = std::make_shared<Engine::Texture2D>(2, 2);
//   texture->LoadImage(pngBytes);           // takes the image's size
//   auto png = texture->EncodeToPNG();      // nullopt when the pixels cannot be read
//
// A texture in a compressed format (PVRTC) or one not marked readable keeps its pixels for
// drawing and blits, but refuses to hand them to code: the pixel reads and writes throw
// std::runtime_error, as they would on the device.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/graphics/Color32.h"
#include "platform/engine/graphics/Rect.h"
#include "platform/engine/ui/Color.h"

namespace Engine {

enum class TextureFormat { RGBA32, PVRTC_RGBA4 };

[[nodiscard]] std::string_view TextureFormatName(TextureFormat format);

class Graphics;

// What every texture has: a size and its pixels.
class Texture : public Object {
  public:
    // The largest width or height a texture may have.
    static constexpr int MaxSize = 16384;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

  protected:
    // Throws std::invalid_argument for a width or height outside 1 .. MaxSize.
    Texture(int width, int height);
    // Replaces size and pixels (pixels.size() must be width * height).
    void Assign(int width, int height, std::vector<Color32> pixels);
    [[nodiscard]] const std::vector<Color32>& pixels() const { return pixels_; }
    [[nodiscard]] std::vector<Color32>& pixels() { return pixels_; }

  private:
    friend class Graphics;
    friend class Texture2D;
    int width_;
    int height_;
    std::vector<Color32> pixels_;
};

class Texture2D final : public Texture {
  public:
    // Transparent black pixels. Throws std::invalid_argument for a size outside 1 .. MaxSize.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool readable = true);

    [[nodiscard]] TextureFormat format() const { return format_; }
    // Whether code may read and write the pixels: readable and not compressed.
    [[nodiscard]] bool isReadable() const;
    void SetReadable(bool readable) { readable_ = readable; }

    // Coordinates outside the texture are clamped to its edge.
    [[nodiscard]] Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // A block of pixels, rows from the bottom; throws std::out_of_range for a block outside.
    [[nodiscard]] std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    [[nodiscard]] std::vector<Color> GetPixels() const;
    // Throws std::invalid_argument when colors does not hold blockWidth * blockHeight values.
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    void SetPixels(const std::vector<Color>& colors);
    [[nodiscard]] std::vector<Color32> GetPixels32() const;
    void SetPixels32(const std::vector<Color32>& colors);
    // Hands the pixels to the device in a real engine; nothing to do in memory.
    void Apply() {}

    // Resizes to the new size and resamples the pixels into it (bilinear), so that the image is
    // kept at the new size. False, and nothing changed, for a size outside 1 .. MaxSize.
    bool Resize(int width, int height);

    // Decodes a PNG or JPEG image into this texture, which takes the image's size and becomes
    // readable RGBA32. False, with the texture unchanged, when the bytes are not such an image
    // (or one larger than MaxSize).
    bool LoadImage(std::span<const std::uint8_t> bytes);
    // The pixels as a PNG image; nullopt (and an error logged) when they cannot be read.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> EncodeToPNG() const;

    // Copies a block of the active render texture into this texture at (destX, destY). Throws
    // std::runtime_error when no render texture is active or the pixels cannot be written, and
    // std::out_of_range when the block lies outside either texture.
    void ReadPixels(const Rect& source, int destX, int destY);

  private:
    void RequireReadable() const;

    TextureFormat format_;
    bool readable_;
};

}  // namespace Engine
