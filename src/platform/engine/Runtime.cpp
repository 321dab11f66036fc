/*
 * Builds the engine's services, drives them frame by frame and takes them down again in a fixed
 * order. Step advances the time, then walks the phases in their numeric order; RunPhase does each
 * phase's own work and calls the hooks added for it. A behaviour passes from AwakeAndEnable to the
 * pending starts, and joins the callback lists after its Start. One runtime at a time is reachable
 * through the file's current pointer, which the free functions at the end rely on.
 */
#include "platform/engine/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/engine/AssetError.h"
#include "platform/engine/DeviceIdentity.h"
#include "platform/engine/PrivateFolder.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SavedSettings.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/UISystem.h"
#include "platform/engine/world/Screen.h"

namespace Engine {
namespace {

Runtime* current = nullptr;

// Indexed by list number in BehaviourEnabled, so the order here must match that of BehaviourList.
constexpr std::uint8_t kListBits[3] = {Behaviour::kUpdate, Behaviour::kFixedUpdate,
                                       Behaviour::kLateUpdate};

// An empty variable counts as unset, so the choice falls from XDG_DATA_HOME to HOME and then to
// the system's temporary folder.
std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "dunmere";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "dunmere";
    }
    return std::filesystem::temp_directory_path() / "dunmere";
}

}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    if (current != nullptr) {
        throw std::logic_error("another runtime is already running");
    }
    // The paths come first because the resource store and the scene system are built from
    // assetsFolder_.
    ResolvePaths();
    clock_ = options_.clock ? std::move(options_.clock) : std::make_unique<RealClock>();
    wallClock_ = options_.wallClock ? options_.wallClock : std::make_shared<SystemWallClock>();
    time_.clockAtStart = clock_->Now();
    // Both marks start at the same reading, so the first frame's delta covers just the time since
    // construction.
    time_.lastFrameClock = time_.clockAtStart;
    Random::InitState(options_.seed);
    resources_ = std::make_unique<ResourceStore>(*this, assetsFolder_);
    scenes_ = std::make_unique<SceneSystem>(*this, assetsFolder_ / "scenes");
    routines_ = std::make_unique<RoutineScheduler>();
    // Set last, so a constructor that throws earlier leaves no dangling pointer behind.
    current = this;
}

Runtime::~Runtime() {
    Shutdown();
    // Suspended routines go before the objects they may refer to. EndBehaviour tests routines_ for
    // this reason, as it can still be called while the tree is destroyed.
    routines_.reset();
    // The objects go first (they leave the systems' lists), then the services, the last made
    // first, then the stores.
    tree_.DestroyAll();
    context_.Clear();
    resources_.reset();
    scenes_.reset();
    if (settings_) {
        // Shutdown has committed already, but OnDestroy callbacks and services may have changed
        // settings since.
        settings_->Commit();
        settings_.reset();
    }
    // Cleared last, so that callbacks during the teardown can still reach the runtime through
    // Require.
    current = nullptr;
}

Runtime* Runtime::Current() {
    return current;
}

Runtime& Runtime::Require() {
    if (current == nullptr) {
        throw std::logic_error("no engine runtime is running");
    }
    return *current;
}

// The assets folder comes from the options, else from the environment, else from the path compiled
// in. A data folder that can't be created is logged and the runtime carries on.
void Runtime::ResolvePaths() {
    assetsFolder_ = options_.assetsFolder;
    if (assetsFolder_.empty()) {
        const char* env = std::getenv("DUNMERE_ASSETS");
        assetsFolder_ = env != nullptr && *env != '\0' ? std::filesystem::path(env)
                                                       : std::filesystem::path(DUNMERE_ASSETS_DIR);
    }
    dataFolder_ = options_.dataFolder.empty() ? DefaultDataFolder() : options_.dataFolder;
    std::error_code error;
    if (!CreatePrivateFolder(dataFolder_, error)) {
        Debug::LogError("Cannot create the data folder " + dataFolder_.string() + ": " +
                        error.message());
    }
}

