#pragma once
// Clocks the runtime reads: a monotonic frame clock (manual in tests, real in the game)
// and wall clocks for UTC and local dates.
#include <chrono>

namespace Engine {

// Monotonic seconds since an arbitrary origin.
class Clock {
  public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual double Now() const = 0;
    // Called by the runtime at the start of every frame.
    virtual void BeginFrame() {}
    [[nodiscard]] virtual bool IsManual() const { return false; }
};

class RealClock final : public Clock {
  public:
    RealClock();
    [[nodiscard]] double Now() const override;

  private:
    std::chrono::steady_clock::time_point origin_;
};

// Advances by a fixed step at each frame, plus whatever a test adds with Advance.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(double frameStep = 1.0 / 60.0) : step_(frameStep) {}
    [[nodiscard]] double Now() const override { return now_; }
    void BeginFrame() override { now_ += step_; }
    [[nodiscard]] bool IsManual() const override { return true; }

    void Advance(double seconds) { now_ += seconds; }
    void SetFrameStep(double seconds) { step_ = seconds; }
    [[nodiscard]] double FrameStep() const { return step_; }

  private:
    double now_ = 0.0;
    double step_;
};

using WallTime = std::chrono::system_clock::time_point;

// The date and time of day, UTC and local.
class WallClock {
  public:
    virtual ~WallClock() = default;
    [[nodiscard]] virtual WallTime UtcNow() const = 0;
    // Offset of local time from UTC at the current instant.
    [[nodiscard]] virtual std::chrono::seconds UtcOffset() const = 0;
    // Local time expressed on the same clock (UTC plus the offset).
    [[nodiscard]] WallTime LocalNow() const { return UtcNow() + UtcOffset(); }
};

class SystemWallClock final : public WallClock {
  public:
    [[nodiscard]] WallTime UtcNow() const override;
    [[nodiscard]] std::chrono::seconds UtcOffset() const override;
};

// A wall clock that only moves when told to.
class ManualWallClock final : public WallClock {
  public:
    explicit ManualWallClock(WallTime start = WallTime{std::chrono::hours(24 * 20454)},
                             std::chrono::seconds offset = std::chrono::seconds(0))
        : now_(start), offset_(offset) {}
    [[nodiscard]] WallTime UtcNow() const override { return now_; }
    [[nodiscard]] std::chrono::seconds UtcOffset() const override { return offset_; }

    void Set(WallTime now) { now_ = now; }
    template <class Rep, class Period>
    void Advance(std::chrono::duration<Rep, Period> by) {
        now_ += std::chrono::duration_cast<WallTime::duration>(by);
    }
    void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

  private:
    WallTime now_;
    std::chrono::seconds offset_;
};

}  // namespace Engine
