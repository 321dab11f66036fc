/*
 * Walks the explorer to one point and turns its arrival into a discovery. Init fixes the target
 * and the speeds, Update measures the distance each frame, and the switch to Discovering starts
 * the routine that informs the resource manager, camera and fog before it frees the upgrade. Init
 * has to run before each trip: an explorer reused from the pool still carries the Discovering
 * state of its last one, and Update ignores that state.
 */
#include "game/World/ScoutBehaviour.h"

#include <typeinfo>

#include "game/Boot/GameState.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/PoolManager.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/View/CameraController.h"
#include "game/World/FogManager.h"
#include "game/World/RessourceScript.h"
#include "game/World/RessourcesManager.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

// The typeid test compares the exact dynamic type, so a class derived from MineScript would not
// count as a mine here.
DiscoveryFlight DiscoveryFlightFor(const RessourceScript& point) {
    return {point.transform()->position(), typeid(point) == typeid(MineScript)};
}

void ScoutBehaviour::Init(RessourceScript* ressource, float speed, float ratio) {
    if (!_navigationAgent) {
        throw ConfigurationError(*this, "_navigationAgent", "is not set");
    }
    if (!_animator) {
        throw ConfigurationError(*this, "_animator", "is not set");
    }
    // 1.
    _cameraController = Engine::Ref<CameraController>(TryFind<CameraController>());
    _currentRessource = Engine::Ref<RessourceScript>(ressource);
    _currentState = WorkerState::Walking;
    if (_meshHolder) {
        _meshHolder->SetActive(true);
    }
    // 2.
    if (ressource != nullptr) {
        const Engine::Transform* spot = ressource->spawnTransform.get();
        _currentDestination =
            spot != nullptr ? spot->position() : ressource->transform()->position();
    } else {
        // With no point to walk to, the explorer's own position is the target, so it counts as
        // arrived as soon as the agent reports a path.
        _currentDestination = transform()->position();
    }
    // 3. Fixed for the whole trip.
    _animator->SetSpeed(ratio);
    _navigationAgent->SetSpeed(speed);
    _navigationAgent->SetAcceleration(speed * 4.0f);
    // 4.
    _navigationAgent->SetDestination(_currentDestination);
}

void ScoutBehaviour::Update() {
    if (!_navigationAgent || !_navigationAgent->hasPath() ||
        _currentState != WorkerState::Walking) {
        return;
    }
    const glm::vec3 here = transform()->position();
    // Height is left out, so a point above or below the explorer can still be reached. An offset
    // of (2, 2.5) has length 3.2 and arrives; (3, 2) has length 3.6 and does not.
    const glm::vec2 offset{here.x - _currentDestination.x, here.z - _currentDestination.z};
    if (glm::length(offset) > ArrivalDistance) {
        return;
    }
    // The state changes before the routine starts, so the next Update returns early and one
    // arrival gives one discovery.
    _currentState = WorkerState::Discovering;
    StartCoroutine(Discover());
}

Engine::Routine ScoutBehaviour::Discover() {
    auto* ressources = TryFind<RessourcesManager>();
    // 1, 2.
    if (ressources != nullptr) {
        // The point must be enabled before the signal goes out, because workers without a mine
        // answer it by asking at once for the best enabled one.
        ressources->OnEndExploration();
        ressources->NewRessourceEnabled.Emit();
    }
    // 3.
    if (_cameraController && _currentRessource) {
        const DiscoveryFlight flight = DiscoveryFlightFor(*_currentRessource);
        _cameraController->OnNewMineDiscovered(flight.position, flight.isMine);
    }
    // 4.
    if (auto* fog = TryFind<FogManager>()) {
        fog->OnNewMineDiscovered();
    }
    // 5.
    if (_meshHolder) {
        _meshHolder->SetActive(false);
    }
    // This routine runs on the explorer itself, so the despawn delay (2 s) has to stay longer than
    // the wait below (1 s) for the steps after it.
    PoolManager::Despawn(gameObject(), DespawnAfter);
    // 6.
    co_await Engine::WaitForSeconds{FreeUpgradeAfter};
    // 7.
    if (Game().tutorial._isTuto) {
        if (auto* tutorial = TryFind<TutorialManager>();
            tutorial != nullptr && tutorial->TutoWorker1.ListenerCount() > 0) {
            tutorial->TutoWorker1.Emit();
        }
    }
    // 8.
    if (auto* upgrader = TryFind<ScoutUpgrader>()) {
        upgrader->IsExploring(false);
    }
}

void RegisterScoutTypes() {
    Engine::TypeRegistry::Global()
        .Add<ScoutBehaviour, Engine::Behaviour>("ScoutBehaviour")
        .Field("_navigationAgent", &ScoutBehaviour::_navigationAgent)
        .Field("_animator", &ScoutBehaviour::_animator)
        .Field("_meshHolder", &ScoutBehaviour::_meshHolder);
}

}  // namespace Dunmere
