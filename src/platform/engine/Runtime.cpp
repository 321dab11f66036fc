#include "platform/engine/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/engine/AssetError.h"
#include "platform/engine/DeviceIdentity.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SavedSettings.h"
#include "platform/engine/SceneSystem.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/input/Input.h"

namespace Engine {
namespace {

Runtime* current = nullptr;

constexpr int kUpdateList = 0;
constexpr int kFixedList = 1;
constexpr int kLateList = 2;
constexpr std::uint8_t kListBits[3] = {Behaviour::kUpdate, Behaviour::kFixedUpdate,
                                       Behaviour::kLateUpdate};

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
    ResolvePaths();
    clock_ = options_.clock ? std::move(options_.clock) : std::make_unique<RealClock>();
    wallClock_ = options_.wallClock ? options_.wallClock : std::make_shared<SystemWallClock>();
    time_.clockAtStart = clock_->Now();
    time_.lastFrameClock = time_.clockAtStart;
    Random::InitState(options_.seed);
    resources_ = std::make_unique<ResourceStore>(*this, assetsFolder_);
    scenes_ = std::make_unique<SceneSystem>(*this, assetsFolder_ / "scenes");
    routines_ = std::make_unique<RoutineScheduler>();
    current = this;
}

Runtime::~Runtime() {
    Shutdown();
    routines_.reset();
    // Everything left goes: roots first, each with its subtree.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (object->transform()->parent() == nullptr && !object->destroying_) {
            DestroyNow(object);
        }
    }
    objects_.clear();
    deadComponents_.clear();
    resources_.reset();
    scenes_.reset();
    if (settings_) {
        settings_->Commit();
        settings_.reset();
    }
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

void Runtime::ResolvePaths() {
    assetsFolder_ = options_.assetsFolder;
    if (assetsFolder_.empty()) {
        const char* env = std::getenv("DUNMERE_ASSETS");
        assetsFolder_ = env != nullptr && *env != '\0' ? std::filesystem::path(env)
                                                       : std::filesystem::path(DUNMERE_ASSETS_DIR);
    }
    dataFolder_ = options_.dataFolder.empty() ? DefaultDataFolder() : options_.dataFolder;
    std::error_code error;
    std::filesystem::create_directories(dataFolder_, error);
    if (error) {
        Debug::LogError("Cannot create the data folder " + dataFolder_.string() + ": " +
                        error.message());
    }
}

std::filesystem::path Runtime::streamingAssetsFolder() const {
    return assetsFolder_ / "StreamingAssets";
}

SavedSettings& Runtime::savedSettings() {
    if (!settings_) {
        settings_ = std::make_unique<SavedSettings>(dataFolder_ / "settings.sqlite");
    }
    return *settings_;
}

const std::string& Runtime::deviceIdentifier() {
    if (deviceIdentifier_.empty()) {
        deviceIdentifier_ = DeviceIdentity::LoadOrCreate(dataFolder_);
    }
    return deviceIdentifier_;
}

ManualClock* Runtime::manualClock() {
    return dynamic_cast<ManualClock*>(clock_.get());
}

void Runtime::SetWallClock(std::shared_ptr<WallClock> clock) {
    wallClock_ = clock ? std::move(clock) : std::make_shared<SystemWallClock>();
}

Connection Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    auto shared = std::make_shared<std::function<void()>>(std::move(hook));
    hooks_.emplace_back(phase, shared);
    std::weak_ptr<std::function<void()>> weak = shared;
    return Connection([this, weak] {
        auto hook = weak.lock();
        std::erase_if(hooks_, [&hook](const auto& entry) { return entry.second == hook; });
    });
}

void Runtime::RunHooks(FramePhase phase) {
    const auto snapshot = hooks_;
    for (const auto& [hookPhase, hook] : snapshot) {
        if (hookPhase == phase) {
            Guard(*hook);
        }
    }
}

void Runtime::LoadFirstScene() {
    const std::string first = scenes_->NameAt(0);
    if (first.empty()) {
        Debug::LogWarning("The build list is empty: starting with no scene");
        return;
    }
    scenes_->LoadNow(first, LoadSceneMode::Single);
}

// --- the frame ---