std::filesystem::path Runtime::streamingAssetsFolder() const {
    return assetsFolder_ / "StreamingAssets";
}

// Opened on first use; a run that never asks for settings has none to commit, which is why the
// other methods test settings_ first.
SavedSettings& Runtime::savedSettings() {
    if (!settings_) {
        settings_ = std::make_unique<SavedSettings>(dataFolder_ / "settings.sqlite");
    }
    return *settings_;
}

const std::string& Runtime::deviceIdentifier() {
    // An empty string means not loaded yet; later calls return the kept value.
    if (deviceIdentifier_.empty()) {
        deviceIdentifier_ = DeviceIdentity::LoadOrCreate(dataFolder_);
    }
    return deviceIdentifier_;
}

ManualClock* Runtime::manualClock() {
    return dynamic_cast<ManualClock*>(clock_.get());
}

// A null clock brings back the system's.
void Runtime::SetWallClock(std::shared_ptr<WallClock> clock) {
    wallClock_ = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

// The table holds the hook, and the returned Connection only weak references to both. It may
// therefore outlive the runtime, and disconnecting then does nothing.
Connection Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    auto shared = std::make_shared<std::function<void()>>(std::move(hook));
    auto& list = (*hooks_)[static_cast<std::size_t>(phase)];
    list.hooks.push_back(shared);
    std::weak_ptr<HookTable> table = hooks_;
    std::weak_ptr<std::function<void()>> weak = shared;
    return Connection([table, weak, phase] {
        const auto hooks = table.lock();
        const auto hook = weak.lock();
        if (!hooks || !hook) {
            return;
        }
        auto& list = (*hooks)[static_cast<std::size_t>(phase)];
        for (auto& entry : list.hooks) {
            if (entry == hook) {
                // During a pass the slot is emptied but not erased, because RunHooks walks the
                // list by index and erasing would shift later hooks past it. The gaps flag leaves
                // the removal to the end of the outermost pass.
                entry.reset();
                list.gaps = true;
            }
        }
        if (list.passes == 0) {
            std::erase(list.hooks, nullptr);
            list.gaps = false;
        }
    });
}

void Runtime::RunHooks(FramePhase phase) {
    // Hooks added meanwhile wait for the next frame; removed ones are skipped.
    auto& list = (*hooks_)[static_cast<std::size_t>(phase)];
    const std::size_t count = list.hooks.size();
    if (count == 0) {
        return;
    }
    ++list.passes;
    for (std::size_t i = 0; i < count; ++i) {
        // Held while it runs, so that a hook may disconnect itself.
        if (const auto hook = list.hooks[i]) {
            Guard(*hook);
        }
    }
    // Passes can nest when a hook leads to the same phase being run again, so only the last one
    // out closes the gaps.
    if (--list.passes == 0 && list.gaps) {
        std::erase(list.hooks, nullptr);
        list.gaps = false;
    }
}

void Runtime::LoadFirstScene() {
    const std::string first = scenes_->NameAt(0);
    if (first.empty()) {
        Debug::LogWarning("The build list is empty: starting with no scene");
        return;
    }
    // Loaded at once, without waiting for the SceneLoads phase.
    scenes_->LoadNow(first, LoadSceneMode::Single);
}

// --- the frame ---

void Runtime::Step() {
    if (shutDown_) {
        return;
    }
    // The clock is told of the new frame before AdvanceTime reads it.
    clock_->BeginFrame();
    AdvanceTime();
    for (std::size_t phase = 0; phase < kFramePhaseCount; ++phase) {
        RunPhase(static_cast<FramePhase>(phase));
    }
}

