#pragma once
// A render texture: a texture that drawing and blits write into, with the engine's one active
// render texture (the target that Texture2D::ReadPixels reads from) and a pool of temporaries.
//
//   auto target = Engine::RenderTexture::GetTemporary(64, 64);
//   Engine::RenderTexture* previous = Engine::RenderTexture::active();
//   Engine::Graphics::Blit(*texture, *target);   // target is now active
//   copy->ReadPixels({0, 0, 64, 64}, 0, 0);
//   Engine::RenderTexture::SetActive(previous);
//   Engine::RenderTexture::ReleaseTemporary(target);
//
// Colour values are copied as they are: the read-write mode is kept for callers that ask, but
// no colour-space conversion happens in memory.
#include <memory>

#include "platform/engine/graphics/Texture.h"

namespace Engine {

class Material;
struct ImageView;

enum class RenderTextureFormat { Default, ARGB32 };
enum class RenderTextureReadWrite { Default, Linear, sRGB };

class RenderTexture final : public Texture {
  public:
    // Transparent black. Throws std::invalid_argument for a size outside 1 .. MaxSize.
    RenderTexture(int width, int height, int depth = 0,
                  RenderTextureFormat format = RenderTextureFormat::Default,
                  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    ~RenderTexture() override;

    [[nodiscard]] int depth() const { return depth_; }
    [[nodiscard]] RenderTextureFormat format() const { return format_; }
    [[nodiscard]] RenderTextureReadWrite readWrite() const { return readWrite_; }

    // The active render texture, or null; reads null once it has been destroyed.
    [[nodiscard]] static RenderTexture* active();
    static void SetActive(RenderTexture* texture);

    // A render texture from the pool of temporaries, held there until released.
    [[nodiscard]] static std::shared_ptr<RenderTexture> GetTemporary(
        int width, int height, int depth = 0,
        RenderTextureFormat format = RenderTextureFormat::Default,
        RenderTextureReadWrite readWrite = RenderTextureReadWrite::Default);
    // Gives a temporary back; anything else is ignored.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    // How many temporaries are out and not released.
    [[nodiscard]] static int temporaryCount();

    // Back to the start-up state: no active render texture, no temporaries held. For tests.
    static void ResetState();

  private:
    int depth_;
    RenderTextureFormat format_;
    RenderTextureReadWrite readWrite_;
};

// Drawing operations that need no window.
class Graphics {
  public:
    // Draws the whole source into the whole destination, resampled to its size; the destination
    // becomes the active render texture.
    static void Blit(const Texture& source, RenderTexture& destination);
    // Draws the source (resampled to the destination's size) through the material's shader into
    // the destination, which becomes active. A material without a shader, or with one the device
    // does not support, leaves the destination's pixels as they are.
    static void Blit(const Texture& source, RenderTexture& destination, const Material& material);

  private:
    [[nodiscard]] static ImageView View(const Texture& texture);
};

}  // namespace Engine
