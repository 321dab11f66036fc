#include "platform/window/FrameDrawer.h"

#include <SDL.h>

namespace Engine {

struct FrameDrawer::Impl {
    SDL_Renderer* renderer;
};

FrameDrawer::FrameDrawer(SDL_Renderer& renderer) : impl_(std::make_unique<Impl>(Impl{&renderer})) {}

FrameDrawer::~FrameDrawer() = default;

void FrameDrawer::Draw(Runtime& /*runtime*/) {
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(impl_->renderer);
}

}  // namespace Engine
