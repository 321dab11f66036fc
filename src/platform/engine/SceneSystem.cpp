/*
 * Keeps the table of scenes by integer handle and carries out load, unload and merge requests on
 * the runtime's objects. Load and unload requests are queued in pending_, and ProcessLoads later
 * works through them; a load ends in Activate, which adds a record, builds the objects, switches
 * them on and then emits sceneLoaded. The build list decides which names may be loaded. The Scene
 * getters and the static SceneManager functions at the end hold no state of their own: they look
 * up the current runtime and forward to its SceneSystem.
 */
#include "platform/engine/SceneSystem.h"

#include <algorithm>

#include "platform/engine/AssetError.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectFile.h"
#include "platform/engine/Runtime.h"

namespace Engine {

SceneSystem::SceneSystem(Runtime& runtime, std::filesystem::path scenesFolder)
    : runtime_(runtime), folder_(std::move(scenesFolder)) {
    // There is an active scene from the start. The handle is stored directly rather than through
    // SetActive, so no signal is emitted for it.
    active_ = Create("Untitled", -1, "");
}

// Reads the list on the first call and caches it for the life of this object. Later edits of the
// file are not seen.
const std::vector<std::string>& SceneSystem::buildList() {
    if (buildList_) {
        return *buildList_;
    }
    // The cache is filled with an empty list before anything can fail, so a missing or rejected
    // file also counts as read and its error is logged once, not on every lookup.
    buildList_.emplace();
    const auto file = folder_ / "build.json";
    if (!std::filesystem::exists(file)) {
        return *buildList_;
    }
    try {
        const auto document = ReadJsonFile(file, "scenes/build.json");
        if (!document.is_object() || !document.contains("scenes") ||
            !document["scenes"].is_array()) {
            throw AssetError("scenes/build.json", "/scenes", "expected an array of scene names");
        }
        // One unknown member rejects the whole list, not just that member.
        for (const auto& [key, value] : document.items()) {
            if (key != "scenes") {
                throw AssetError("scenes/build.json", "/" + key, "unknown member");
            }
        }
        const auto& scenes = document["scenes"];
        for (std::size_t i = 0; i < scenes.size(); ++i) {
            if (!scenes[i].is_string()) {
                throw AssetError("scenes/build.json", "/scenes/" + std::to_string(i),
                                 "expected a scene name");
            }
            buildList_->push_back(scenes[i].get<std::string>());
        }
    } catch (const AssetError& error) {
        Debug::LogError(error.what());
        // Drops the names read before the error. With ["A", 5], "A" is already stored when element
        // 1 throws, and the result is still an empty list.
        buildList_->clear();
    }
    return *buildList_;
}

// Gives an empty string for an index outside the list; the index overloads of LoadScene and
// LoadSceneAsync test for that.
std::string SceneSystem::NameAt(int buildIndex) {
    const auto& list = buildList();
    // The negative test has to come before the cast, which would turn -1 into a huge unsigned
    // value.
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size()) {
        return {};
    }
    return list[static_cast<std::size_t>(buildIndex)];
}

// The pointer leads into scenes_, so do not keep it across anything that adds or removes a record,
// such as Create, Unload or Merge.
const SceneSystem::Record* SceneSystem::Find(int handle) const {
    for (const auto& record : scenes_) {
        if (record.handle == handle) {
            return &record;
        }
    }
    return nullptr;
}

// Adds a record that counts as loaded at once; Activate resets that flag while it builds. Names
// are not checked for duplicates, so only the handle identifies a scene. Each call takes a new
// handle, so a Scene kept after its unload does not come to mean a later one.
int SceneSystem::Create(const std::string& name, int buildIndex, std::string path) {
    Record record;
    record.handle = nextHandle_++;
    record.name = name;
    record.buildIndex = buildIndex;
    record.path = std::move(path);
    record.loaded = true;
    scenes_.push_back(record);
    return record.handle;
}

