#include "sdk/toolkit/Components/DontDestroyScript.h"

#include "platform/engine/Runtime.h"

// Hands its own object to the engine's DontDestroyOnLoad on waking.
void DontDestroyScript::Awake() {
    Engine::DontDestroyOnLoad(gameObject());
}
