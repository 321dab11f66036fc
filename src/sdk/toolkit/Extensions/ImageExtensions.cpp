/*
 * Scales, copies, decodes, encodes and tints textures through the engine's pixel and
 * render-texture calls. Copies of compressed textures go through ReadBack, which draws the texture
 * into a temporary render target and reads the wanted area from there. ReadPixels is given no
 * source and works on the active render texture, a state shared across the engine, so a
 * RenderTargetScope must be built before that state is changed. Rescale alters the shared texture
 * itself, while the copying operations leave their source as it is.
 */
#include "sdk/toolkit/Extensions/ImageExtensions.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Tools::Extensions::ImageExtensions {
namespace {

// Rounds to the nearest pixel, since a plain cast would cut a 99.99 left by float arithmetic to
// 99.
int Pixels(float value) {
    return static_cast<int>(std::lround(value));
}

// Puts the previously active render texture back and releases the temporary one.
class RenderTargetScope {
  public:
    // Records the active render texture at construction, so a scope built after SetActive would
    // restore the wrong one.
    explicit RenderTargetScope(std::shared_ptr<Engine::RenderTexture> temporary = nullptr)
        : previous_(Engine::RenderTexture::active()), temporary_(std::move(temporary)) {}
    // A copied scope would restore and release a second time.
    RenderTargetScope(const RenderTargetScope&) = delete;
    RenderTargetScope& operator=(const RenderTargetScope&) = delete;
    // Runs on a throw as well, so a failed read does not leave the wrong target active. The
    // previous texture goes back first, so that the temporary one is no longer active when it is
    // released.
    ~RenderTargetScope() {
        Engine::RenderTexture::SetActive(previous_.get());
        if (temporary_) {
            Engine::RenderTexture::ReleaseTemporary(temporary_);
        }
    }

  private:
    Engine::Ref<Engine::RenderTexture> previous_;
    std::shared_ptr<Engine::RenderTexture> temporary_;
};

std::shared_ptr<Engine::Texture2D> ReadBack(const Engine::Texture2D& texture,
                                            const Engine::Rect& area) {
    // The target has the full size of the texture, so the area's texture coordinates hold in it
    // without scaling.
    auto target = Engine::RenderTexture::GetTemporary(texture.width(), texture.height(), 0,
                                                      Engine::RenderTextureFormat::Default,
                                                      Engine::RenderTextureReadWrite::Linear);
    RenderTargetScope scope(target);
    Engine::Graphics::Blit(texture, *target);
    Engine::RenderTexture::SetActive(target.get());
    auto copy = std::make_shared<Engine::Texture2D>(Pixels(area.width), Pixels(area.height));
    // The size is taken from the copy, so the area read and the texture that receives it agree
    // after rounding.
    copy->ReadPixels(
        Engine::Rect(static_cast<float>(Pixels(area.x)), static_cast<float>(Pixels(area.y)),
                     static_cast<float>(copy->width()), static_cast<float>(copy->height())),
        0, 0);
    copy->Apply();
    return copy;
}

}  // namespace

std::shared_ptr<Engine::Texture2D> Rescale(const std::shared_ptr<Engine::Texture2D>& texture,
                                           int width, int height, RESCALE_MODE fit) {
    if (!texture) {
        return texture;
    }
    const float ratio =
        RescaleRatio(static_cast<float>(texture->width()), static_cast<float>(texture->height()),
                     static_cast<float>(width), static_cast<float>(height), fit);
    // Written as a negation so that a NaN ratio is refused along with 0.
    if (!(ratio > 0.0f)) {
        ShellLog::LogError("Cannot rescale a texture to", width, "x", height);
        return texture;
    }
    // A thin texture must keep at least one pixel: 1000 x 2 fitted into 100 x 100 has ratio 0.1,
    // and its height of 0.2 would round to 0.
    const int newWidth = std::max(1, Pixels(static_cast<float>(texture->width()) * ratio));
    const int newHeight = std::max(1, Pixels(static_cast<float>(texture->height()) * ratio));
    texture->Resize(newWidth, newHeight);
    return texture;
}

// With a 400 x 200 texture and a 100 x 100 target, FIT gives a 100 x 50 sprite over the whole
// texture, while COVER gives a 100 x 100 sprite over a 200 x 100 texture and leaves out the
// columns from 100 on. After a refused target the texture keeps its size and a sprite is still
// made, its sides held to at least 1.
std::shared_ptr<Engine::Sprite> Rescale(const std::shared_ptr<Engine::Sprite>& sprite, int width,
                                        int height, RESCALE_MODE fit) {
    if (!sprite || !sprite->texture()) {
        return nullptr;
    }
    const auto& texture = Rescale(sprite->texture(), width, height, fit);
    // FIT leaves the texture smaller than the target on one side: the sprite stops at its edge.
    const float spriteWidth =
        static_cast<float>(std::clamp(width, 1, std::max(1, texture->width())));
    const float spriteHeight =
        static_cast<float>(std::clamp(height, 1, std::max(1, texture->height())));
    return Engine::Sprite::Create(texture, Engine::Rect(0.0f, 0.0f, spriteWidth, spriteHeight),
                                  PIVOT);
}