// The user interface takes the frame's screen size and primary pointer: the first finger on a
// touch screen (which also drives mouse button 0), else the mouse.
void Runtime::ProcessInterface() {
    PointerFrame pointer;
    pointer.position = glm::vec2(Input::mousePosition());
    pointer.pressed = Input::GetMouseButtonDown(0);
    pointer.released = Input::GetMouseButtonUp(0);
    // The touch count is tested first, so finger 0 is read only when there is one.
    pointer.canceled = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Canceled;
    UI::ProcessFrame(glm::vec2(Screen::width(), Screen::height()), pointer);
}

// In most phases the engine's own work comes first and the hooks follow. Input and FixedUpdate
// return early because they call their hooks themselves; falling through would run them a second
// time.
void Runtime::RunPhase(FramePhase phase) {
    switch (phase) {
        case FramePhase::FixedUpdate:
            RunFixedSteps();  // with the phase's hooks after each step
            return;
        case FramePhase::Start:
            RunStarts();
            break;
        case FramePhase::Update:
            RunList(kUpdateList);
            break;
        case FramePhase::Routines:
            routines_->ResumePass();
            break;
        case FramePhase::LateUpdate:
            RunList(kLateList);
            break;
        case FramePhase::Destroys:
            tree_.ProcessDestroys(time_.time);
            break;
        case FramePhase::SceneLoads:
            scenes_->ProcessLoads();
            tree_.RemoveDestroyed();
            break;
        case FramePhase::SettingsCommit:
            CommitSettings();
            break;
        case FramePhase::Input:
            // The window queues the events it has gathered; they show in this frame's snapshot.
            RunHooks(phase);
            Input::BeginFrame();
            ProcessInterface();
            return;
        case FramePhase::Animation:
        case FramePhase::Navigation:
        case FramePhase::Audio:
        case FramePhase::Draw:
            break;  // the systems' and the program's hooks only
    }
    RunHooks(phase);
}

void Runtime::Steps(int frames) {
    // A quit request ends the loop between frames; a frame already begun runs to its end.
    for (int i = 0; i < frames && !quitRequested_; ++i) {
        Step();
    }
}

void Runtime::Run() {
    while (!quitRequested_) {
        const double frameStart = clock_->Now();
        Step();
        if (clock_->IsManual()) {
            continue;
        }
        // Without a positive target rate the loop aims at 60 frames a second. At a rate of 50 a
        // frame has 0.02 s, so one that took 0.005 s sleeps for about 0.015 s; one that overran
        // doesn't sleep. A manual clock skips all this.
        const int rate = time_.targetFrameRate > 0 ? time_.targetFrameRate : 60;
        const double frameEnd = frameStart + 1.0 / rate;
        const double now = clock_->Now();
        if (now < frameEnd) {
            std::this_thread::sleep_for(std::chrono::duration<double>(frameEnd - now));
        }
    }
    Shutdown();
}

void Runtime::AdvanceTime() {
    const double now = clock_->Now();
    // A clock that steps back counts as no time passed, so time never runs backwards.
    const double raw = std::max(0.0, now - time_.lastFrameClock);
    time_.lastFrameClock = now;
    ++time_.frameCount;
    time_.unscaledDeltaTime = raw;
    time_.unscaledTime += raw;
    // The cap applies before the scale and to game time only. With a raw delta of 0.5, a maximum
    // of 0.1 and a scale of 2, deltaTime is 0.2 while unscaledDeltaTime stays 0.5.
    time_.deltaTime = std::min(raw, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
}

void Runtime::RunFixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    constexpr double kSlack = 1e-9;
    // The slack lets a step run when rounding leaves the sum a hair short of it. With steps of
    // 0.02 and 0.05 accumulated, two steps run and about 0.01 is carried to the next frame. The
    // test for a positive step keeps a step of 0 from looping for ever.
    while (time_.fixedDeltaTime > 0.0 && time_.fixedAccumulator + kSlack >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunList(kFixedList);
        RunHooks(FramePhase::FixedUpdate);
        time_.inFixedStep = false;
    }
    // A step taken within the slack can leave a tiny negative rest, which is dropped here.
    time_.fixedAccumulator = std::max(0.0, time_.fixedAccumulator);
}

