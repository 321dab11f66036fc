#pragma once
// ComponentExtensions: delayed and conditional calls run as routines on a behaviour, and small
// queries on components. The routines end when the engine stops the behaviour's routines (its
// object disabled or destroyed).
//
//   ComponentExtensions::ExecuteWithDelay(this, 2.0f, [this] { Close(); });
//   ComponentExtensions::Wait(this, [&] { return loaded; }, [this] { Show(); });
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/graphics/RectTransform.h"

namespace Shell::Tools::Extensions::ComponentExtensions {

// True when the component, or its scene object, is null or destroyed.
template <class T>
[[nodiscard]] bool IsDestroyed(const Engine::Ref<T>& component) {
    return !component || component->gameObject() == nullptr;
}

// Waits delay seconds of game time (real time when usesRealTime), then calls the action; with a
// delay of 0 or less the action is called at once, before this returns. Nothing for a null
// behaviour.
Engine::Coroutine ExecuteWithDelay(Engine::Behaviour* component, float delay,
                                   std::function<void()> action, bool usesRealTime = false);
// Tests the condition at once and then once per frame; when it holds, calls the action unless
// the behaviour's object has been destroyed meanwhile. Nothing for a null behaviour.
Engine::Coroutine Wait(Engine::Behaviour* component, std::function<bool()> condition,
                       std::function<void()> action);
// Destroys the given scene object (at the end of the frame).
void ForceDestroy(Engine::Component* component, Engine::GameObject* sceneObject);
// The component's rectangle transform, or null.
[[nodiscard]] Engine::RectTransform* GetRectTransform(const Engine::Component* component);

}  // namespace Shell::Tools::Extensions::ComponentExtensions
