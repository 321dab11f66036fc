/*
 * Turns changes of the enabled flag and coroutine requests into calls on the runtime, which does
 * the lifecycle and routine work. Neither wakes nor starts anything on an object that is missing,
 * inactive or being destroyed.
 */
#include "platform/engine/Behaviour.h"

#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"

namespace Engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the checks below, so a change made on an inactive object is kept even though
    // no lifecycle call follows now.
    enabled_ = enabled;
    GameObject* object = gameObject();
    if (object == nullptr || !object->activeInHierarchy() || object->destroying_) {
        return;
    }
    if (enabled) {
        object->runtime_.AwakeAndEnable(*this);
    } else {
        object->runtime_.PutToRest(*this);
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    GameObject* object = gameObject();
    if (object == nullptr || !object->activeInHierarchy() || object->destroying_) {
        Debug::LogError("Coroutine couldn't be started because the game object '" + name() +
                        "' is inactive!");
        // The caller gets an empty Coroutine, not an exception.
        return {};
    }
    return object->runtime_.routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) {
    if (auto* runtime = Runtime::Current()) {
        runtime->routines().Stop(coroutine);
    }
}

void Behaviour::StopAllCoroutines() {
    if (auto* runtime = Runtime::Current()) {
        runtime->routines().StopAll(this);
    }
}

}  // namespace Engine
