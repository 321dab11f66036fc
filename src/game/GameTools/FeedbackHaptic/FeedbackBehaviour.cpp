/*
 * Lets scene data ask for haptic pulses by method name. Each method passes one fixed kind to
 * FeedbackHapticHandler::Trigger, and the registration ties each method to its text name. The
 * component has no state of its own, and as Trigger is noexcept, a control bound here gets no
 * exception from it.
 */
#include "game/GameTools/FeedbackHaptic/FeedbackBehaviour.h"

#include "game/GameTools/FeedbackHaptic/FeedbackHapticHandler.h"
#include "platform/engine/TypeRegistry.h"

namespace Vorlin::Services::GameTools::FeedbackHaptic {

void FeedbackBehaviour::FeedbackLight() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactLight);
}
void FeedbackBehaviour::FeedbackMedium() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactMedium);
}
// "Hard" in the method's name stands for the ImpactHeavy kind.
void FeedbackBehaviour::FeedbackHard() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactHeavy);
}
void FeedbackBehaviour::FeedbackSelectionChange() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::SelectionChange);
}
// Scene data binds to the registered text, so keep this spelling and the registered one in step.
void FeedbackBehaviour::FeedbackSucess() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::Success);
}
void FeedbackBehaviour::FeedbackFailure() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::Failure);
}
void FeedbackBehaviour::FeedbackWarning() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::Warning);
}
// Still a request like the others: if it comes first, it runs the handler's one-time set-up.
void FeedbackBehaviour::FeedbackNone() {
    FeedbackHapticHandler::Trigger(FeedbackHapticType::None);
}

// The strings are what a control's binding names. Changing one means changing the scene data that
// uses it, while a C++ method can be renamed freely if its string stays.
void RegisterFeedbackHapticTypes() {
    Engine::TypeRegistry::Global()
        .Add<FeedbackBehaviour, Engine::Behaviour>("FeedbackBehaviour")
        .Method("FeedbackLight", &FeedbackBehaviour::FeedbackLight)
        .Method("FeedbackMedium", &FeedbackBehaviour::FeedbackMedium)
        .Method("FeedbackHard", &FeedbackBehaviour::FeedbackHard)
        .Method("FeedbackSelectionChange", &FeedbackBehaviour::FeedbackSelectionChange)
        .Method("FeedbackSucess", &FeedbackBehaviour::FeedbackSucess)
        .Method("FeedbackFailure", &FeedbackBehaviour::FeedbackFailure)
        .Method("FeedbackWarning", &FeedbackBehaviour::FeedbackWarning)
        .Method("FeedbackNone", &FeedbackBehaviour::FeedbackNone);
}

}  // namespace Vorlin::Services::GameTools::FeedbackHaptic
