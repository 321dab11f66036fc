#pragma once
// Singleton<T>: one lazily made instance of a plain class for the whole process.
//
//   class MonetizationManager : public Singleton<MonetizationManager> { ... };
//   MonetizationManager::Instance().Init();
//
// T needs a parameterless constructor (it may be private with Singleton<T> as a friend).
// Main thread only; the instance is never released except by Reset(), which tests use. The slot
// is process state: T's own Reset (Singleton's, unless T hides it with one that does more) is
// what ResetServiceState() runs, among the instances.
#include <memory>

#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Tools {

template <class T>
class Singleton {
  public:
    // The instance, made with T's parameterless constructor on first access.
    [[nodiscard]] static T& Instance() {
        auto& instance = Slot();
        if (!instance) {
            instance.reset(new T());
        }
        return *instance;
    }

    // Releases the instance; the next access makes a new one. For tests: references taken
    // before must not be used afterwards.
    static void Reset() { Slot().reset(); }

  protected:
    Singleton() = default;

  private:
    static std::unique_ptr<T>& Slot() {
        return ProcessState<std::unique_ptr<T>, &T::Reset, ResetStage::Instances>::Get();
    }
};

}  // namespace Vorlin::Tools
