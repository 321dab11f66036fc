#pragma once
// ServiceLocator: finds the one scene component of a type and keeps it by type. The game reaches
// its managers through it:
//
//   auto* currency = ServiceLocator::GetService<CurrencyManager>(false);
//
// A kept component that has been destroyed (with its scene, say) is dropped and looked up again.
// Main thread only: finding and creating components are main-thread engine operations.
#include <stdexcept>
#include <type_traits>
#include <typeindex>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Runtime.h"
#include "sdk/toolkit/Services/TypeName.h"

namespace Vorlin::Tools {

// The lookup found no component and was not allowed to make one (a not-implemented error).
class ServiceNotFoundError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class ServiceLocator {
  public:
    // The kept live component of type T; else the first active one in the loaded scenes (then
    // kept); else, when createObjectIfNotFound holds, a new T on a new object named after T's
    // short type name (then kept). Never null: throws ServiceNotFoundError when there is none,
    // and reports any error on the way as that same error.
    template <class T>
    [[nodiscard]] static T* GetService(bool createObjectIfNotFound = false);

    // Forgets every kept component (also part of ResetServiceState()).
    static void Reset();

  private:
    // The kept component for a type, or null; a destroyed one is removed first.
    [[nodiscard]] static Engine::Component* Kept(std::type_index type);
    static void Keep(std::type_index type, Engine::Component* component);
    [[nodiscard]] static ServiceNotFoundError NotFound(bool createObjectIfNotFound);
};

template <class T>
T* ServiceLocator::GetService(bool createObjectIfNotFound) {
    static_assert(std::is_base_of_v<Engine::Component, T>, "services are scene components");
    const std::type_index type(typeid(T));
    try {
        if (T* kept = dynamic_cast<T*>(Kept(type))) {
            return kept;
        }
        if (T* found = Engine::FindObjectOfType<T>()) {
            Keep(type, found);
        } else if (createObjectIfNotFound) {
            Engine::GameObject* object = Engine::GameObject::Create(ShortTypeName<T>());
            Keep(type, object->AddComponent<T>());
        }
        if (T* entry = dynamic_cast<T*>(Kept(type))) {
            return entry;
        }
    } catch (...) {  // NOLINT(bugprone-empty-catch): reported as the lookup's own error below
    }
    throw NotFound(createObjectIfNotFound);
}

}  // namespace Vorlin::Tools
