#pragma once
// FeedbackHapticHandler: the one service for haptic pulses. The first request runs a one-time
// set-up through the engine's bridge to Android objects (the player class, its running activity
// and the activity's vibration service); every request then returns at once. No pulse is made on
// this platform, and a request never fails, whatever the kind.
//
//   FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactLight);
//
// Its state is process state (HapticState), reset with the other services. Main thread only.
#include "game/GameTools/FeedbackHaptic/FeedbackHapticType.h"
#include "platform/vendors/AndroidBridge.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::GameTools::FeedbackHaptic {

// The handler's fields, as the set-up leaves them.
struct HapticState {
    bool _canHaptic = false;
    Platform::AndroidJavaClass playerClass;
    Platform::AndroidJavaObject currentActivity;
    Platform::AndroidJavaObject vibrator;
    bool Debug = false;
    bool _feedbackGeneratorsSetUp = false;
    // Whether the one-time set-up has run, and how often (once per process).
    bool setUp = false;
    int setUpRuns = 0;
};

using HapticStateSlot = Tools::ProcessState<HapticState>;

class FeedbackHapticHandler {
  public:
    FeedbackHapticHandler() = delete;

    // Whether this platform makes pulses: it does not.
    [[nodiscard]] static constexpr bool IsSupportedForPlateform() { return false; }

    // Runs the one-time set-up on first use, then returns. Never throws.
    static void Trigger(FeedbackHapticType feedbackHapticType) noexcept;

    // The handler's state, for tools and tests.
    [[nodiscard]] static const HapticState& State() { return HapticStateSlot::Get(); }

  private:
    static void SetUp();
};

}  // namespace Vorlin::Services::GameTools::FeedbackHaptic
