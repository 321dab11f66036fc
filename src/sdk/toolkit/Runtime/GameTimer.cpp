#include "sdk/toolkit/Runtime/GameTimer.h"

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Tools::Runtime {
namespace {

// Seconds on the engine's real-time clock since start-up.
struct TimerState {
    bool isInit = false;
    double focusOutTime = 0.0;
    double focusInTime = 0.0;
    double baseTime = 0.0;
    // A loss of focus is on record and its gain has not come yet. Only such a gain moves the
    // base; a gain with no loss before it (focus lost before tracking began, or delivered twice)
    // would otherwise set the clock back.
    bool focusLost = false;
};

using TimerStatic = ProcessState<TimerState>;

TimerState& State() {
    return TimerStatic::Get();
}

}  // namespace

float GameTimer::GetTime() {
    if (!State().isInit) {
        Init();
    }
    return static_cast<float>(Engine::Time::realtimeSinceStartupAsDouble() - State().baseTime);
}

void GameTimer::Reset() {
    TimerStatic::Reset();
}

void GameTimer::Init() {
    auto& state = State();
    state.isInit = true;
    if (!Engine::Application::isFocused()) {
        state.focusOutTime = Engine::Time::realtimeSinceStartupAsDouble();
        state.focusLost = true;
    }
    MainThreadExecutor::ExecuteOnApplicationFocus(&GameTimer::OnAppFocus);
}

void GameTimer::OnAppFocus(bool focus) {
    auto& state = State();
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    if (focus) {
        state.focusInTime = now;
        if (state.focusLost) {
            state.baseTime += state.focusInTime - state.focusOutTime;
            state.focusLost = false;
        }
    } else if (!state.focusLost) {
        state.focusOutTime = now;
        state.focusLost = true;
    }
    MainThreadExecutor::ExecuteOnApplicationFocus(&GameTimer::OnAppFocus);
}

}  // namespace Vorlin::Tools::Runtime
