#pragma once
// The runtime owns the loaded scenes and their objects, the clocks, its services (the context)
// and the frame loop. One runtime runs at a time; the engine's static fronts (Time, Application,
// SceneManager, PlayerPrefs, Resources) speak to it.
//
// A frame runs the phases of FramePhase in order. Each phase does the engine's own work first,
// then the hooks added to it in the order they were added: the runtime's systems (one hook per
// system, over its own list of components; see ComponentSystem) and the program's own hooks.
#include <array>
#include <cstddef>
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
#include "platform/engine/MemberList.h"
#include "platform/engine/ObjectTree.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RuntimeContext.h"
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

// The phases of a frame, in the order they run. A system that needs a place of its own in the
// frame (UI layout before drawing, say) adds a value here and its case in Runtime::RunPhase.
enum class FramePhase : std::uint8_t {
    Input,           // the input snapshot; web replies; answers of outside services
    FixedUpdate,     // each fixed step (FixedUpdate; its hooks run once per step)
    Start,           // Start of the behaviours new since the last frame
    Update,          // Update
    Routines,        // routine resumption
    Animation,       // animators advance (clip events fire)
    Navigation,      // navigation agents advance
    LateUpdate,      // LateUpdate
    Audio,           // audio sources advance by the unscaled time; the output gets the voices
    Destroys,        // deferred destroys
    SceneLoads,      // completion of asynchronous scene loads; destroyed objects are freed
    SettingsCommit,  // the frame's saved-settings writes are committed
    Draw,            // drawing
};
inline constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::Draw) + 1;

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

    // The runtime's service of type T (see RuntimeContext): made on first use, gone with the
    // runtime, after its objects.
    template <class T>
    [[nodiscard]] T& Context() {
        return context_.Get<T>();
    }
    // The service when it has been made, else null.
    template <class T>
    [[nodiscard]] T* FindContext() const {
        return context_.Find<T>();
    }

    // Runs the hook in every frame's phase, after the engine's own work and the hooks added
    // before; for systems and the program's own per-frame work, not for one per component. An
    // exception is logged and the frame goes on. The connection may outlive the runtime.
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
    // The same, with the copy's root at a world position and rotation (under the parent if one
    // is given), set before its behaviours awake.
    GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            Transform* parent = nullptr);
    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& objects() const {
        return tree_.objects();
    }

    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        tree_.VisitComponents<T>(includeInactive, [&found](T* match) {
            found = match;
            return false;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        tree_.VisitComponents<T>(includeInactive, [&found](T* match) {
            found.push_back(match);
            return true;
        });
        return found;
    }

  private:
    friend class GameObject;
    friend class Behaviour;
    friend class SceneSystem;
    friend class ObjectTree;

    enum BehaviourList { kUpdateList, kFixedList, kLateList, kListCount };
    struct PhaseHooks {
        std::vector<std::shared_ptr<std::function<void()>>> hooks;
        int passes = 0;
        bool gaps = false;
    };
    using HookTable = std::array<PhaseHooks, kFramePhaseCount>;

    void ResolvePaths();
    void AdvanceTime();
    void RunPhase(FramePhase phase);
    // The interface's share of the input phase: canvases laid out, the pointer clicked.
    void ProcessInterface();
    void RunFixedSteps();
    void RunStarts();
    void RunList(BehaviourList list);
    void RunHooks(FramePhase phase);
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
    void DestroyNow(GameObject* object) { tree_.DestroyNow(object); }

    static bool Findable(const GameObject& object, bool includeInactive) {
        return ObjectTree::Findable(object, includeInactive);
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

    // Shared with the connections of the hooks, which may outlive the runtime.
    std::shared_ptr<HookTable> hooks_ = std::make_shared<HookTable>();
    MemberList<Behaviour> lists_[kListCount];
    std::vector<Ref<Behaviour>> pendingStart_;
    ObjectTree tree_{*this};
    RuntimeContext context_{*this};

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
GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
// The copy's component that matches the original's (same place in the object's list).
template <class T>
T* MatchingComponent(const T& component, GameObject* copy) {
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
// Copies the object that holds the component and returns the copy's matching component.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    return MatchingComponent(component,
                             Runtime::Require().Instantiate(*component.gameObject(), parent));
}
template <class T>
T* Instantiate(const T& component, glm::vec3 position, glm::quat rotation,
               Transform* parent = nullptr) {
    return MatchingComponent(component, Runtime::Require().Instantiate(*component.gameObject(),
                                                                       position, rotation, parent));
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
