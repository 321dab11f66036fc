#pragma once
// Disabler: at creation, removes its object on the platforms it is not shown on (iOS, Android,
// WebGL); on any other platform it stays.
//   {"type": "Disabler", "fields": {"showOnIOS": false, "showOnAndroid": true}}
#include "platform/engine/Behaviour.h"

namespace Vorlin::Tools::Runtime {

class Disabler : public Engine::Behaviour {
  public:
    bool showOnIOS = false;
    bool showOnAndroid = false;
    bool showOnWebGL = false;

    // false destroys the object; true does nothing.
    void perform(bool b);
    void Awake() override;
};

}  // namespace Vorlin::Tools::Runtime
