#pragma once
// ExponentialBackOff: retries an operation after growing delays. Start() makes attempt 0 at once;
// after each attempt the caller reports Failed() or Succeded(). A failure schedules the next
// attempt after the current delay (seconds of scaled game time), then multiplies the delay; once
// the attempts allowed (the first included; -1 for no limit) have all failed, HasFailed turns
// true and nothing more is tried.
//
//   ExponentialBackOff reload([this](int attempt) { LoadAd(attempt); }, 0.5f, 2.0f, 5);
//   reload.Start();            // then reload.Failed() / reload.Succeded() from the completion
//
// The retry timer is a sequence on the main-thread executor; destroying the back-off cancels a
// pending retry. Main thread only.
#include <functional>
#include <memory>

namespace Vorlin::Services::DevTools {
class Sequence;
}

namespace Vorlin::Tools::Class {

class ExponentialBackOff {
  public:
    // Throws ArgumentNullException("actionToRepeat") for an empty operation.
    ExponentialBackOff(std::function<void(int)> actionToRepeat, float initialTimeToWait,
                       float multiplicator, int maximumRepetition);
    ExponentialBackOff(const ExponentialBackOff&) = delete;
    ExponentialBackOff& operator=(const ExponentialBackOff&) = delete;
    ~ExponentialBackOff();

    // Resets, then calls the operation with index 0 at once.
    void Start();
    void Failed();
    // Restores the initial delay; the failure count and a retry already scheduled stay.
    void Succeded();
    // Cancels a pending retry and returns to the initial state.
    void Reset();

    [[nodiscard]] int RepetitionIndex() const { return _nbRepeated; }
    [[nodiscard]] bool HasFailed() const { return _hasFailed; }
    [[nodiscard]] bool HasSucceded() const { return _hasSucceded; }
    [[nodiscard]] bool IsPending() const { return !_hasSucceded && !_hasFailed; }
    [[nodiscard]] float CurrentDelay() const { return _currentDelay; }

  private:
    void StopRetry();

    std::function<void(int)> _actionToRepeat;
    float _initialTimeToWait;
    float _multiplicator;
    float _currentDelay = 0.0f;
    bool _hasSucceded = true;
    int _nbRepeated = 0;
    int _maximumRepetition;
    bool _hasFailed = false;
    std::shared_ptr<Services::DevTools::Sequence> _currentSequence;
};

}  // namespace Vorlin::Tools::Class
