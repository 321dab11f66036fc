#pragma once
// FrameDrawer: draws the engine's state after a frame into an SDL renderer (a window's, or a
// software renderer over a surface in tests): the world through each enabled camera by depth,
// then the canvases by sorting order, then the overlays (Overlay.h). It owns what it caches
// (textures of sprites and rendered texts) for the renderer it was made for.
#include <memory>

#include "platform/window/TextCache.h"

struct SDL_Renderer;

namespace Engine {

class Runtime;
class Overlays;

class FrameDrawer {
  public:
    explicit FrameDrawer(SDL_Renderer& renderer, TextCache::Fonts fonts = {});
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;
    ~FrameDrawer();

    // Draws the runtime's current state over the renderer's whole output, then the overlays on
    // top; does not present.
    void Draw(Runtime& runtime, const Overlays* overlays = nullptr);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
