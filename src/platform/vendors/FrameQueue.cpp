#include "platform/vendors/FrameQueue.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"

namespace Platform {
namespace {

// Frame times are sums of steps; a delay met to within this counts as met.
constexpr double kTolerance = 1e-9;

}  // namespace

struct FrameQueue::State {
    struct Item {
        double due;
        Ticket ticket;
        std::function<void()> action;
    };

    mutable std::mutex mutex;
    std::vector<Item> items;  // kept in (due, ticket) order
    Ticket nextTicket = 1;
    bool alive = true;
    Engine::Connection hook;
    // Lives as long as the hook does, that is as long as the runtime that holds it.
    std::weak_ptr<void> hookAlive;
    bool everAttached = false;

    // Runs what is due and was queued before this pass began.
    static void Drain(const std::shared_ptr<State>& state) {
        const double now = Now();
        Ticket limit = 0;
        {
            std::lock_guard lock(state->mutex);
            limit = state->nextTicket;
        }
        for (;;) {
            std::function<void()> action;
            {
                std::lock_guard lock(state->mutex);
                if (!state->alive) {
                    return;
                }
                auto next = std::find_if(state->items.begin(), state->items.end(),
                                         [limit](const Item& item) { return item.ticket < limit; });
                if (next == state->items.end() || next->due > now + kTolerance) {
                    return;
                }
                action = std::move(next->action);
                state->items.erase(next);
            }
            try {
                action();
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
            }
        }
    }
};

FrameQueue::FrameQueue() : state_(std::make_shared<State>()) {}

FrameQueue::~FrameQueue() {
    std::lock_guard lock(state_->mutex);
    state_->alive = false;
    state_->items.clear();
    // Once the runtime is gone its hook is gone too, and there is nothing to disconnect.
    if (!state_->hookAlive.expired()) {
        state_->hook.Disconnect();
    } else {
        state_->hook.Release();
    }
}

double FrameQueue::Now() {
    return Engine::Time::realtimeSinceStartupAsDouble();
}

void FrameQueue::EnsureAttached() {
    std::lock_guard lock(state_->mutex);
    if (!state_->hookAlive.expired()) {
        return;
    }
    state_->hook.Release();
    Engine::Runtime* current = Engine::Runtime::Current();
    if (current == nullptr) {
        return;
    }
    if (state_->everAttached && !state_->items.empty()) {
        // Their times were on the clock of a runtime that has ended.
        Engine::Debug::LogWarning("Answers queued for a runtime that has ended are dropped: " +
                                  std::to_string(state_->items.size()));
        state_->items.clear();
    }
    state_->everAttached = true;
    auto alive = std::make_shared<int>(0);
    state_->hookAlive = alive;
    std::weak_ptr<State> weak = state_;
    state_->hook = current->AddPhaseHook(Engine::FramePhase::Input, [weak, alive] {
        if (auto state = weak.lock()) {
            State::Drain(state);
        }
    });
}

FrameQueue::Ticket FrameQueue::Post(std::function<void()> action, double delaySeconds) {
    EnsureAttached();
    const double due = Now() + std::max(0.0, delaySeconds);
    std::lock_guard lock(state_->mutex);
    const Ticket ticket = state_->nextTicket++;
    auto position =
        std::upper_bound(state_->items.begin(), state_->items.end(), due,
                         [](double value, const State::Item& item) { return value < item.due; });
    state_->items.insert(position, State::Item{due, ticket, std::move(action)});
    return ticket;
}

bool FrameQueue::Cancel(Ticket ticket) {
    std::lock_guard lock(state_->mutex);
    return std::erase_if(state_->items,
                         [ticket](const State::Item& item) { return item.ticket == ticket; }) > 0;
}

void FrameQueue::CancelAll() {
    std::lock_guard lock(state_->mutex);
    state_->items.clear();
}

std::size_t FrameQueue::PendingCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->items.size();
}

double FrameQueue::DueTime(Ticket ticket) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& item : state_->items) {
        if (item.ticket == ticket) {
            return item.due;
        }
    }
    return -1.0;
}

}  // namespace Platform
