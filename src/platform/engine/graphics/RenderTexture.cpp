/*
 * Keeps the drawing state in one function-local static: the active target and a pool that shares
 * ownership of the temporaries. Both blits make their destination active and fill its pixels, one
 * by resampling the source straight in, the other by running a material's shader over an input
 * first brought to the destination's size.
 */
#include "platform/engine/graphics/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Shader.h"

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
    // The pool's own pointer keeps a temporary alive after the caller drops its handle, until it
    // is released or the state is reset.
    State().temporaries.push_back(texture);
    return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    // Matches by pointer, so releasing twice changes nothing. The texture itself lives on while a
    // caller still holds a pointer to it.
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
    // The result is built in a separate buffer before the destination changes, so source and
    // destination may be the same texture.
    std::vector<Color32> pixels = ImageCodec::Resample(
        source.pixels_, source.width_, source.height_, target.width_, target.height_);
    static_cast<Texture&>(destination).pixels_ = std::move(pixels);
    RenderTexture::SetActive(&destination);
}

ImageView Graphics::View(const Texture& texture) {
    // The view borrows the pixels: it holds only while the texture lives and its buffer is not
    // replaced, as the plain Blit does to its destination.
    return {texture.width_, texture.height_, texture.pixels_.data()};
}

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material& material) {
    Texture& target = destination;
    // Done before the shader check, so the destination becomes active even when nothing is drawn.
    RenderTexture::SetActive(&destination);
    if (!material.shader || !material.shader->isSupported()) {
        return;
    }
    // The program reads the source while it writes the destination: a source that is the
    // destination, or of another size, is copied first.
    std::vector<Color32> copy;
    ImageView input = View(source);
    // After this step the input and the destination have equal width and height: a 64 by 64 source
    // for a 32 by 32 target is resampled to 32 by 32. Otherwise the view stays on the source's own
    // pixels. The input may point into copy, which therefore has to outlive the Run call below.
    if (&source == &target || source.width_ != target.width_ || source.height_ != target.height_) {
        copy = &source == &target
                   ? source.pixels_
                   : ImageCodec::Resample(source.pixels_, source.width_, source.height_,
                                          target.width_, target.height_);
        input = {target.width_, target.height_, copy.data()};
    }
    ShaderPass pass;
    pass.source = input;
    pass.destination = target.pixels_.data();
    pass.material = &material;
    // Holds the material by reference, so the callback is valid only while the material lives. A
    // missing texture yields a default view, which the program has to allow for.
    pass.texture = [&material](const std::string& name) {
        const Texture* texture = material.GetTexture(name);
        return texture != nullptr ? View(*texture) : ImageView{};
    };
    material.shader->Run(pass);
}

}  // namespace Engine