// Refuses unknown scenes, scenes still being built and the persistent scene. Choosing the scene
// that is already active succeeds without a signal.
bool SceneSystem::SetActive(int handle) {
    const Record* record = Find(handle);
    if (record == nullptr || !record->loaded || handle == persistent_) {
        return false;
    }
    if (handle != active_) {
        const Scene previous(active_);
        // Changed before the signal goes out, so a listener that asks for the active scene already
        // gets the new one.
        active_ = handle;
        activeSceneChanged.Emit(previous, Scene(handle));
    }
    return true;
}

// Creates the persistent scene on first use; persistent_ is 0 while there is none.
int SceneSystem::PersistentHandle() {
    if (persistent_ == 0) {
        persistent_ = Create("DontDestroyOnLoad", -1, "");
    }
    return persistent_;
}

// Returns the problem as text, or nullopt when the name may be loaded.
std::optional<std::string> SceneSystem::CheckName(const std::string& name) {
    const auto& list = buildList();
    if (std::find(list.begin(), list.end(), name) == list.end()) {
        return "Scene '" + name +
               "' couldn't be loaded because it has not been added to the build list";
    }
    return std::nullopt;
}

nlohmann::json SceneSystem::ReadScene(const std::string& name) {
    return ReadJsonFile(folder_ / (name + ".json"), "scenes/" + name + ".json");
}

Scene SceneSystem::LoadNow(const std::string& name, LoadSceneMode mode) {
    if (auto problem = CheckName(name)) {
        throw AssetError("scenes/build.json", "/scenes", *problem);
    }
    // ReadScene finishes before Activate starts, so a file that cannot be read throws while the
    // current scenes are still untouched.
    return Activate(name, ReadScene(name), mode);
}

// Expects a name that already passed CheckName. A failed build is passed on as an exception after
// the new record is removed.
Scene SceneSystem::Activate(const std::string& name, const nlohmann::json& document,
                            LoadSceneMode mode) {
    const auto& list = buildList();
    // The position of the first match is the build index: with the list {"Menu", "Level1"},
    // "Level1" gives 1.
    const int buildIndex =
        static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
    if (mode == LoadSceneMode::Single) {
        // The handles are copied first because Unload erases from scenes_, which must not happen
        // while it is being walked. The persistent scene survives a Single load.
        std::vector<int> handles;
        for (const auto& record : scenes_) {
            if (record.handle != persistent_) {
                handles.push_back(record.handle);
            }
        }
        for (int handle : handles) {
            Unload(handle);
        }
    }
    const int handle = Create(name, buildIndex, "scenes/" + name + ".json");
    // Create has just appended this record. While it is marked as not loaded, SetActive and Merge
    // refuse it and Unload does not pick it as the next active scene.
    scenes_.back().loaded = false;
    BuiltObjects built;
    try {
        built = BuildObjects(runtime_, document, "scenes/" + name + ".json", handle, false, true);
    } catch (...) {
        std::erase_if(scenes_, [handle](const Record& record) { return record.handle == handle; });
        throw;
    }
    for (auto& record : scenes_) {
        if (record.handle == handle) {
            record.loaded = true;
        }
    }
    // An additive load takes over as active scene only when active_ no longer names an existing
    // record.
    if (mode == LoadSceneMode::Single || Find(active_) == nullptr) {
        SetActive(handle);
    }
    // These three loops must stay in this order: staged_ is cleared on the subtrees of all roots,
    // then persistent objects are moved out, and only then is the first root refreshed. No root is
    // refreshed while another one is still staged.
    for (GameObject* root : built.roots) {
        root->VisitSubtree(true, [](const GameObject& object) {
            const_cast<GameObject&>(object).staged_ = false;
            return true;
        });
    }
    for (GameObject* root : built.persistent) {
        runtime_.DontDestroyOnLoad(root);
    }
    for (GameObject* root : built.roots) {
        root->RefreshActive(true);
    }
    // Emitted last, so listeners find the scene loaded, its objects refreshed and the active scene
    // already settled.
    sceneLoaded.Emit(Scene(handle), mode);
    return Scene(handle);
}