std::vector<std::uint8_t> GetBytes(const Engine::Texture2D& texture) {
    auto encoded = texture.EncodeToPNG();
    if (!encoded) {
        throw std::runtime_error(ENCODING_PROBLEM);
    }
    return std::move(*encoded);
}

std::shared_ptr<Engine::Texture2D> LoadTexture(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return nullptr;
    }
    // The 2 x 2 size is only a start: LoadImage gives the texture the size of the decoded image.
    auto texture = std::make_shared<Engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Engine::Texture2D> GetSpecificTexture(
    const std::shared_ptr<Engine::Sprite>& sprite) {
    if (!sprite || !sprite->texture()) {
        return nullptr;
    }
    const auto& texture = sprite->texture();
    const Engine::Rect area = sprite->rect();
    if (area == Engine::Rect(0.0f, 0.0f, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()))) {
        // No copy is made here, so a caller that writes to the result changes the sprite's texture
        // too.
        return texture;
    }
    // The name is searched for a part, so each format whose name contains it takes this path.
    if (Engine::TextureFormatName(texture->format()).find("PVRTC") != std::string_view::npos) {
        try {
            return DecompressTexture2D(sprite);
        } catch (const std::exception& error) {
            ShellLog::LogError(error.what());
            return nullptr;
        }
    }
    try {
        auto copy = std::make_shared<Engine::Texture2D>(Pixels(area.width), Pixels(area.height));
        copy->SetPixels(
            texture->GetPixels(Pixels(area.x), Pixels(area.y), copy->width(), copy->height()));
        copy->Apply();
        return copy;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<Engine::Texture2D> DecompressTexture2D(
    const std::shared_ptr<Engine::Sprite>& sprite) {
    if (!sprite || !sprite->texture()) {
        return nullptr;
    }
    return ReadBack(*sprite->texture(), sprite->rect());
}

std::shared_ptr<Engine::Texture2D> DecompressFullTexture2D(
    const std::shared_ptr<Engine::Sprite>& sprite) {
    if (!sprite || !sprite->texture()) {
        return nullptr;
    }
    const auto& texture = *sprite->texture();
    return ReadBack(texture, Engine::Rect(0.0f, 0.0f, static_cast<float>(texture.width()),
                                          static_cast<float>(texture.height())));
}

std::shared_ptr<Engine::Texture2D> GetTexture2D(Engine::RenderTexture* renderTexture) {
    if (renderTexture == nullptr) {
        return nullptr;
    }
    // No temporary texture is handed over, so the scope only restores the active one;
    // renderTexture stays with the caller.
    RenderTargetScope scope;
    Engine::RenderTexture::SetActive(renderTexture);
    auto copy =
        std::make_shared<Engine::Texture2D>(renderTexture->width(), renderTexture->height());
    copy->ReadPixels(Engine::Rect(0.0f, 0.0f, static_cast<float>(renderTexture->width()),
                                  static_cast<float>(renderTexture->height())),
                     0, 0);
    copy->Apply();
    return copy;
}

// Works on a fetched copy of the pixels, so the source keeps its colours. A pixel of (0.8, 0.5,
// 1.0) tinted with (0.5, 1.0, 0.0) becomes (0.4, 0.5, 0.0); the alpha of the tint is not used.
std::shared_ptr<Engine::Texture2D> Colorize(const std::shared_ptr<Engine::Texture2D>& texture,
                                            const Engine::Color& color) {
    if (!texture) {
        return nullptr;
    }
    try {
        std::vector<Engine::Color> pixels = texture->GetPixels();
        for (auto& pixel : pixels) {
            pixel.r *= color.r;
            pixel.g *= color.g;
            pixel.b *= color.b;
        }
        auto tinted = std::make_shared<Engine::Texture2D>(texture->width(), texture->height());
        tinted->SetPixels(pixels);
        tinted->Apply();
        return tinted;
    } catch (const std::exception& error) {
        ShellLog::LogError(error.what());
        // The result is then the caller's own texture, not a separate one.
        return texture;
    }
}

}  // namespace Vorlin::Tools::Extensions::ImageExtensions
