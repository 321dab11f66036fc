#pragma once
// The map's workers: re-created on every start from the saved counts, walking between their mine
// and the camp, paid per delivered load; the common walking speed and its upgrade; the player's
// taps, each a short speed-up of every worker; and the explorers sent from the explorer upgrade.
//
// Saved: "<map>_worker_speed" (5), "<map>_worker_anim_ratio" (1), "<map>_number_of_workers" (0),
// and game-wide "number_of_speed_workers", "number_of_strong_workers" (0) and "tap_count" (0).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/World/WorkerArithmetic.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"

namespace Dunmere {

class ArtefactManager;
class CampScript;
class FXTapUI;
class PopUpProfitBoost;
class PopUpSpeedBoost;
class RessourceScript;
class RessourcesManager;
class WorkerBehaviour;

class WorkersController final : public Engine::Behaviour {
  public:
    // Every worker of the map, in creation order.
    std::vector<Engine::Ref<WorkerBehaviour>> workers;
    // Highest walking speed; set on the map.
    float _maxSpeed = 11.15f;
    // The workers' base walking speed; saved.
    float _speed = 5.0f;
    // Where new workers and explorers appear; set on the map.
    Engine::Ref<Engine::Transform> _spawnPoint;
    Engine::Ref<Engine::GameObject> _workerTemplate;
    Engine::Ref<Engine::GameObject> _speedWorkerTemplate;
    Engine::Ref<Engine::GameObject> _strongWorkerTemplate;
    Engine::Ref<Engine::GameObject> _explorerTemplate;
    // Upper bound of the tap multiplier; set on the map.
    float _maxSpeedMultiplier = 3.0f;
    Engine::Ref<FXTapUI> _fxTapUi;
    // The workers' animation speed; saved.
    float _ratio = 1.0f;
    // Normal workers of this map (the camp's limit counts these only); saved.
    int numWorkers = 0;
    // Speed and strong workers, the same count on every map; saved game-wide.
    int numSpeedWorkers = 0;
    int numStrongWorkers = 0;
    // Taps not yet reported; saved game-wide.
    int _tapCount = 0;

    // The camp button is due: the workers fill the camp and it is below its top level. The worker
    // upgrader listens and shows the camp button in place of its own.
    Engine::Signal<> BaseUpgradeButtonDue;
    // A worker was made and started (re-created, bought or won).
    Engine::Signal<WorkerBehaviour&> WorkerCreated;

    // Map start (ninth in the map's order).
    void Init();
    // Once per frame from the game manager: taps, the workers' ticks, the tap speed-up's fall.
    void Tick();

    // The worker upgrade: one more normal worker, when the camp has room.
    [[nodiscard]] bool CanSpawnWorker() const;
    void SpawnWorker();
    // The speed upgrade.
    void SpeedBoost();
    // Workers won from artefacts (no limit); the camera first flies to the spawn point.
    void SpawnSpeedWorker();
    void SpawnStrongWorker();
    // The explorer upgrade sends an explorer from the spawn point to the point (nothing for no
    // point): a copy of the explorer template from its pool, at the top speed × 0.75 with the
    // animation speed 1.75.
    void SpawnExplorer(RessourceScript* ressource);
    // Raises BaseUpgradeButtonDue when no more worker may be added and the camp can still grow.
    void CanShowBaseUpgradeButton();

    // The pop-up boosts' reactions (bound to their events at Init).
    void OnProfitBoostActivate();
    void OnProfitBoostEnd();
    void OnSpeedBoostActivate();
    void OnSpeedBoostEnd();

    [[nodiscard]] int WorkerCount() const { return static_cast<int>(workers.size()); }
    [[nodiscard]] float tapMultiplier() const { return tapSpeed_.multiplier(); }
    // Whether the re-creation of the saved workers has made its last worker.
    [[nodiscard]] bool respawnDone() const { return respawnDone_; }

    void Start() override;
    void OnDestroy() override;

  private:
    // Binds the pop-up boosts' events to the four reactions (a map may lack a boost).
    void BindBoosts();
    // The saved speed, animation speed and counts.
    void PatchData();
    void StartRespawn();
    // The saved workers again, once a mine is enabled, 0.25 s of real time apart.
    Engine::Routine SpawnWorkers();
    // A worker of the template's kind at the spawn point, appended and started.
    WorkerBehaviour* CreateWorker(const Engine::Ref<Engine::GameObject>& workerTemplate,
                                  const char* field);
    // The template must hold a WorkerBehaviour (an error of the map naming the field).
    void CheckTemplate(const Engine::Ref<Engine::GameObject>& workerTemplate,
                       const char* field) const;
    // The explorer template must hold a ScoutBehaviour.
    void CheckExplorerTemplate() const;
    void HandleInput();
    void FlyCameraToSpawnPoint();
    void OnTap(glm::vec3 screenPoint, bool touch);
    void ApplySpeedToAll(float speed, float ratio);
    // The speed the boost reactions give: the base speed, its animation speed from the top speed.
    void ApplyBaseSpeed();

    Engine::Ref<RessourcesManager> _ressourcesManager;
    Engine::Coroutine spawning_;
    bool respawnDone_ = false;
    bool respawnPending_ = false;
    bool started_ = false;
    // The map's key prefix, read at Init.
    std::string prefix_;
    TapSpeed tapSpeed_;
    TouchTapDetector touchTaps_;
    // The mouse press under way began over the interface.
    bool mousePressOnUi_ = false;
    Engine::Ref<CampScript> _campScript;
    Engine::Ref<ArtefactManager> _artefactManager;
    Engine::Ref<PopUpProfitBoost> _popUpProfitBoost;
    Engine::Ref<PopUpSpeedBoost> _popUpSpeedBoost;
    std::vector<Engine::Connection> boostBindings_;
};

void RegisterWorkersControllerTypes();

}  // namespace Dunmere
