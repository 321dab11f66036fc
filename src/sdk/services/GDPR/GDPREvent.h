#pragma once
// GDPREvent: an event of the consent service and its pop-up, a list of handlers raised in the
// order they were connected.
//
//   Engine::Connection connection = GDPRManager::OnPopUpClosed.Connect([] { ... });
//   GDPRManager::OnPopUpClosed.Listen([] { ... });   // for the event's whole life
//
// Besides what an engine signal does, it hands out copies of its current handlers (Handlers()),
// so that another event can be given the same handlers as they are at that moment, as a delegate
// value is copied. Raising is safe while handlers connect or disconnect: a handler connected
// meanwhile waits for the next raise, one disconnected is not called again. A handler that
// throws is logged and the others still run. Main thread only.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Signal.h"

namespace Vorlin::Services::ExternalServices::GDPR {

template <class... Args>
class GDPREvent {
  public:
    using Handler = std::function<void(Args...)>;

    GDPREvent() = default;
    GDPREvent(const GDPREvent&) = delete;
    GDPREvent& operator=(const GDPREvent&) = delete;

    // The connection disconnects the handler when it goes; an empty handler is ignored.
    [[nodiscard]] Engine::Connection Connect(Handler handler) {
        if (!handler) {
            return {};
        }
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        slots_->push_back(slot);
        std::weak_ptr<Slots> weakSlots = slots_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Engine::Connection([weakSlots, weakSlot] {
            auto slot = weakSlot.lock();
            auto slots = weakSlots.lock();
            if (!slot || !slots) {
                return;
            }
            slot->live = false;
            std::erase(*slots, slot);
        });
    }
    // Connects for the event's whole life.
    void Listen(Handler handler) { Connect(std::move(handler)).Release(); }

    void Invoke(Args... args) const {
        const auto snapshot = *slots_;
        for (const auto& slot : snapshot) {
            if (!slot->live) {
                continue;
            }
            try {
                slot->handler(args...);
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
            }
        }
    }

    // Copies of the handlers connected now, in order.
    [[nodiscard]] std::vector<Handler> Handlers() const {
        std::vector<Handler> handlers;
        handlers.reserve(slots_->size());
        for (const auto& slot : *slots_) {
            handlers.push_back(slot->handler);
        }
        return handlers;
    }
    [[nodiscard]] std::size_t HandlerCount() const { return slots_->size(); }

    // Disconnects every handler.
    void Clear() {
        for (auto& slot : *slots_) {
            slot->live = false;
        }
        slots_->clear();
    }

  private:
    struct Slot {
        Handler handler;
        bool live;
    };
    using Slots = std::vector<std::shared_ptr<Slot>>;
    std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
};

}  // namespace Vorlin::Services::ExternalServices::GDPR
