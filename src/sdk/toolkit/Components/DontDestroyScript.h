#pragma once
// DontDestroyScript: at creation, keeps its object across scene loads.
//   {"type": "DontDestroyScript"}
#include "platform/engine/Behaviour.h"

class DontDestroyScript : public Engine::Behaviour {
  public:
    void Awake() override;
};
