#pragma once
// Scenes: a handle to one loaded (or loading) scene, and the static scene manager front.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Signal.h"

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// A value handle; an invalid scene has handle 0.
class Scene {
  public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    [[nodiscard]] int handle() const { return handle_; }
    [[nodiscard]] bool IsValid() const;
    [[nodiscard]] std::string name() const;
    [[nodiscard]] std::string path() const;
    // Position in the build list; -1 for scenes outside it.
    [[nodiscard]] int buildIndex() const;
    [[nodiscard]] bool isLoaded() const;
    [[nodiscard]] int rootCount() const;
    [[nodiscard]] std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

  private:
    int handle_ = 0;
};

class SceneManager {
  public:
    // Loads at the end of the current frame (after the deferred destroys).
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Reads the file in the frame's scene-load step, then activates it in the next frame's
    // (once allowSceneActivation holds). A scene that cannot be loaded gives a done operation
    // carrying the error.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene);
    // Moves the source scene's objects into the destination, which the source then is part of.
    static bool MergeScenes(const Scene& source, const Scene& destination);

    [[nodiscard]] static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    [[nodiscard]] static Scene GetSceneByName(const std::string& name);
    [[nodiscard]] static Scene GetSceneByBuildIndex(int buildIndex);
    [[nodiscard]] static int sceneCount();
    [[nodiscard]] static Scene GetSceneAt(int index);
    [[nodiscard]] static int sceneCountInBuildSettings();
    [[nodiscard]] static std::string GetSceneNameByBuildIndex(int buildIndex);
    // An empty scene, loaded at once.
    static Scene CreateScene(const std::string& name);

    static Signal<Scene, LoadSceneMode>& sceneLoaded();
    static Signal<Scene>& sceneUnloaded();
    static Signal<Scene, Scene>& activeSceneChanged();
};

}  // namespace Engine
