#include "platform/window/Overlay.h"

namespace Engine {

Overlay& Overlays::Add(std::unique_ptr<Overlay> overlay) {
    overlays_.push_back(std::move(overlay));
    return *overlays_.back();
}

void Overlays::Draw(OverlayPainter& painter) const {
    for (const auto& overlay : overlays_) {
        overlay->Draw(painter);
    }
}

Overlay* Overlays::At(glm::vec2 screen, glm::vec2 screenSize) const {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        if ((*it)->Covers(screen, screenSize)) {
            return it->get();
        }
    }
    return nullptr;
}

bool Overlays::Pointer(int pointer, PointerPhase phase, glm::vec2 screen, glm::vec2 screenSize) {
    const auto held = gestures_.find(pointer);
    switch (phase) {
        case PointerPhase::Down: {
            Overlay* taker = At(screen, screenSize);
            gestures_[pointer] = taker;
            if (taker != nullptr) {
                taker->OnPointer(phase, screen, screenSize);
            }
            return taker != nullptr;
        }
        case PointerPhase::Move:
        case PointerPhase::Up: {
            if (held == gestures_.end()) {
                // Hovering, or a release whose press nobody saw.
                return At(screen, screenSize) != nullptr;
            }
            Overlay* taker = held->second;
            if (phase == PointerPhase::Up) {
                gestures_.erase(held);
            }
            if (taker != nullptr) {
                taker->OnPointer(phase, screen, screenSize);
            }
            return taker != nullptr;
        }
        case PointerPhase::Other:
            return At(screen, screenSize) != nullptr;
    }
    return false;
}

}  // namespace Engine
