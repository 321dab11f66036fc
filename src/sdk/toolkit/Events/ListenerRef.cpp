/*
 * Implements the live-to-disposed switch that the event bus polls. Both kinds run their hook
 * before the flag changes, so a hook still sees IsDisposed() as false.
 */
#include "sdk/toolkit/Events/ListenerRef.h"

#include "platform/engine/TypeRegistry.h"

namespace Vorlin::Tools {

ListenerRef::~ListenerRef() {
    Dispose();
}

void ListenerRef::Dispose(bool disposing) {
    if (disposing) {
        Dispose();
    } else {
        // After this revival a later Dispose() runs the hook again.
        disposed = false;
    }
}

void ListenerRef::Dispose() {
    if (!disposed) {
        OnDispose();
        disposed = true;
    }
}

void ComponentListenerRef::Dispose(bool disposing) {
    if (disposing) {
        Dispose();
    } else {
        _listenerRef.Dispose(false);
    }
}

void ComponentListenerRef::OnDispose() {
    if (OnDisposeMethod) {
        OnDisposeMethod();
    }
}

void ComponentListenerRef::Dispose() {
    if (!_listenerRef.IsDisposed()) {
        OnDispose();
        // The inner reference only holds the flag; its own OnDispose is empty.
        _listenerRef.Dispose();
    }
}

void RegisterEventTypes() {
    Engine::TypeRegistry::Global().Add<ComponentListenerRef, Engine::Behaviour>(
        "ComponentListenerRef");
}

}  // namespace Vorlin::Tools
