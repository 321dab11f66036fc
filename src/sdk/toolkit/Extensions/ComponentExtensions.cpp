/*
 * Runs actions after a delay or once a condition holds, as routines started on a behaviour, and
 * offers small component helpers. The public calls check the behaviour and hand their callables to
 * a private routine, which owns them while it is suspended. A null behaviour yields an empty
 * coroutine handle, and the action is never called.
 */
#include "sdk/toolkit/Extensions/ComponentExtensions.h"

#include "platform/engine/Runtime.h"

namespace Shell::Tools::Extensions::ComponentExtensions {
namespace {

Engine::Routine Delayed(float delay, bool usesRealTime, std::function<void()> action) {
    if (delay > 0.0f) {
        if (usesRealTime) {
            co_await Engine::WaitForSecondsRealtime{delay};
        } else {
            co_await Engine::WaitForSeconds{delay};
        }
    }
    // Calling an empty std::function would throw, so a missing action just ends the routine.
    if (action) {
        action();
    }
}

Engine::Routine WaitFor(Engine::Ref<Engine::GameObject> sceneObject,
                        std::function<bool()> condition, std::function<void()> action) {
    if (!condition) {
        co_return;
    }
    while (sceneObject) {
        if (condition()) {
            // The condition is outside code and may itself have destroyed the object, so the
            // reference is tested again before the action runs.
            if (sceneObject && action) {
                action();
            }
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}

}  // namespace

Engine::Coroutine ExecuteWithDelay(Engine::Behaviour* component, float delay,
                                   std::function<void()> action, bool usesRealTime) {
    if (component == nullptr) {
        return {};
    }
    return component->StartCoroutine(Delayed(delay, usesRealTime, std::move(action)));
}

Engine::Coroutine Wait(Engine::Behaviour* component, std::function<bool()> condition,
                       std::function<void()> action) {
    if (component == nullptr) {
        return {};
    }
    return component->StartCoroutine(
        WaitFor(Engine::Ref<Engine::GameObject>(component->gameObject()), std::move(condition),
                std::move(action)));
}

void ForceDestroy(Engine::Component* /*component*/, Engine::GameObject* sceneObject) {
    Engine::Destroy(sceneObject);
}

Engine::RectTransform* GetRectTransform(const Engine::Component* component) {
    return component != nullptr ? component->GetComponent<Engine::RectTransform>() : nullptr;
}

}  // namespace Shell::Tools::Extensions::ComponentExtensions
