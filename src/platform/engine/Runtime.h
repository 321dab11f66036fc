#pragma once
// The runtime owns the loaded scenes and their objects, the clocks and the frame loop.
// One runtime runs at a time; the engine's static fronts (Time, Application, SceneManager,
// PlayerPrefs, Resources) speak to it.
//
// Frame order: input snapshot; fixed steps; Start of new behaviours; Update; routines;
// animators and agents; LateUpdate; deferred destroys; scene loads; saved-settings commit; drawing.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Time.h"

namespace Engine {

class SavedSettings;
class SceneSystem;
class ResourceStore;

struct RuntimeOptions {
    // Empty: $DUNMERE_ASSETS, else the folder the build was configured with.
    std::filesystem::path assetsFolder;
    // Empty: $XDG_DATA_HOME/dunmere (default ~/.local/share/dunmere).
    std::filesystem::path dataFolder;
    // Null: the real clock.
    std::unique_ptr<Clock> clock;
    // Null: the system's UTC and local time.
    std::shared_ptr<WallClock> wallClock;
    std::uint32_t seed = 0x5EEDu;
    ApplicationInfo application;
};

// Where the platform layer hooks its own per-frame work.
enum class FramePhase { Input, Animation, Draw };

class Runtime {
  public:
    explicit Runtime(RuntimeOptions options = {});
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    [[nodiscard]] static Runtime* Current();
    // The running runtime; throws std::logic_error when there is none.
    [[nodiscard]] static Runtime& Require();
    // Whether the caller runs on the main thread: the thread that made this runtime and runs
    // its frames.
    [[nodiscard]] bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Loads the first scene of the build list.
    void LoadFirstScene();
    // Runs exactly one frame.
    void Step();
    void Steps(int frames);
    // Frames on the clock until a quit is requested, paced at the target frame rate.
    void Run();
    void RequestQuit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }
    // True once Shutdown has run: no more frames, and services refuse new work.
    [[nodiscard]] bool shutDown() const { return shutDown_; }
    // Runs the quit callbacks and the final commit (once); the destructor does it too.
    void Shutdown();

    // Raised by the window or a test.
    void SetFocus(bool focused);
    void SetPause(bool paused);
    [[nodiscard]] bool focused() const { return focused_; }
    [[nodiscard]] bool paused() const { return paused_; }

    [[nodiscard]] TimeState& time() { return time_; }
    [[nodiscard]] Clock& clock() { return *clock_; }
    // The manual clock, or null on the real clock.
    [[nodiscard]] ManualClock* manualClock();
    [[nodiscard]] const WallClock& wallClock() const { return *wallClock_; }
    void SetWallClock(std::shared_ptr<WallClock> clock);
    [[nodiscard]] ApplicationInfo& application() { return options_.application; }
    [[nodiscard]] const std::filesystem::path& assetsFolder() const { return assetsFolder_; }
    [[nodiscard]] const std::filesystem::path& dataFolder() const { return dataFolder_; }
    [[nodiscard]] std::filesystem::path streamingAssetsFolder() const;
    [[nodiscard]] SavedSettings& savedSettings();
    [[nodiscard]] RoutineScheduler& routines() { return *routines_; }
    [[nodiscard]] SceneSystem& scenes() { return *scenes_; }
    [[nodiscard]] ResourceStore& resources() { return *resources_; }
    [[nodiscard]] const std::string& deviceIdentifier();

    Signal<bool> focusChanged;
    Signal<bool> pauseChanged;
    Signal<> quitting;
    UrlOpener urlOpener;

    [[nodiscard]] Connection AddPhaseHook(FramePhase phase, std::function<void()> hook);

    // --- objects ---
    GameObject* CreateGameObject(std::string name);
    GameObject* CreateGameObjectInScene(std::string name, int sceneHandle);
    // Destroys at the end of the frame (or once the delay in game seconds has passed).
    void Destroy(Object* object, float delay = 0.0f);
    // Destroys now; for loaders and tear-down, not for use inside callbacks of the same object.
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(Object* object);
    // Copies an object tree: components with their field values, references inside the tree
    // pointing at the copies. The copy goes under the parent, or to the root of the active scene.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const {
        return objects_;
    }

    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponents<T>(includeInactive, [&found](T* match) {
            found = match;
            return false;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitComponents<T>(includeInactive, [&found](T* match) {
            found.push_back(match);
            return true;
        });
        return found;
    }

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneSystem;

    void ResolvePaths();
    void AdvanceTime();
    void RunFixedSteps();
    void RunStarts();
    void RunList(int list);
    void RunHooks(FramePhase phase);
    void ProcessDestroys();
    void CompactLists();
    void CommitSettings();
    // Runs one callback; an exception is reported as an error of the frame and goes no further.
    template <class F>
    static void Guard(F&& callback) {
        try {
            callback();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }

    // Behaviours that are alive join the lists of the callbacks they override.
    void BehaviourEnabled(Behaviour& behaviour);
    void AwakeAndEnable(Behaviour& behaviour);
    // A live behaviour leaves the lists and gets OnDisable; one at rest is left alone.
    void PutToRest(Behaviour& behaviour);
    // Stops its routines and calls OnDestroy when it has awoken.
    void EndBehaviour(Behaviour& behaviour);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void RemoveDestroyed();

    static bool Findable(const GameObject& object, bool includeInactive);
    // Calls visit for each component of type T on findable objects while it returns true.
    template <class T, class F>
    void VisitComponents(bool includeInactive, F&& visit) const {
        for (const auto& object : objects_) {
            if (!Findable(*object, includeInactive)) {
                continue;
            }
            for (const auto& component : object->components()) {
                if (auto* match = dynamic_cast<T*>(component.get())) {
                    if (!visit(match)) {
                        return;
                    }
                }
            }
        }
    }
    // Calls a lifecycle callback on every live behaviour (guarded).
    template <class F>
    void NotifyLive(F&& callback) {
        for (Behaviour* behaviour : FindObjectsOfType<Behaviour>()) {
            Ref<Behaviour> alive(behaviour);
            if (alive && behaviour->live_) {
                Guard([&] { callback(*behaviour); });
            }
        }
    }

    RuntimeOptions options_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::filesystem::path assetsFolder_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<Clock> clock_;
    std::shared_ptr<WallClock> wallClock_;
    TimeState time_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool focused_ = true;
    bool paused_ = false;
    std::string deviceIdentifier_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    bool objectsRemoved_ = false;
    std::vector<Behaviour*> lists_[3];  // Update, FixedUpdate, LateUpdate
    bool listsDirty_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    struct PendingDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroys_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::pair<FramePhase, std::shared_ptr<std::function<void()>>>> hooks_;

    std::unique_ptr<SavedSettings> settings_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<SceneSystem> scenes_;
    // Last, so that routine frames go before the objects they may point at.
    std::unique_ptr<RoutineScheduler> routines_;
};

// The engine's object operations, on the running runtime.
void Destroy(Object* object, float delay = 0.0f);
void DontDestroyOnLoad(Object* object);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
// Copies the object that holds the component and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    GameObject* copy = Runtime::Require().Instantiate(*component.gameObject(), parent);
    if (copy == nullptr) {
        return nullptr;
    }
    const auto& originals = component.gameObject()->components();
    for (std::size_t i = 0; i < originals.size() && i < copy->components().size(); ++i) {
        if (originals[i].get() == &component) {
            return dynamic_cast<T*>(copy->components()[i].get());
        }
    }
    return copy->GetComponent<T>();
}
template <class T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
    auto* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    auto* runtime = Runtime::Current();
    return runtime != nullptr ? runtime->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace Engine
