#pragma once
// The restore button in the settings drawer: asks the store to restore earlier purchases behind
// the purchase wait screen, logs what it found ("Restore found " + the product's name) and grants
// nothing. The drawer closes as the request starts.
#include "platform/engine/Behaviour.h"

namespace Dunmere {

class RestorePurchaseButtonUI final : public Engine::Behaviour {
  public:
    void RestorePurchase();
};

}  // namespace Dunmere
