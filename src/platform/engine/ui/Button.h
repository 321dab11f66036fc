#pragma once
// A button: a tap raises onClick, whose persistent calls come from scene data.
#include "platform/engine/ui/PersistentEvent.h"
#include "platform/engine/ui/Selectable.h"

namespace Engine::UI {

class Button : public Selectable {
  public:
    PersistentEvent<> onClick;

  protected:
    void OnClick() override { onClick.Invoke(); }
};

}  // namespace Engine::UI