void Runtime::Step() {
    if (shutDown_) {
        return;
    }
    clock_->BeginFrame();
    AdvanceTime();
    RunHooks(FramePhase::Input);  // the window queues the events it has gathered
    Input::BeginFrame();
    RunFixedSteps();
    RunStarts();
    RunList(kUpdateList);
    routines_->ResumePass();
    RunHooks(FramePhase::Animation);
    RunList(kLateList);
    ProcessDestroys();
    scenes_->ProcessLoads();
    RemoveDestroyed();
    CommitSettings();
    RunHooks(FramePhase::Draw);
    CompactLists();
}

void Runtime::Steps(int frames) {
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
    const double raw = std::max(0.0, now - time_.lastFrameClock);
    time_.lastFrameClock = now;
    ++time_.frameCount;
    time_.unscaledDeltaTime = raw;
    time_.unscaledTime += raw;
    time_.deltaTime = std::min(raw, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;
}

void Runtime::RunFixedSteps() {
    time_.fixedAccumulator += time_.deltaTime;
    constexpr double kSlack = 1e-9;
    while (time_.fixedDeltaTime > 0.0 && time_.fixedAccumulator + kSlack >= time_.fixedDeltaTime) {
        time_.fixedAccumulator -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        RunList(kFixedList);
        time_.inFixedStep = false;
    }
    time_.fixedAccumulator = std::max(0.0, time_.fixedAccumulator);
}

void Runtime::RunStarts() {
    if (pendingStart_.empty()) {
        return;
    }
    auto starting = std::move(pendingStart_);
    pendingStart_.clear();
    for (const auto& reference : starting) {
        Behaviour* behaviour = reference.get();
        if (behaviour == nullptr || !behaviour->live_ || behaviour->started_) {
            continue;
        }
        behaviour->started_ = true;
        Guard([behaviour] { behaviour->Start(); });
        if (reference.get() != nullptr && behaviour->live_) {
            BehaviourEnabled(*behaviour);
        }
    }
}

void Runtime::RunList(int list) {
    auto& behaviours = lists_[list];
    const std::size_t count = behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* behaviour = behaviours[i];
        if (behaviour == nullptr) {
            continue;
        }
        try {
            if (list == kUpdateList) {
                behaviour->Update();
            } else if (list == kFixedList) {
                behaviour->FixedUpdate();
            } else {
                behaviour->LateUpdate();
            }
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
}

void Runtime::CompactLists() {
    if (!listsDirty_) {
        return;
    }
    listsDirty_ = false;
    for (int list = 0; list < 3; ++list) {
        auto& behaviours = lists_[list];
        std::erase(behaviours, nullptr);
        for (std::size_t i = 0; i < behaviours.size(); ++i) {
            behaviours[i]->slots_[list] = static_cast<int>(i);
        }
    }
}

void Runtime::CommitSettings() {
    if (settings_ && settings_->HasPendingChanges()) {
        settings_->Commit();
    }
}

// --- behaviours ---

void Runtime::BehaviourEnabled(Behaviour& behaviour) {
    if (!behaviour.started_) {
        pendingStart_.emplace_back(&behaviour);
        return;
    }
    for (int list = 0; list < 3; ++list) {
        if ((behaviour.callbacks_ & kListBits[list]) != 0 && behaviour.slots_[list] < 0) {
            behaviour.slots_[list] = static_cast<int>(lists_[list].size());
            lists_[list].push_back(&behaviour);
        }
    }
}

void Runtime::PutToRest(Behaviour& behaviour) {
    if (!behaviour.live_) {
        return;
    }
    behaviour.live_ = false;
    for (int list = 0; list < 3; ++list) {
        const int slot = behaviour.slots_[list];
        if (slot >= 0) {
            lists_[list][static_cast<std::size_t>(slot)] = nullptr;
            behaviour.slots_[list] = -1;
            listsDirty_ = true;
        }
    }
    Guard([&behaviour] { behaviour.OnDisable(); });
}

void Runtime::EndBehaviour(Behaviour& behaviour) {
    if (routines_) {
        routines_->StopAll(&behaviour);
    }
    if (behaviour.awoken_) {
        Guard([&behaviour] { behaviour.OnDestroy(); });
    }
}

void Runtime::AwakeAndEnable(Behaviour& behaviour) {
    GameObject* object = behaviour.gameObject();
    const Ref<Behaviour> alive(&behaviour);
    if (!behaviour.awoken_) {
        behaviour.awoken_ = true;
        Guard([&behaviour] { behaviour.Awake(); });
    }
    if (!alive || object->destroying_ || !object->activeInHierarchy_ || !behaviour.enabled_ ||
        behaviour.live_) {
        return;
    }
    behaviour.live_ = true;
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
    if (paused && settings_) {
        settings_->Commit();
    }
}

void Runtime::Shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    quitRequested_ = true;
    NotifyLive([](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
    Guard([this] { quitting.Emit(); });
    if (settings_) {
        settings_->Commit();
    }
}

// --- objects ---

bool Runtime::Findable(const GameObject& object, bool includeInactive) {
    return !object.destroying_ && !object.isTemplate_ &&
           (includeInactive || object.activeInHierarchy_);
}

GameObject* Runtime::CreateGameObject(std::string name) {
    GameObject* object = CreateGameObjectInScene(std::move(name), scenes_->activeHandle());
    object->RefreshActive(true);
    return object;
}

GameObject* Runtime::CreateGameObjectInScene(std::string name, int sceneHandle) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    object->sceneHandle_ = sceneHandle;
    object->isTemplate_ = sceneHandle < 0;
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    return raw;
}

void Runtime::Destroy(Object* object, float delay) {
    if (object == nullptr) {
        return;
    }
    const double due = delay > 0.0f ? time_.time + static_cast<double>(delay) : -1.0;
    pendingDestroys_.push_back(PendingDestroy{Ref<Object>(object), due});
}

void Runtime::DestroyImmediate(Object* object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        DestroyNow(gameObject);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(component);
    } else if (object != nullptr) {
        Debug::LogError("Settings assets and other objects outside scenes are not destroyed");
    }
}

void Runtime::ProcessDestroys() {
    // Destroys requested by OnDestroy callbacks of this pass run in the same pass.
    for (int round = 0; round < 32 && !pendingDestroys_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& entry : pendingDestroys_) {
            (entry.due < 0.0 || time_.time >= entry.due ? due : later).push_back(entry);
        }
        pendingDestroys_ = std::move(later);
        if (due.empty()) {
            break;
        }
        for (const auto& entry : due) {
            DestroyImmediate(entry.object.get());
        }
    }
}

