#pragma once
// SceneSingleton<T>: one scene component of type T for the whole process, found in the loaded
// scenes or made on a new object named "~" followed by T's full type name, and kept across scene
// loads. Once the application quits, or once the instance kept across loads is destroyed,
// Instance() logs a warning and returns null for good (until Reset()).
//
//   class ABTesting : public SceneSingleton<ABTesting> { ... };
//   if (auto* testing = ABTesting::Instance()) { ... }
//
// A derived type that overrides OnDestroy or OnApplicationQuit calls the base's as well.
#include <mutex>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneSystem.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/Services/TypeName.h"

namespace Vorlin::Tools {

template <class T>
class SceneSingleton : public Engine::Behaviour {
  public:
    // The instance, or null after quit (or without a running engine).
    [[nodiscard]] static T* Instance();
    static void SetInstance(T* instance) {
        SingletonSlot& held = SingletonState();
        const std::scoped_lock guard(held.lock);
        held.instance = instance;
    }

    // Forgets the instance and the quit flag. For tests.
    static void Reset() {
        SingletonSlot& held = SingletonState();
        const std::scoped_lock guard(held.lock);
        held.instance.Reset();
        held.applicationIsQuitting = false;
    }

    void OnDestroy() override {
        auto* runtime = Engine::Runtime::Current();
        if (runtime != nullptr && gameObject() != nullptr &&
            gameObject()->sceneHandle() == runtime->scenes().PersistentHandle()) {
            SingletonState().applicationIsQuitting = true;
        }
        SetInstance(nullptr);
    }
    void OnApplicationQuit() override { SingletonState().applicationIsQuitting = true; }

  protected:
    SceneSingleton() { (void)SingletonState(); }

  private:
    struct SingletonSlot {
        Engine::Ref<T> instance;
        // Recursive: T's Awake may ask for the instance while it is being made.
        std::recursive_mutex lock;
        bool applicationIsQuitting = false;
    };
    static SingletonSlot& SingletonState() {
        return ProcessState<SingletonSlot, &SceneSingleton::Reset, ResetStage::Instances>::Get();
    }
    static void KeepAcrossLoads(Engine::Runtime& runtime, Engine::GameObject& object) {
        object.transform()->SetParent(nullptr);
        runtime.DontDestroyOnLoad(&object);
    }
};

template <class T>
T* SceneSingleton<T>::Instance() {
    SingletonSlot& held = SingletonState();
    if (Engine::Application::isPlaying() && held.applicationIsQuitting) {
        Engine::Debug::LogWarning("[SceneSingleton] Instance '" + FullTypeName<T>() +
                                  "' already destroyed on application quit. Won't create again - "
                                  "returning null.");
        return nullptr;
    }
    const std::scoped_lock guard(held.lock);
    if (!held.instance) {
        Engine::Runtime* runtime = Engine::Runtime::Current();
        if (runtime == nullptr) {
            return nullptr;  // no scenes to find it in or to make it in
        }
        const auto found = runtime->FindObjectsOfType<T>();
        held.instance = found.empty() ? nullptr : found.front();
        if (found.size() > 1) {
            Engine::Debug::LogError(
                "[SceneSingleton] Something went really wrong  - there should never be more than "
                "1 singleton! Reopenning the scene might fix it.");
        } else if (found.empty()) {
            Engine::GameObject* object = runtime->CreateGameObject("New Game Object");
            T* created = object->AddComponent<T>();
            if (!held.instance) {  // T's Awake may have found it already
                held.instance = created;
            }
            object->SetName("~" + FullTypeName<T>());
            KeepAcrossLoads(*runtime, *object);
        } else {
            KeepAcrossLoads(*runtime, *found.front()->gameObject());
        }
    }
    return held.instance.get();
}

}  // namespace Vorlin::Tools
