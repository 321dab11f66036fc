#pragma once
// FeedbackBehaviour: one operation per kind of haptic pulse, each asking FeedbackHapticHandler
// for it. The operations are bound to controls in scene data (a button's onClick naming
// "FeedbackLight", say); no code calls them.
#include "platform/engine/Behaviour.h"

namespace Vorlin::Services::GameTools::FeedbackHaptic {

class FeedbackBehaviour final : public Engine::Behaviour {
  public:
    void FeedbackLight();
    void FeedbackMedium();
    void FeedbackHard();
    void FeedbackSelectionChange();
    void FeedbackSucess();
    void FeedbackFailure();
    void FeedbackWarning();
    void FeedbackNone();
};

// Registers FeedbackBehaviour and its operations (idempotent).
void RegisterFeedbackHapticTypes();

}  // namespace Vorlin::Services::GameTools::FeedbackHaptic