void Runtime::DestroyNow(GameObject* root) {
    if (root == nullptr || root->destroying_) {
        return;
    }
    std::vector<GameObject*> subtree;
    root->VisitSubtree(true, [&subtree](const GameObject& object) {
        if (!object.destroying_) {
            subtree.push_back(const_cast<GameObject*>(&object));
        }
        return true;
    });
    // Put the tree to rest first (OnDisable), then end it (OnDestroy), then cut references.
    for (GameObject* object : subtree) {
        if (object->activeInHierarchy_) {
            for (const auto& component : object->components_) {
                if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) {
                    PutToRest(*behaviour);
                }
            }
        }
        object->destroying_ = true;
        object->activeInHierarchy_ = false;
    }
    for (GameObject* object : subtree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            if (auto* behaviour = dynamic_cast<Behaviour*>(object->components_[i].get())) {
                EndBehaviour(*behaviour);
            }
        }
    }
    if (Transform* parent = root->transform()->parent()) {
        std::erase(parent->children_, root->transform());
        root->transform()->parent_ = nullptr;
    }
    for (GameObject* object : subtree) {
        for (const auto& component : object->components_) {
            component->Invalidate();
        }
        object->Invalidate();
    }
    objectsRemoved_ = true;
}

void Runtime::DestroyComponentNow(Component* component) {
    GameObject* object = component->gameObject();
    if (object == nullptr || object->destroying_ || component->handle()->object == nullptr) {
        return;
    }
    if (dynamic_cast<Transform*>(component) != nullptr) {
        Debug::LogError("Can't destroy the Transform component of '" + object->name() +
                        "'; destroy the game object instead");
        return;
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(component)) {
        PutToRest(*behaviour);
        EndBehaviour(*behaviour);
    }
    component->Invalidate();
    if (auto owned = object->DetachComponent(component)) {
        deadComponents_.push_back(std::move(owned));  // freed at the end of the frame
    }
}

void Runtime::RemoveDestroyed() {
    deadComponents_.clear();
    if (!objectsRemoved_) {
        return;
    }
    objectsRemoved_ = false;
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& object) {
        return object->handle()->object == nullptr;
    });
}

