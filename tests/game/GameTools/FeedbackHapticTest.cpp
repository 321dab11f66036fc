// The haptic service: a one-time set-up through the desktop bridge, then requests of any kind
// that return and never fail; the scene component's operations by name.
#include <gtest/gtest.h>

#include "game/GameTools/FeedbackHaptic/FeedbackBehaviour.h"
#include "game/GameTools/FeedbackHaptic/FeedbackHapticHandler.h"
#include "game/GameTypes.h"
#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace {

using Vorlin::Services::GameTools::FeedbackHaptic::FeedbackBehaviour;
using Vorlin::Services::GameTools::FeedbackHaptic::FeedbackHapticHandler;
using Vorlin::Services::GameTools::FeedbackHaptic::FeedbackHapticType;
using Vorlin::Services::GameTools::FeedbackHaptic::HapticStateSlot;

using FeedbackHapticTest = TestHarness::SdkTest;

// Reading the state sets nothing up; the first Trigger does. Nine requests then leave setUpRuns at
// 1, although the platform counts as unsupported and the check for that is settled at compile
// time.
TEST_F(FeedbackHapticTest, TheFirstRequestSetsUpOnceAndEveryKindReturns) {
    static_assert(!FeedbackHapticHandler::IsSupportedForPlateform());
    EXPECT_FALSE(FeedbackHapticHandler::State().setUp);
    for (int kind = 0; kind <= 8; ++kind) {  // 8: a value without a name
        EXPECT_NO_THROW(FeedbackHapticHandler::Trigger(static_cast<FeedbackHapticType>(kind)));
    }
    const auto& state = FeedbackHapticHandler::State();
    EXPECT_EQ(state.setUpRuns, 1);
    EXPECT_TRUE(state._canHaptic);
    EXPECT_TRUE(state.Debug);
    EXPECT_FALSE(state._feedbackGeneratorsSetUp);
    EXPECT_EQ(state.playerClass.className(), Platform::AndroidJavaClass::PlayerClassName);
    EXPECT_TRUE(state.currentActivity.IsNull());
    EXPECT_TRUE(state.vibrator.IsNull()) << "the desktop has no vibration service";

    // A new process sets up again.
    HapticStateSlot::Reset();
    EXPECT_FALSE(FeedbackHapticHandler::State().setUp);
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactLight);
    EXPECT_EQ(FeedbackHapticHandler::State().setUpRuns, 1);
}

TEST_F(FeedbackHapticTest, TheComponentsOperationsAreCalledByNameFromSceneBindings) {
    // The types are registered before the component is added, because InvokeMethod finds an
    // operation by its name at run time.
    RegisterGameTypes();
    auto* feedback = Engine::GameObject::Create("Button")->AddComponent<FeedbackBehaviour>();
    // The names are matched as text, so they must stay spelled exactly as the component registers
    // them, "FeedbackSucess" included; the compiler would not notice a mismatch. All eight calls
    // share one set-up.
    for (const char* operation :
         {"FeedbackLight", "FeedbackMedium", "FeedbackHard", "FeedbackSelectionChange",
          "FeedbackSucess", "FeedbackFailure", "FeedbackWarning", "FeedbackNone"}) {
        SCOPED_TRACE(operation);
        EXPECT_TRUE(Engine::InvokeMethod(*feedback, operation, {}));
    }
    EXPECT_EQ(FeedbackHapticHandler::State().setUpRuns, 1);
}

}  // namespace
