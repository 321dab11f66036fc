#pragma once
// The image hook of a camera: behaviours on a camera's object that also derive from ImageEffect
// get each frame the camera has drawn and write what is shown instead. Several effects on one
// camera run in component order, each reading the previous one's output (through temporaries).
// The window reads its drawn frame back only when HasImageEffects says a camera needs it.
//
//   class Tint : public Engine::Behaviour, public Engine::ImageEffect {
//       void OnRenderImage(const RenderTexture& source, RenderTexture& destination) override {
//           Engine::Graphics::Blit(source, destination, material_);
//       }
//   };
#include <vector>

namespace Engine {

class Camera;
class RenderTexture;
class Texture;

class ImageEffect {
  public:
    virtual ~ImageEffect() = default;
    // destination has the source's size; what it holds afterwards is shown.
    virtual void OnRenderImage(const RenderTexture& source, RenderTexture& destination) = 0;

  protected:
    ImageEffect() = default;
    ImageEffect(const ImageEffect&) = default;
    ImageEffect& operator=(const ImageEffect&) = default;
};

// The enabled effects on the camera's object (active in the hierarchy), in component order.
[[nodiscard]] std::vector<ImageEffect*> ImageEffectsOf(const Camera& camera);
[[nodiscard]] bool HasImageEffects(const Camera& camera);
// Runs the camera's effects over frame (each at the frame's size) and draws the result into
// output, resampled to its size; with no effect, output is a copy of frame. The temporaries are
// released and the active render texture is left as it was.
void RenderImageEffects(const Camera& camera, const Texture& frame, RenderTexture& output);

}  // namespace Engine
