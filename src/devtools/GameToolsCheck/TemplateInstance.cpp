/*
 * On waking, copies the template under this object's transform and keeps a reference to the copy.
 * Without a template it logs a warning and instance stays null.
 */
#include "devtools/GameToolsCheck/TemplateInstance.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace Vorlin::DevTools::GameToolsCheck {

void TemplateInstance::Awake() {
    const Engine::GameObject* original = templateObject.get();
    if (original == nullptr) {
        Engine::Debug::LogWarning("TemplateInstance on '" + gameObject()->name() +
                                  "' has no template");
        return;
    }
    instance = Engine::Instantiate(*original, transform());
}

}  // namespace Vorlin::DevTools::GameToolsCheck