// Moves objects by rewriting their scene handle; nothing is destroyed or rebuilt. The source's
// record then goes, so Scene values that hold its handle become invalid. Returns false and changes
// nothing if either scene is unknown, not loaded or persistent, or if both are the same.
bool SceneSystem::Merge(int sourceHandle, int destinationHandle) {
    const Record* source = Find(sourceHandle);
    const Record* destination = Find(destinationHandle);
    if (source == nullptr || destination == nullptr || sourceHandle == destinationHandle ||
        !source->loaded || !destination->loaded || sourceHandle == persistent_ ||
        destinationHandle == persistent_) {
        return false;
    }
    // Goes over all objects, not just roots, because each one stores its own scene handle.
    for (const auto& object : runtime_.objects()) {
        if (object->sceneHandle_ == sourceHandle) {
            object->sceneHandle_ = destinationHandle;
        }
    }
    std::erase_if(scenes_,
                  [sourceHandle](const Record& record) { return record.handle == sourceHandle; });
    if (active_ == sourceHandle) {
        active_ = destinationHandle;
    }
    return true;
}

// Destroys the scene's root objects, removes its record and picks another active scene if needed.
// An unknown handle is ignored, so a second queued unload of the same scene does no harm.
void SceneSystem::Unload(int handle) {
    if (Find(handle) == nullptr) {
        return;
    }
    // Collected first so that the walk over the runtime's objects has ended before DestroyNow is
    // called.
    std::vector<GameObject*> roots;
    for (const auto& object : runtime_.objects()) {
        if (!object->destroying_ && !object->isTemplate_ &&
            object->transform()->parent() == nullptr && object->sceneHandle_ == handle) {
            roots.push_back(object.get());
        }
    }
    for (GameObject* root : roots) {
        runtime_.DestroyNow(root);
    }
    std::erase_if(scenes_, [handle](const Record& record) { return record.handle == handle; });
    if (handle == persistent_) {
        // Back to 0, so that PersistentHandle creates a new scene the next time it is asked.
        persistent_ = 0;
    }
    if (active_ == handle) {
        // Falls back to the first loaded scene that is not persistent, or to 0 when there is none.
        // During a Single load this usually ends at 0, and Activate then makes the new scene
        // active.
        active_ = 0;
        for (const auto& record : scenes_) {
            if (record.loaded && record.handle != persistent_) {
                active_ = record.handle;
                break;
            }
        }
    }
    // The record is already gone here: a listener can compare the handle, but IsValid is false and
    // name() is empty.
    sceneUnloaded.Emit(Scene(handle));
}

// The name is checked at the time of the call, so an unknown one is logged at once and never
// queued.
void SceneSystem::RequestLoad(const std::string& name, LoadSceneMode mode) {
    if (auto problem = CheckName(name)) {
        Debug::LogError(*problem);
        return;
    }
    // A null operation marks a plain load and an unload handle of 0 marks a load; ProcessLoads
    // tells the kinds of request apart by these.
    pending_.push_back(Pending{name, mode, nullptr, std::nullopt, 0});
}

