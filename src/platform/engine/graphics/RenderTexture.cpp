#include "platform/engine/graphics/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "platform/engine/graphics/ImageCodec.h"

namespace Engine {
namespace {

// The engine's drawing state: one active target and the temporaries handed out. Main thread.
struct DrawingState {
    Ref<RenderTexture> active;
    std::vector<std::shared_ptr<RenderTexture>> temporaries;
};

DrawingState& State() {
    static DrawingState state;
    return state;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format,
                             RenderTextureReadWrite readWrite)
    : Texture(width, height), depth_(depth), format_(format), readWrite_(readWrite) {}

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::active() {
    return State().active.get();
}

void RenderTexture::SetActive(RenderTexture* texture) {
    State().active = Ref<RenderTexture>(texture);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth,
                                                           RenderTextureFormat format,
                                                           RenderTextureReadWrite readWrite) {
    auto texture = std::make_shared<RenderTexture>(width, height, depth, format, readWrite);
    State().temporaries.push_back(texture);
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    std::erase(State().temporaries, texture);
}

int RenderTexture::temporaryCount() {
    return static_cast<int>(State().temporaries.size());
}

void RenderTexture::ResetState() {
    State().active.Reset();
    State().temporaries.clear();
}

void Graphics::Blit(const Texture& source, RenderTexture& destination) {
    const Texture& target = destination;
    std::vector<Color32> pixels = ImageCodec::Resample(
        source.pixels_, source.width_, source.height_, target.width_, target.height_);
    static_cast<Texture&>(destination).pixels_ = std::move(pixels);
    RenderTexture::SetActive(&destination);
}

}  // namespace Engine
