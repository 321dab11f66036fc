#include "game/GameTools/FeedbackHaptic/FeedbackHapticHandler.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace Vorlin::Services::GameTools::FeedbackHaptic {

void FeedbackHapticHandler::SetUp() {
    HapticState& state = HapticStateSlot::Get();
    state.setUp = true;
    ++state.setUpRuns;
    state._canHaptic = true;
    state.playerClass = Platform::AndroidJavaClass(Platform::AndroidJavaClass::PlayerClassName);
    state.currentActivity = state.playerClass.GetStatic("currentActivity");
    state.vibrator = state.currentActivity.Call("getSystemService", "vibrator");
    state.Debug = true;
    state._feedbackGeneratorsSetUp = false;
}

void FeedbackHapticHandler::Trigger(FeedbackHapticType feedbackHapticType) noexcept {
    (void)feedbackHapticType;
    try {
        if (!HapticStateSlot::Get().setUp) {
            SetUp();
        }
    } catch (const std::exception& error) {
        // A bridge that fails leaves the handler without pulses; the caller never hears of it.
        try {
            Engine::Debug::LogWarning(std::string("Haptic set-up failed: ") + error.what());
        } catch (...) {  // NOLINT(bugprone-empty-catch): a request must never fail
        }
    } catch (...) {  // NOLINT(bugprone-empty-catch): a request must never fail
    }
}

}  // namespace Vorlin::Services::GameTools::FeedbackHaptic
