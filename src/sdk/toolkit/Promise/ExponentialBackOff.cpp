/*
 * Drives one retry timer and a few status flags from the outcomes the caller reports. Start clears
 * them and runs attempt 0; after that, Failed either queues the next attempt or gives up, and
 * Succeded ends the pending state. The operation's outcome must be reported, since nothing here
 * detects it.
 */
#include "sdk/toolkit/Promise/ExponentialBackOff.h"

#include <utility>

#include "sdk/toolkit/Runtime/ArgumentNullException.h"
#include "sdk/toolkit/Sequence/Sequence.h"

namespace Vorlin::Tools::Class {

ExponentialBackOff::ExponentialBackOff(std::function<void(int)> actionToRepeat,
                                       float initialTimeToWait, float multiplicator,
                                       int maximumRepetition)
    : _actionToRepeat(std::move(actionToRepeat)),
      _initialTimeToWait(initialTimeToWait),
      _multiplicator(multiplicator),
      _maximumRepetition(maximumRepetition) {
    if (!_actionToRepeat) {
        throw Runtime::ArgumentNullException("actionToRepeat");
    }
    Reset();
}

ExponentialBackOff::~ExponentialBackOff() {
    // The timer's call step points at this object: it must never run.
    StopRetry();
}

void ExponentialBackOff::StopRetry() {
    if (_currentSequence && _currentSequence->IsRunning()) {
        _currentSequence->StopNow();
    }
}

void ExponentialBackOff::Reset() {
    StopRetry();
    _hasFailed = false;
    _hasSucceded = true;
    _nbRepeated = 0;
    _currentDelay = _initialTimeToWait;
}

void ExponentialBackOff::Start() {
    Reset();
    // Cleared before the call because the operation may report success before it returns, and a
    // later write would erase that.
    _hasSucceded = false;
    _actionToRepeat(0);
}

void ExponentialBackOff::Failed() {
    _hasSucceded = false;
    ++_nbRepeated;
    // A retry an earlier failure scheduled gives way to this failure's (or to none at all).
    StopRetry();
    // With a maximum of 5 and an initial delay of 0.5 doubled each time, the retries wait 0.5, 1,
    // 2 and 4 seconds, and the fifth failure gives up.
    if (_maximumRepetition != -1 && _nbRepeated >= _maximumRepetition) {
        _hasFailed = true;
        return;
    }
    _currentSequence = Services::DevTools::Sequence::Create();
    _currentSequence->AddDelay(_currentDelay).AddAction([this] { _actionToRepeat(_nbRepeated); });
    _currentSequence->Run();
    _currentDelay *= _multiplicator;
}

void ExponentialBackOff::Succeded() {
    _hasFailed = false;
    _hasSucceded = true;
    _currentDelay = _initialTimeToWait;
}

}  // namespace Vorlin::Tools::Class