void Runtime::DontDestroyOnLoad(Object* object) {
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (gameObject == nullptr) {
        if (auto* component = dynamic_cast<Component*>(object)) {
            gameObject = component->gameObject();
        }
    }
    if (gameObject == nullptr || gameObject->isTemplate_) {
        return;
    }
    if (gameObject->transform()->parent() != nullptr) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects");
        return;
    }
    gameObject->sceneHandle_ = scenes_->PersistentHandle();
}

// --- copies ---

namespace {

class TreeCopy final : public CopyContext {
  public:
    std::map<const Object*, Object*> copies;
    [[nodiscard]] Object* Remap(Object* original) const override {
        if (original == nullptr) {
            return nullptr;
        }
        const auto it = copies.find(original);
        return it != copies.end() ? it->second : original;
    }
};

}  // namespace

GameObject* Runtime::Instantiate(const GameObject& original, Transform* parent,
                                 bool worldPositionStays) {
    if (original.destroying_) {
        Debug::LogError("The object to instantiate is being destroyed");
        return nullptr;
    }
    TreeCopy copy;
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    const int scene =
        parent != nullptr ? parent->gameObject()->sceneHandle() : scenes_->activeHandle();

    // Build the copies staged, so that no callback sees a half-made tree.
    std::vector<std::pair<const GameObject*, Transform*>> work{{&original, nullptr}};
    GameObject* root = nullptr;
    while (!work.empty()) {
        auto [source, copyParent] = work.back();
        work.pop_back();
        // The copy's root is marked as a clone; its descendants keep their names.
        GameObject* target = CreateGameObjectInScene(
            source == &original ? source->name() + "(Clone)" : source->name(), scene);
        target->staged_ = true;
        target->activeSelf_ = source->activeSelf_;
        target->layer_ = source->layer_;
        target->tag_ = source->tag_;
        Transform* from = source->transform();
        Transform* to = target->transform();
        to->localPosition_ = from->localPosition_;
        to->localRotation_ = from->localRotation_;
        to->localScale_ = from->localScale_;
        if (copyParent != nullptr) {
            to->parent_ = copyParent;
            copyParent->children_.push_back(to);
        } else {
            root = target;
        }
        copy.copies[source] = target;
        copy.copies[from] = to;
        pairs.emplace_back(source, target);
        // Pushed in reverse, the children come out in order, so the copies keep sibling order.
        const auto& children = from->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            work.emplace_back((*it)->gameObject(), to);
        }
    }
    // Components, then their fields (references inside the tree lead to the copies).
    std::vector<std::pair<const Component*, Component*>> components;
    for (auto& [source, target] : pairs) {
        for (const auto& component : source->components_) {
            if (dynamic_cast<const Transform*>(component.get()) != nullptr) {
                continue;
            }
            const TypeInfo* info = TypeRegistry::Global().FindFor(*component);
            if (info == nullptr || !info->create) {
                Debug::LogError("Cannot copy a component of an unregistered type on '" +
                                source->name() + "'");
                continue;
            }
            auto created = info->create();
            auto* raw = dynamic_cast<Component*>(created.release());
            Component* attached = target->Attach(std::unique_ptr<Component>(raw));
            if (auto* behaviour = dynamic_cast<Behaviour*>(attached)) {
                behaviour->enabled_ = dynamic_cast<const Behaviour*>(component.get())->enabled_;
            }
            copy.copies[component.get()] = attached;
            components.emplace_back(component.get(), attached);
        }
    }
    for (auto& [source, target] : components) {
        const TypeInfo* info = TypeRegistry::Global().FindFor(*source);
        try {
            CopyFields(*info, *source, *target, copy);
        } catch (...) {
            Debug::LogException(std::current_exception());
        }
    }
    for (auto& [source, target] : pairs) {
        target->staged_ = false;
    }
    if (parent != nullptr) {
        root->transform()->SetParent(parent, worldPositionStays);  // brings it alive
    } else {
        root->RefreshActive(true);
    }
    return root;
}

// --- free functions ---

void Destroy(Object* object, float delay) {
    Runtime::Require().Destroy(object, delay);
}

void DontDestroyOnLoad(Object* object) {
    Runtime::Require().DontDestroyOnLoad(object);
}

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return Runtime::Require().Instantiate(original, parent, worldPositionStays);
}

}  // namespace Engine
