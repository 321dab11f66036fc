#pragma once
// Puts a copy of a template under its own object when it awakes, so that a scene can hold a
// section made elsewhere:
//   {"name": "Effects", "components": [{"type": "TemplateInstance",
//       "fields": {"templateObject": {"template": "GameToolsCheck/Effects"}}}]}
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Vorlin::DevTools::GameToolsCheck {

class TemplateInstance final : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::GameObject> templateObject;
    // The copy; null before Awake or without a template.
    Engine::Ref<Engine::GameObject> instance;

    void Awake() override;
};

}  // namespace Vorlin::DevTools::GameToolsCheck
