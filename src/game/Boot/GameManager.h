#pragma once
// GameManager: a map scene's entry point. When the scene's objects are created it fixes the frame
// rate, takes the map's key prefix from the scene's name, restores the game-wide progression
// flags, starts both boost multipliers from 1, binds them to the boosts and initialises the map's
// managers in their fixed order (MapInitOrder). Each frame it quits on Escape (the device's back
// button) and ticks the managers that need it; each physics step it ticks the camera.
//
//   GameManager::LoadMap(2);                          // another map, through the loader
//   GameManager::DisplayInterstitial("Level Up Inter");
//
// Its statics live in the game's process state (Dunmere::Game().game). Main thread only.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"

namespace Dunmere {

class CameraController;
class PermanentProfitBoost;
class PopUpProfitBoost;
class PopUpSpeedBoost;
class RessourcesManager;
class WorkersController;

class GameManager final : public Engine::Behaviour {
  public:
    static constexpr const char* HasAscendedKey = "has_ascended";
    static constexpr const char* HasArtifactKey = "has_artifact";
    static constexpr const char* LastUnlockMapKey = "last_unlock_map";
    static constexpr int TargetFrameRate = 60;

    // The map start, steps 1 to 7.
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Loads the map at this build index through the bootstrap's loader.
    static void LoadMap(int index);
    // Shows an interstitial (paced, with the loading screen); the time scale is 1 afterwards.
    static void DisplayInterstitial(const std::string& location);

    // The boost handlers: profit doubles and halves (never below 1); speed goes × and ÷ 1.5
    // (never below 1.0).
    static void IncreaseProfitMultiplier();
    static void DecreaseProfitMultiplier();
    static void IncreaseSpeedMultiplier();
    static void DecreaseSpeedMultiplier();

    // The restore steps of the map start.
    void PatchData();
    void UpdateLastMapUnlocked();

    // Whether the managers' Init order ran (false when managers were missing).
    [[nodiscard]] bool managersInitialised() const { return managersInitialised_; }

  private:
    void LookUpManagers();
    void BindBoosts();
    // The coin rate's counts and its recomputation on a new resource point.
    void BindRate();

    Engine::Ref<CameraController> _cameraController;
    Engine::Ref<WorkersController> _workersController;
    Engine::Ref<PermanentProfitBoost> _permanentProfitBoost;
    Engine::Ref<PopUpProfitBoost> _popUpProfitBoost;
    Engine::Ref<PopUpSpeedBoost> _popUpSpeedBoost;
    Engine::Ref<RessourcesManager> _ressourcesManager;

    bool managersInitialised_ = false;
};

// Registers the boot types: the loader, its panel and the game manager (idempotent).
void RegisterBootTypes();

}  // namespace Dunmere
