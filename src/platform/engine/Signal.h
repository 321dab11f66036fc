#pragma once
// A signal is the engine's form of an event: listeners connect, the owner emits.
// Emitting is safe while listeners connect or disconnect (changes take effect for the next emit,
// except that a disconnected listener is never called again).
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace Engine {

// Disconnects its listener when destroyed (unless released).
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (disconnect_) {
            std::exchange(disconnect_, {})();
        }
    }
    // Keeps the listener connected for the signal's whole life.
    void Release() { disconnect_ = {}; }
    [[nodiscard]] bool Connected() const { return static_cast<bool>(disconnect_); }

  private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // The returned connection removes the listener when it goes out of scope; an empty listener
    // is ignored.
    [[nodiscard]] Connection Connect(Listener listener) {
        if (!listener) {
            return {};
        }
        auto slot = std::make_shared<Slot>(Slot{std::move(listener), true});
        slots_->push_back(slot);
        std::weak_ptr<std::vector<std::shared_ptr<Slot>>> weakSlots = slots_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Connection([weakSlots, weakSlot] {
            auto slot = weakSlot.lock();
            auto slots = weakSlots.lock();
            if (!slot || !slots) {
                return;
            }
            slot->live = false;
            std::erase(*slots, slot);
        });
    }

    // Connects for the signal's whole life.
    void Listen(Listener listener) { Connect(std::move(listener)).Release(); }

    void Emit(Args... args) const {
        const auto snapshot = *slots_;
        for (const auto& slot : snapshot) {
            if (slot->live) {
                slot->listener(args...);
            }
        }
    }

    // Like Emit, but a listener that throws is logged and the others still run.
    void EmitGuarded(Args... args) const {
        const auto snapshot = *slots_;
        for (const auto& slot : snapshot) {
            if (!slot->live) {
                continue;
            }
            try {
                slot->listener(args...);
            } catch (...) {
                Debug::LogException(std::current_exception());
            }
        }
    }

    // Copies of the listeners connected now, in order (as a delegate value is copied).
    [[nodiscard]] std::vector<Listener> Listeners() const {
        std::vector<Listener> listeners;
        listeners.reserve(slots_->size());
        for (const auto& slot : *slots_) {
            listeners.push_back(slot->listener);
        }
        return listeners;
    }

    void Clear() {
        for (auto& slot : *slots_) {
            slot->live = false;
        }
        slots_->clear();
    }

    [[nodiscard]] std::size_t ListenerCount() const { return slots_->size(); }

  private:
    struct Slot {
        Listener listener;
        bool live;
    };
    std::shared_ptr<std::vector<std::shared_ptr<Slot>>> slots_ =
        std::make_shared<std::vector<std::shared_ptr<Slot>>>();
};

}  // namespace Engine
