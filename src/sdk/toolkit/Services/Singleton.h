#pragma once
// Singleton<T>: one lazily made instance of a plain class for the whole process.
//
//   class MonetizationManager : public Singleton<MonetizationManager> { ... };
//   MonetizationManager::Instance().Init();
//
// T needs a parameterless constructor (it may be private with Singleton<T> as a friend).
// Main thread only; the instance is never released except by Reset(), which tests use.
#include <memory>

#include "sdk/toolkit/Services/ServiceState.h"

namespace Vorlin::Tools {

template <class T>
class Singleton {
  public:
    // The instance, made with T's parameterless constructor on first access.
    [[nodiscard]] static T& Instance() {
        static const bool registered = (RegisterServiceReset(&Singleton::Reset), true);
        (void)registered;
        if (!_instance) {
            _instance.reset(new T());
        }
        return *_instance;
    }

    // Releases the instance; the next access makes a new one. For tests: references taken
    // before must not be used afterwards.
    static void Reset() { _instance.reset(); }

  protected:
    Singleton() = default;

  private:
    inline static std::unique_ptr<T> _instance;
};

}  // namespace Vorlin::Tools
