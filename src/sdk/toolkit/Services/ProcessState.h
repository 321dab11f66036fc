#pragma once
// ProcessState<T>: one piece of process-wide SDK state. Get() returns the one T, made on first
// use (thread-safe, with the semantics of a function-local static: it goes at exit in the reverse
// order of its making), and registers its reset with ResetServiceState() at that moment.
//
//   struct CounterState { int sessions = 0; };              // a type of the module's own
//   using Counters = Tools::ProcessState<CounterState>;
//   ++Counters::Get().sessions;
//   Counters::Reset();                                      // a fresh CounterState
//
// Where the module's reset does more than put a fresh T in place (keeps a lock, bumps a
// generation, destroys in a given order), or T is a type others may use too (a map, a pointer),
// name the module's reset: it is then what Reset() and ResetServiceState() call, and it tells
// two uses of one T apart.
//
//   using Tables = Tools::ProcessState<LanguageTables, &LanguageConverter::Reset>;
//
// Stage says when ResetServiceState() runs the reset (see ResetStage): objects made on demand go
// before the tables they may still write to as they go.
#include "sdk/toolkit/Services/ServiceState.h"

namespace Vorlin::Tools {

namespace Detail {

// The one T of a ProcessState, made with the first Get(), which registers Self's reset.
template <class Self, class T, ResetStage Stage>
class ProcessStateStorage {
  public:
    ProcessStateStorage() = delete;

    // The one T, made (and its reset registered) on first use.
    [[nodiscard]] static T& Get() {
        static Holder holder;
        return holder.value;
    }

  private:
    struct Holder {
        T value{};
        Holder() { RegisterServiceReset(Self::RegisteredReset(), Stage); }
    };
};

}  // namespace Detail

// With the module's reset: Reset() and ResetServiceState() call it.
template <class T, ServiceReset ResetFunction = nullptr, ResetStage Stage = ResetStage::State>
class ProcessState
    : public Detail::ProcessStateStorage<ProcessState<T, ResetFunction, Stage>, T, Stage> {
  public:
    static void Reset() { ResetFunction(); }
    // The module's own function, so that registering it elsewhere too adds nothing.
    [[nodiscard]] static ServiceReset RegisteredReset() { return ResetFunction; }
};

// Without one: Reset() puts a fresh T in place.
template <class T, ResetStage Stage>
class ProcessState<T, nullptr, Stage>
    : public Detail::ProcessStateStorage<ProcessState<T, nullptr, Stage>, T, Stage> {
  public:
    static void Reset() { ProcessState::Get() = T{}; }
    [[nodiscard]] static ServiceReset RegisteredReset() { return &ProcessState::Reset; }
};

}  // namespace Vorlin::Tools
