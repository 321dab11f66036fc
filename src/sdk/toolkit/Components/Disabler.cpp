#include "sdk/toolkit/Components/Disabler.h"

#include "platform/engine/Application.h"
#include "platform/engine/Runtime.h"

namespace Vorlin::Tools::Runtime {

// Awake picks the flag of the running platform and hands it to perform, which destroys the object
// on false.
void Disabler::perform(bool b) {
    if (!b) {
        Engine::Destroy(gameObject());
    }
}

void Disabler::Awake() {
    // The flags start as false, so a component with no fields set removes its object on all three
    // platforms.
    switch (Engine::Application::platform()) {
        case Engine::RuntimePlatform::IPhonePlayer:
            perform(showOnIOS);
            break;
        case Engine::RuntimePlatform::Android:
            perform(showOnAndroid);
            break;
        case Engine::RuntimePlatform::WebGLPlayer:
            perform(showOnWebGL);
            break;
        default:
            break;
    }
}

}  // namespace Vorlin::Tools::Runtime