void Runtime::RunStarts() {
    if (pendingStart_.empty()) {
        return;
    }
    // The list is taken over first, so behaviours enabled by a Start go into a fresh list and wait
    // for the next frame.
    auto starting = std::move(pendingStart_);
    pendingStart_.clear();
    for (const auto& reference : starting) {
        Behaviour* behaviour = reference.get();
        // A behaviour may be gone or disabled by now, or listed twice after being disabled and
        // enabled again; the started_ test makes the second entry do nothing.
        if (behaviour == nullptr || !behaviour->live_ || behaviour->started_) {
            continue;
        }
        // Set before the call, so that BehaviourEnabled takes the behaviour into the lists instead
        // of queuing it again.
        behaviour->started_ = true;
        Guard([behaviour] { behaviour->Start(); });
        // Start may have destroyed or disabled the behaviour, so both are checked before it joins
        // the lists.
        if (reference.get() != nullptr && behaviour->live_) {
            BehaviourEnabled(*behaviour);
        }
    }
}

namespace {

// Catches around each single call, so one behaviour's exception is logged and the rest still get
// their callback.
template <void (Behaviour::*Callback)()>
void CallEach(MemberList<Behaviour>& behaviours) {
    behaviours.ForEach([](Behaviour& behaviour) {
        try {
            (behaviour.*Callback)();
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    });
}

}  // namespace

void Runtime::RunList(BehaviourList list) {
    switch (list) {
        case kUpdateList:
            CallEach<&Behaviour::Update>(lists_[list]);
            break;
        case kFixedList:
            CallEach<&Behaviour::FixedUpdate>(lists_[list]);
            break;
        case kLateList:
            CallEach<&Behaviour::LateUpdate>(lists_[list]);
            break;
        case kListCount:
            break;
    }
}

void Runtime::CommitSettings() {
    if (settings_ && settings_->HasPendingChanges()) {
        settings_->Commit();
    }
}

// --- behaviours ---

void Runtime::BehaviourEnabled(Behaviour& behaviour) {
    // Before its Start a behaviour gets no updates; RunStarts calls this again afterwards, with
    // started_ set.
    if (!behaviour.started_) {
        pendingStart_.emplace_back(&behaviour);
        return;
    }
    for (int list = 0; list < kListCount; ++list) {
        // The joined test keeps a behaviour from entering a list twice, as when it disables and
        // enables itself within Start.
        if ((behaviour.callbacks_ & kListBits[list]) != 0 && !behaviour.slots_[list].joined()) {
            behaviour.slots_[list] = lists_[list].Join(behaviour);
        }
    }
}

void Runtime::PutToRest(Behaviour& behaviour) {
    if (!behaviour.live_) {
        return;
    }
    // Cleared before OnDisable, so a nested call returns at once and OnDisable isn't sent twice.
    behaviour.live_ = false;
    for (auto& slot : behaviour.slots_) {
        slot.Leave();
    }
    Guard([&behaviour] { behaviour.OnDisable(); });
}

void Runtime::EndBehaviour(Behaviour& behaviour) {
    if (routines_) {
        routines_->StopAll(&behaviour);
    }
    // OnDestroy goes only to behaviours whose Awake was called.
    if (behaviour.awoken_) {
        Guard([&behaviour] { behaviour.OnDestroy(); });
    }
}

void Runtime::AwakeAndEnable(Behaviour& behaviour) {
    GameObject* object = behaviour.gameObject();
    // Awake may destroy the behaviour; this reference tells so afterwards, before any of its
    // members are read.
    const Ref<Behaviour> alive(&behaviour);
    if (!behaviour.awoken_) {
        behaviour.awoken_ = true;
        Guard([&behaviour] { behaviour.Awake(); });
    }
    // Awake is called even if the behaviour is disabled, but going live needs it enabled on an
    // active object that isn't being destroyed.
    if (!alive || object->destroying_ || !object->activeInHierarchy_ || !behaviour.enabled_ ||
        behaviour.live_) {
        return;
    }
    behaviour.live_ = true;
    // The lists are joined before OnEnable, so a behaviour that disables itself there is taken out
    // of them again by PutToRest.
    BehaviourEnabled(behaviour);
    Guard([&behaviour] { behaviour.OnEnable(); });
}

// --- application events ---

void Runtime::SetFocus(bool focused) {
    if (focused_ == focused) {
        return;
    }
    focused_ = focused;
    NotifyLive([focused](Behaviour& behaviour) { behaviour.OnApplicationFocus(focused); });
    focusChanged.Emit(focused);
}

void Runtime::SetPause(bool paused) {
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    NotifyLive([paused](Behaviour& behaviour) { behaviour.OnApplicationPause(paused); });
    pauseChanged.Emit(paused);
    // Written at once on pausing, without waiting for the SettingsCommit phase.
    if (paused && settings_) {
        settings_->Commit();
    }
}

// Both Run and the destructor call this; the flag makes the quit callbacks go out once, and Step
// does nothing from then on.
void Runtime::Shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    quitRequested_ = true;
    NotifyLive([](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
    Guard([this] { quitting.Emit(); });
    // Committed after the quit callbacks, so that settings changed in them are saved too.
    if (settings_) {
        settings_->Commit();
    }
}

// --- objects ---

GameObject* Runtime::CreateGameObject(std::string name) {
    GameObject* object = CreateGameObjectInScene(std::move(name), scenes_->activeHandle());
    // CreateGameObjectInScene leaves this step to its caller.
    object->RefreshActive(true);
    return object;
}

GameObject* Runtime::CreateGameObjectInScene(std::string name, int sceneHandle) {
    return tree_.Create(std::move(name), sceneHandle);
}

void Runtime::Destroy(Object* object, float delay) {
    if (object == nullptr) {
        return;
    }
    // The due time is in scaled game time: at time 12, a delay of 3 gives 15. A delay of 0 or less
    // passes -1 in place of a due time.
    tree_.Destroy(object, delay > 0.0f ? time_.time + static_cast<double>(delay) : -1.0);
}

void Runtime::DestroyImmediate(Object* object) {
    tree_.DestroyImmediate(object);
}

void Runtime::DontDestroyOnLoad(Object* object) {
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    // A component stands for the game object it sits on. Other objects, null and templates are
    // ignored.
    if (gameObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) {
            gameObject = component->gameObject();
        }
    }
    if (gameObject == nullptr || gameObject->isTemplate()) {
        return;
    }
    if (gameObject->transform()->parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects");
        return;
    }
    // The object moves to the persistent scene by its handle alone; a child is refused above,
    // since it belongs with its parent.
    gameObject->sceneHandle_ = scenes_->PersistentHandle();
}

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent,
                                 bool worldPositionStays) {
    // A copy with a parent goes to the parent's scene, which need not be the active one.
    const int scene =
        parent != nullptr ? parent->gameObject()->sceneHandle() : scenes_->activeHandle();
    return tree_.Instantiate(original, scene, parent, worldPositionStays);
}

GameObject* Runtime::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                                 Transform* parent) {
    const int scene =
        parent != nullptr ? parent->gameObject()->sceneHandle() : scenes_->activeHandle();
    return tree_.Instantiate(original, scene, parent, false, Placement{position, rotation});
}

// --- free functions ---

void Destroy(Object* object, float delay) {
    // The free functions throw std::logic_error through Require when no runtime exists.
    Runtime::Require().Destroy(object, delay);
}

void DontDestroyOnLoad(Object* object) {
    Runtime::Require().DontDestroyOnLoad(object);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return Runtime::Require().Instantiate(original, parent, worldPositionStays);
}

GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    return Runtime::Require().Instantiate(original, position, rotation, parent);
}

}  // namespace Engine
