#pragma once
// Listener references tell the event bus whether a subscriber is still there. A subscription
// whose reference is disposed is dropped at the next trigger of its event, so a subscriber needs
// no explicit unsubscription.
//
// - ListenerRef: a plain reference, shared with the bus (std::make_shared<ListenerRef>()).
// - ComponentListenerRef: a scene component; it is disposed when its object is destroyed.
#include <functional>

#include "platform/engine/Behaviour.h"

namespace Vorlin::Tools {

class IListenerRef {
  public:
    IListenerRef() = default;
    IListenerRef(const IListenerRef&) = delete;
    IListenerRef& operator=(const IListenerRef&) = delete;
    virtual ~IListenerRef() = default;

    [[nodiscard]] virtual bool IsDisposed() const = 0;
    // True disposes; false makes the reference live again.
    virtual void Dispose(bool disposing) = 0;
    // Runs once when the reference gets disposed.
    virtual void OnDispose() = 0;
};

class ListenerRef : public IListenerRef {
  public:
    ListenerRef() = default;
    // A reference released while live disposes itself. This runs ListenerRef's own (empty)
    // OnDispose: a derived type whose hook must run on release calls Dispose() in its destructor.
    ~ListenerRef() override;

    [[nodiscard]] bool IsDisposed() const override { return disposed; }
    void Dispose(bool disposing) override;
    // When not yet disposed: OnDispose(), then disposed.
    void Dispose();
    // The hook for derived references; empty here.
    void OnDispose() override {}

  private:
    bool disposed = false;
};

// A component that is a listener reference; destroying its object disposes it. A derived type
// that overrides OnDestroy calls ComponentListenerRef::OnDestroy() as well.
class ComponentListenerRef : public Engine::Behaviour, public IListenerRef {
  public:
    [[nodiscard]] bool IsDisposed() const override { return _listenerRef.IsDisposed(); }
    void Dispose(bool disposing) override;
    // Invokes OnDisposeMethod when one is set.
    void OnDispose() override;
    // When not yet disposed: OnDispose(), then the inner reference is marked disposed.
    void Dispose();

    void OnDestroy() override { Dispose(); }

    // Called once when the reference gets disposed; none by default.
    std::function<void()> OnDisposeMethod;

  private:
    ListenerRef _listenerRef;
};

// Registers the component with the engine's type registry (idempotent).
void RegisterEventTypes();

}  // namespace Vorlin::Tools
