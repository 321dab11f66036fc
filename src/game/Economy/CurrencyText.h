#pragma once
// CurrencyText: the coins label of a map (a scene component on the label). Every third frame it
// writes the short form of the map's coins ("1.23K") into its Text: the one set in _text, else
// the Text on its own object.
#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/Text.h"

namespace Dunmere {

class CurrencyText final : public Engine::Behaviour {
  public:
    int _frameCounter = 0;
    Engine::Ref<Engine::UI::Text> _text;

    void Update() override;

  private:
    bool reportedMissing_ = false;
};

// Registers CurrencyText with the engine (idempotent).
void RegisterCurrencyTextType();

}  // namespace Dunmere