std::shared_ptr<AsyncOperation> SceneSystem::RequestLoadAsync(const std::string& name,
                                                              LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    if (auto problem = CheckName(name)) {
        Debug::LogError(*problem);
        operation->Complete(*problem);
        return operation;
    }
    pending_.push_back(Pending{name, mode, operation, std::nullopt, 0});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneSystem::RequestUnload(int handle) {
    auto operation = std::make_shared<AsyncOperation>();
    if (Find(handle) == nullptr || handle == persistent_) {
        operation->Complete("Scene to unload is invalid");
        return operation;
    }
    // The non-zero handle makes this an unload request; the name and mode are only fillers.
    pending_.push_back(Pending{"", LoadSceneMode::Additive, operation, std::nullopt, handle});
    return operation;
}

// Runs one pass over the queue in request order. Plain loads and unloads finish within the pass,
// while an async load needs at least two: one to read its file and a later one to activate it. An
// AssetError ends only the request that caused it.
void SceneSystem::ProcessLoads() {
    if (pending_.empty()) {
        return;
    }
    // The queue is taken out first, since unloading and activating emit signals whose listeners
    // may request more. Those requests land in the emptied pending_ and wait for the next pass.
    auto work = std::move(pending_);
    pending_.clear();
    std::vector<Pending> waiting;
    bool activated = false;
    for (auto& load : work) {
        if (load.unloadHandle != 0) {
            Unload(load.unloadHandle);
            load.operation->Complete();
            continue;
        }
        if (!load.operation) {
            try {
                LoadNow(load.name, load.mode);
            } catch (const AssetError& error) {
                Debug::LogError(error.what());
            }
            continue;
        }
        // First pass of an async load: the file is read and kept with the request, which then
        // waits at progress 0.9.
        if (!load.document) {
            try {
                load.document = ReadScene(load.name);
                load.operation->SetProgress(0.9f);
            } catch (const AssetError& error) {
                Debug::LogError(error.what());
                load.operation->Complete(error.what());
                continue;
            }
            waiting.push_back(std::move(load));
            continue;
        }
        // At most one async load is activated per pass, and a failed attempt uses up the turn too.
        // If A and B are requested together, the first pass reads both, the second activates A and
        // the third B. A load whose activation is held back stays queued without blocking the ones
        // behind it.
        if (load.operation->allowSceneActivation() && !activated) {
            activated = true;
            try {
                Activate(load.name, *load.document, load.mode);
                load.operation->Complete();
            } catch (const AssetError& error) {
                Debug::LogError(error.what());
                load.operation->Complete(error.what());
            }
            continue;
        }
        waiting.push_back(std::move(load));
    }
    // Requests made during this pass go behind the ones still waiting, which keeps the request
    // order.
    for (auto& load : pending_) {
        waiting.push_back(std::move(load));
    }
    pending_ = std::move(waiting);
}

// --- Scene handles and the static front ---

namespace {
// Null when no runtime is current. The queries built on it then return an invalid scene, zero, -1
// or an empty value, while the calls that change something go through Runtime::Require.
SceneSystem* Scenes() {
    Runtime* runtime = Runtime::Current();
    return runtime != nullptr ? &runtime->scenes() : nullptr;
}
// The record of a scene of the running runtime, or null.
const SceneSystem::Record* RecordOf(int handle) {
    auto* scenes = Scenes();
    return scenes != nullptr ? scenes->Find(handle) : nullptr;
}
std::string NoBuildIndex(int buildIndex) {
    return "Scene with build index " + std::to_string(buildIndex) +
           " couldn't be loaded: no such index in the build list";
}
}  // namespace

bool Scene::IsValid() const {
    return RecordOf(handle_) != nullptr;
}

std::string Scene::name() const {
    const auto* record = RecordOf(handle_);
    return record != nullptr ? record->name : std::string();
}

std::string Scene::path() const {
    const auto* record = RecordOf(handle_);
    return record != nullptr ? record->path : std::string();
}

int Scene::buildIndex() const {
    const auto* record = RecordOf(handle_);
    return record != nullptr ? record->buildIndex : -1;
}

bool Scene::isLoaded() const {
    const auto* record = RecordOf(handle_);
    return record != nullptr && record->loaded;
}

// Searches all objects of the runtime on each call. Templates and objects whose handle no longer
// points to an object are left out.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    if (Runtime* runtime = Runtime::Current()) {
        for (const auto& object : runtime->objects()) {
            if (object->transform()->parent() == nullptr && !object->isTemplate() &&
                object->sceneHandle() == handle_ && object->handle()->object != nullptr) {
                roots.push_back(object.get());
            }
        }
    }
    return roots;
}

