/*
 * Routes each pointer event to an overlay or to the game. Who takes a press is kept by pointer id
 * in gestures_, null standing for the game, so later moves and the release follow that press and
 * not the position. If a modal overlay appears during a game gesture, the pointer's remaining
 * events are swallowed through ended_ until its release or next press.
 */
#include "platform/window/Overlay.h"

namespace Engine {

Overlay& Overlays::Add(std::unique_ptr<Overlay> overlay) {
    overlays_.push_back(std::move(overlay));
    // The reference outlasts later additions: the vector may move its pointers, but the overlays
    // themselves stay put on the heap.
    return *overlays_.back();
}

void Overlays::Draw(OverlayPainter& painter) const {
    for (const auto& overlay : overlays_) {
        overlay->Draw(painter);
    }
}

Overlay* Overlays::At(glm::vec2 screen, glm::vec2 screenSize) const {
    // Walks against the drawing order, so the overlay painted last is asked first.
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it) {
        if ((*it)->Covers(screen, screenSize)) {
            return it->get();
        }
    }
    return nullptr;
}

bool Overlays::AnyModal() const {
    for (const auto& overlay : overlays_) {
        if (overlay->Modal()) {
            return true;
        }
    }
    return false;
}

PointerRoute Overlays::Pointer(int pointer, PointerPhase phase, glm::vec2 screen,
                               glm::vec2 screenSize) {
    const auto covered = [&] {
        return At(screen, screenSize) != nullptr ? PointerRoute::Overlay : PointerRoute::Game;
    };
    const auto held = gestures_.find(pointer);
    switch (phase) {
        case PointerPhase::Down: {
            // A new press starts afresh, even when the release of an ended gesture never arrived.
            ended_.erase(pointer);
            Overlay* taker = At(screen, screenSize);
            gestures_[pointer] = taker;
            if (taker != nullptr) {
                taker->OnPointer(phase, screen, screenSize);
            }
            return taker != nullptr ? PointerRoute::Overlay : PointerRoute::Game;
        }
        case PointerPhase::Move:
        case PointerPhase::Up: {
            if (ended_.contains(pointer)) {
                if (phase == PointerPhase::Up) {
                    ended_.erase(pointer);
                }
                return PointerRoute::Overlay;
            }
            if (held == gestures_.end()) {
                return covered();  // hovering, or a release whose press nobody saw
            }
            Overlay* taker = held->second;
            if (taker == nullptr) {
                // The game's gesture: its own unless something now covers the whole screen.
                if (!AnyModal()) {
                    if (phase == PointerPhase::Up) {
                        gestures_.erase(held);
                    }
                    return PointerRoute::Game;
                }
                gestures_.erase(held);
                // After a release nothing more is due, so only a move leaves the pointer in
                // ended_.
                if (phase != PointerPhase::Up) {
                    ended_.insert(pointer);
                }
                return PointerRoute::EndGameGesture;
            }
            if (phase == PointerPhase::Up) {
                // The record goes before the call; taker was copied out of it above and stays
                // usable.
                gestures_.erase(held);
            }
            taker->OnPointer(phase, screen, screenSize);
            return PointerRoute::Overlay;
        }
        case PointerPhase::Other:
            return covered();
    }
    return PointerRoute::Game;
}

}  // namespace Engine
