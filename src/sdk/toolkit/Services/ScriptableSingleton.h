#pragma once
// ScriptableSingleton<T>: one settings asset of type T for the whole process, loaded from the
// resources at "ShellData/" followed by T's short type name, or a fresh asset with T's default
// values when there is none.
//
//   class ApplicationSettings : public ScriptableSingleton<ApplicationSettings> { ... };
//   TypeRegistry::Global().Add<ApplicationSettings, Engine::ScriptableObject>(
//       "ApplicationSettings").Field("customCachePrefix", ...);   // before the first use
//   const auto& prefix = ApplicationSettings::Instance().customCachePrefix;
//
// The asset belongs to the running engine; when that engine goes, the next access loads it again.
// Main thread only.
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/ScriptableObject.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/Services/TypeName.h"

namespace Vorlin::Tools {

template <class T>
class ScriptableSingleton : public Engine::ScriptableObject {
  public:
    static constexpr const char* ResourceFolder = "ShellData/";

    [[nodiscard]] static T& Instance();
    static void SetInstance(T* instance) { SingletonState().instance = instance; }
    // Writing assets back is an authoring matter; nothing to do while running.
    static void SaveAssets() {}

    // Forgets the instance and the in-memory default. For tests.
    static void Reset() {
        SingletonSlot& held = SingletonState();
        held.instance.Reset();
        held.fallback.reset();
    }

  protected:
    ScriptableSingleton() = default;

  private:
    struct SingletonSlot {
        Engine::Ref<T> instance;
        // The asset made in memory when none could be loaded (no engine, or T not registered).
        std::unique_ptr<T> fallback;
    };
    static SingletonSlot& SingletonState() {
        return ProcessState<SingletonSlot, &ScriptableSingleton::Reset,
                            ResetStage::Instances>::Get();
    }
};

template <class T>
T& ScriptableSingleton<T>::Instance() {
    SingletonSlot& held = SingletonState();
    if (!held.instance) {
        const std::string shortName = ShortTypeName<T>();
        T* loaded = nullptr;
        if (Engine::Runtime::Current() != nullptr) {
            loaded = Engine::Resources::Load<T>(ResourceFolder + shortName);
        }
        if (loaded == nullptr) {
            if (!held.fallback) {
                held.fallback.reset(new T());
                held.fallback->SetName(shortName);
            }
            loaded = held.fallback.get();
        }
        held.instance = loaded;
    }
    return *held.instance.get();
}

}  // namespace Vorlin::Tools
