#pragma once
// A button: a tap raises onClick, whose persistent calls come from scene data.
#include "platform/engine/ui/PersistentEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable {
  public:
    PersistentEvent<> onClick;

    // A tap on the button: raises onClick when it can be used (IsInteractable); true when it did.
    bool Click();
};

}  // namespace Engine::UI
