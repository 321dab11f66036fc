#pragma once
// The way outside services answer on the main thread: an answer is queued, with an optional
// delay in seconds of real time, and runs in the input phase of the first frame whose real time
// has reached it. Answers due in the same frame run in the order of their due time, then in the
// order they were queued; an answer queued while the queue runs waits for the next frame, so no
// answer ever runs inside the call that asked for it.
//
// The queue attaches itself to the running runtime when something is queued: the runtime's
// queue driver (one per runtime, in its context) runs the attached queues. When that runtime
// has ended, the next action queued attaches it to the new one, and what was still queued for the
// old one is dropped (with a warning): its times were on the old clock. An answer that throws is
// logged and the others still run. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

namespace Platform {

class FrameQueue {
  public:
    using Ticket = std::uint64_t;

    FrameQueue();
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;
    // Drops what is still queued.
    ~FrameQueue();

    // Queues an action; the ticket can cancel it before it runs.
    Ticket Post(std::function<void()> action, double delaySeconds = 0.0);
    // False when the action already ran, was cancelled or never existed.
    bool Cancel(Ticket ticket);
    void CancelAll();
    [[nodiscard]] std::size_t PendingCount() const;
    // When the action of the ticket is due, in real seconds since start-up; negative when none.
    [[nodiscard]] double DueTime(Ticket ticket) const;

    // Real seconds since the start of the running runtime (0 without one).
    [[nodiscard]] static double Now();

    // The queue's contents, shared with the runtime's driver.
    struct State;

  private:
    void EnsureAttached();
    std::shared_ptr<State> state_;
};

}  // namespace Platform
