#pragma once
// The runtime's scenes: the build list, loaded scenes, the active scene and pending loads.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Scene.h"

namespace Engine {

class Runtime;

class SceneSystem {
  public:
    SceneSystem(Runtime& runtime, std::filesystem::path scenesFolder);

    struct Record {
        int handle = 0;
        std::string name;
        std::string path;
        int buildIndex = -1;
        bool loaded = false;
    };

    [[nodiscard]] const std::vector<std::string>& buildList();
    [[nodiscard]] const Record* Find(int handle) const;
    [[nodiscard]] const std::vector<Record>& loaded() const { return scenes_; }
    [[nodiscard]] int activeHandle() const { return active_; }
    bool SetActive(int handle);
    // The scene that objects kept across loads live in (made on first use).
    int PersistentHandle();
    [[nodiscard]] bool IsPersistent(int handle) const {
        return persistent_ != 0 && handle == persistent_;
    }
    int Create(const std::string& name, int buildIndex, std::string path);

    // Loads now (for start-up and tests); throws AssetError for a bad file.
    Scene LoadNow(const std::string& name, LoadSceneMode mode);
    void RequestLoad(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> RequestUnload(int handle);
    // The frame's scene-load step.
    void ProcessLoads();
    // Moves every object of the source scene into the destination and forgets the source; false
    // (and nothing moves) unless both are loaded, different and not the kept-objects scene.
    bool Merge(int sourceHandle, int destinationHandle);
    // Destroys a scene's objects and forgets it.
    void Unload(int handle);
    // The name at a build index, or empty.
    [[nodiscard]] std::string NameAt(int buildIndex);

    Signal<Scene, LoadSceneMode> sceneLoaded;
    Signal<Scene> sceneUnloaded;
    Signal<Scene, Scene> activeSceneChanged;

  private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;  // null for a plain load
        std::optional<nlohmann::json> document;
        int unloadHandle = 0;
    };

    // Checks the name against the build list; the error text otherwise.
    std::optional<std::string> CheckName(const std::string& name);
    nlohmann::json ReadScene(const std::string& name);
    Scene Activate(const std::string& name, const nlohmann::json& document, LoadSceneMode mode);

    Runtime& runtime_;
    std::filesystem::path folder_;
    std::optional<std::vector<std::string>> buildList_;
    std::vector<Record> scenes_;
    std::vector<Pending> pending_;
    int nextHandle_ = 1;
    int active_ = 0;
    int persistent_ = 0;
};

}  // namespace Engine