// Builds the whole root list just to count it, so avoid calling it in a loop condition.
int Scene::rootCount() const {
    return static_cast<int>(GetRootGameObjects().size());
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Runtime::Require().scenes().RequestLoad(name, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    auto& scenes = Runtime::Require().scenes();
    const auto name = scenes.NameAt(buildIndex);
    if (name.empty()) {
        Debug::LogError(NoBuildIndex(buildIndex));
        return;
    }
    scenes.RequestLoad(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    return Runtime::Require().scenes().RequestLoadAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto& scenes = Runtime::Require().scenes();
    const auto name = scenes.NameAt(buildIndex);
    // Reports the failure through an operation that is already complete, so the caller gets a
    // usable pointer in either case.
    if (name.empty()) {
        auto operation = std::make_shared<AsyncOperation>();
        const std::string problem = NoBuildIndex(buildIndex);
        Debug::LogError(problem);
        operation->Complete(problem);
        return operation;
    }
    return scenes.RequestLoadAsync(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
    return Runtime::Require().scenes().RequestUnload(scene.handle());
}

bool SceneManager::MergeScenes(const Scene& source, const Scene& destination) {
    return Runtime::Require().scenes().Merge(source.handle(), destination.handle());
}

Scene SceneManager::GetActiveScene() {
    auto* scenes = Scenes();
    return scenes != nullptr ? Scene(scenes->activeHandle()) : Scene();
}

bool SceneManager::SetActiveScene(const Scene& scene) {
    return Runtime::Require().scenes().SetActive(scene.handle());
}

// Names need not be unique; the first match in the list wins.
Scene SceneManager::GetSceneByName(const std::string& name) {
    if (auto* scenes = Scenes()) {
        for (const auto& record : scenes->loaded()) {
            if (record.name == name) {
                return Scene(record.handle);
            }
        }
    }
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    if (auto* scenes = Scenes()) {
        for (const auto& record : scenes->loaded()) {
            // Scenes outside the build list carry -1, so without the second test a query for -1
            // would return one of them.
            if (record.buildIndex == buildIndex && buildIndex >= 0) {
                return Scene(record.handle);
            }
        }
    }
    return Scene();
}

// Leaves out the persistent scene just as GetSceneAt does, so that indices from 0 to sceneCount()
// - 1 are valid there. Keep the two in step.
int SceneManager::sceneCount() {
    auto* scenes = Scenes();
    if (scenes == nullptr) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(scenes->loaded().begin(), scenes->loaded().end(),
                      [scenes](const auto& r) { return !scenes->IsPersistent(r.handle); }));
}

Scene SceneManager::GetSceneAt(int index) {
    auto* scenes = Scenes();
    if (scenes == nullptr || index < 0) {
        return Scene();
    }
    int at = 0;
    for (const auto& record : scenes->loaded()) {
        if (scenes->IsPersistent(record.handle)) {
            continue;
        }
        // Only scenes that are not persistent advance the counter. With Untitled, the persistent
        // scene and Level1 in the list, index 1 skips the middle one and returns Level1.
        if (at++ == index) {
            return Scene(record.handle);
        }
    }
    return Scene();
}

int SceneManager::sceneCountInBuildSettings() {
    auto* scenes = Scenes();
    return scenes != nullptr ? static_cast<int>(scenes->buildList().size()) : 0;
}

std::string SceneManager::GetSceneNameByBuildIndex(int buildIndex) {
    auto* scenes = Scenes();
    return scenes != nullptr ? scenes->NameAt(buildIndex) : std::string();
}

Scene SceneManager::CreateScene(const std::string& name) {
    return Scene(Runtime::Require().scenes().Create(name, -1, ""));
}

// The three signals are members of the runtime's SceneSystem, so a reference obtained here must
// not be used after that runtime is gone.
Signal<Scene, LoadSceneMode>& SceneManager::sceneLoaded() {
    return Runtime::Require().scenes().sceneLoaded;
}
Signal<Scene>& SceneManager::sceneUnloaded() {
    return Runtime::Require().scenes().sceneUnloaded;
}
Signal<Scene, Scene>& SceneManager::activeSceneChanged() {
    return Runtime::Require().scenes().activeSceneChanged;
}

}  // namespace Engine
