#pragma once
// GDPREvent: an event of the consent service and its pop-up, a list of handlers raised in the
// order they were connected.
//
//   Engine::Connection connection = GDPRManager::OnPopUpClosed.Connect([] { ... });
//   GDPRManager::OnPopUpClosed.Listen([] { ... });   // for the event's whole life
//
// Besides what an engine signal does, it hands out copies of its current handlers (Handlers()),
// so that another event can be given the same handlers as they are at that moment, as a delegate
// value is copied. Raising is safe while handlers connect or disconnect: a handler connected
// meanwhile waits for the next raise, one disconnected is not called again. A handler that
// throws is logged and the others still run. Main thread only.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Signal.h"

namespace Vorlin::Services::ExternalServices::GDPR {

template <class... Args>
class GDPREvent : public Engine::Signal<Args...> {
  public:
    using Handler = typename Engine::Signal<Args...>::Listener;

    void Invoke(Args... args) const { this->EmitGuarded(args...); }
    // Copies of the handlers connected now, in order.
    [[nodiscard]] std::vector<Handler> Handlers() const { return this->Listeners(); }
    [[nodiscard]] std::size_t HandlerCount() const { return this->ListenerCount(); }
};

}  // namespace Vorlin::Services::ExternalServices::GDPR
