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
    // The queue list of the runtime's driver: it expires with that runtime.
    std::weak_ptr<void> attachedTo;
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

namespace {

// Drains the queues attached to one runtime in its input phase, in the order they attached.
// One per runtime, in its context; the queues hold on to it weakly and stay where they are.
class FrameQueueDriver {
  public:
    using Queues = std::vector<std::weak_ptr<FrameQueue::State>>;

    explicit FrameQueueDriver(Engine::Runtime& runtime)
        : hook_(runtime.AddPhaseHook(Engine::FramePhase::Input, [this] { Drain(); })) {}

    // The token the queue keeps to know it is still attached to this runtime.
    std::weak_ptr<void> Attach(const std::shared_ptr<FrameQueue::State>& state) {
        queues_->push_back(state);
        return queues_;
    }

  private:
    void Drain() {
        // Queues attached meanwhile wait for the next frame.
        const std::size_t count = queues_->size();
        for (std::size_t i = 0; i < count; ++i) {
            if (auto state = (*queues_)[i].lock()) {
                FrameQueue::State::Drain(state);
            }
        }
        std::erase_if(*queues_, [](const auto& queue) { return queue.expired(); });
    }

    std::shared_ptr<Queues> queues_ = std::make_shared<Queues>();
    Engine::Connection hook_;
};

}  // namespace

FrameQueue::FrameQueue() : state_(std::make_shared<State>()) {}

FrameQueue::~FrameQueue() {
    std::lock_guard lock(state_->mutex);
    state_->alive = false;
    state_->items.clear();
}

double FrameQueue::Now() {
    return Engine::Time::realtimeSinceStartupAsDouble();
}

void FrameQueue::EnsureAttached() {
    std::lock_guard lock(state_->mutex);
    if (!state_->attachedTo.expired()) {
        return;
    }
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
    state_->attachedTo = current->Context<FrameQueueDriver>().Attach(state_);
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
