#pragma once
// MapLoader: the bootstrap scene's loader of map scenes. It keeps its object (and the two loading
// screens under it) across every scene load. At creation it starts the monetization front without
// waiting for it, reads the map loaded last ("last_loaded_scene_index", default 1) and loads it
// behind the first-load screen once the front is ready or after at most 50 polls of 0.1 s of game
// time, always after a further 1.5 s of real time. LoadNewMap changes the map behind the
// switch-map screen, whose animator is told "Close" once the new scene is there.
//
//   GameManager::LoadMap(2);    // finds the loader and calls LoadNewMap(2)
//
// Maps are the build list's scenes from index 1 on (index 0 is the bootstrap). A request for any
// other index is refused with an error and stores nothing; a stored index that is not a map reads
// as 1; a request while a map is loading is ignored with a warning. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

class MapLoader final : public Engine::Behaviour {
  public:
    static constexpr const char* LastLoadedSceneKey = "last_loaded_scene_index";
    // Readiness polls of the front before the first load, and the pause between two.
    static constexpr int MaxReadinessPolls = 50;
    static constexpr float ReadinessPollSeconds = 0.1f;
    // Real time the first-load screen stays up before the map starts loading.
    static constexpr float FirstLoadRealSeconds = 1.5f;

    // The parameter id of the switch-map screen's trigger "Close".
    [[nodiscard]] static int Close();

    Engine::Ref<Engine::GameObject> _firstLoadingScreen;
    Engine::Ref<Engine::GameObject> _switchMapLoadingScreen;
    Engine::Ref<Engine::Animator> _animator;

    void Awake() override;

    // Loads the map at this build index behind the switch-map screen; the index is stored first.
    void LoadNewMap(int index);
    // Reads the stored index of the map to load.
    void PatchData();

    [[nodiscard]] int sceneIndex() const { return _sceneIndex; }
    // A map scene is loading (the first load or a switch) and is not there yet.
    [[nodiscard]] bool isLoading() const;
    // Polls of the front the first load made before it went on (for tools and tests).
    [[nodiscard]] int readinessPolls() const { return readinessPolls_; }

    // Whether a build index is a map: 1 up to the first developer scene (or the list's end).
    [[nodiscard]] static bool IsMapIndex(int index);
    // The build index after the last map: the first scene that is not a map, else the list's
    // size.
    [[nodiscard]] static int MapsEnd();
    // The scenes that are not maps come after the maps in the build list: the SDK's own scenes
    // (loaded over a map, such as the cross-promotion interstitial) and the developer scenes
    // (opened with --scene).
    [[nodiscard]] static bool IsDeveloperScene(const std::string& name);
    [[nodiscard]] static bool IsServiceScene(const std::string& name);

  private:
    Engine::Routine FirstLoad();
    Engine::Routine SwitchMap();
    // Drops the load in progress when it is this one (a later switch may have replaced it).
    void Forget(const std::shared_ptr<Engine::AsyncOperation>& operation);

    int _sceneIndex = 1;
    int readinessPolls_ = 0;
    std::shared_ptr<Engine::AsyncOperation> loading_;
};

}  // namespace Dunmere
