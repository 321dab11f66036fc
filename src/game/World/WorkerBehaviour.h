#pragma once
// One worker: walks from the camp to its mine, cuts a load, carries it back to its drop-off spot,
// is paid for it there and walks back. The arrival tests run in Tick (from the controller); the
// two other steps are animation events of the worker's clips: ReturnToDeposit at the end of
// "Cut", GotToNextMine at the end of "Deposit".
//
//   worker->Init(controller._speed, controller._ratio);   // right after the copy is made
//   worker->ApplySpeedBoost(speed, ratio);                 // every later speed change
//
// WorkerRessourcesScript is the load it carries, coloured with its mine's material.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/MeshRenderer.h"
#include "platform/engine/graphics/ParticleSystem.h"
#include "platform/engine/navigation/NavigationAgent.h"

namespace Dunmere {

class ArtefactManager;
class CurrencyManager;
class DepositScript;
class MineScript;
class RessourcesManager;

// The load a worker carries: its pieces take the mine's material; the extra pieces show only
// while the timed profit boost runs.
class WorkerRessourcesScript final : public Engine::Behaviour {
  public:
    std::vector<Engine::Ref<Engine::MeshRenderer>> _meshRenderers;
    std::vector<Engine::Ref<Engine::GameObject>> _ressources;

    void SetMaterial(Engine::Material* material);
    void ShowExtraLoad(bool shown);
};

class WorkerBehaviour final : public Engine::Behaviour {
  public:
    enum class WorkerState { Walking, Cutting, Returning, Stocking };

    static constexpr const char* CutTrigger = "Cut";
    static constexpr const char* DepositTrigger = "Deposit";
    // A worker this close to its destination has arrived.
    static constexpr float ArrivalDistance = 2.0f;

    Engine::Ref<Engine::NavigationAgent> _navigationAgent;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::GameObject> _goldenPickaxe;
    Engine::Ref<Engine::GameObject> _normalPickaxe;
    // The coin pop-up, taken from the object pool.
    Engine::Ref<Engine::GameObject> _fxTemplate;
    Engine::Ref<Engine::GameObject> _fxSpeedBoost;
    Engine::Ref<Engine::GameObject> _fxProfitBoost;
    Engine::Ref<Engine::ParticleSystem> _fxProfit;
    Engine::Ref<Engine::ParticleSystem> _fxSpeed;
    Engine::Ref<Engine::ParticleSystem> _fxMining;
    Engine::Ref<WorkerRessourcesScript> _workerRessourcesScript;
    // The worker's drop-off spot at the camp.
    Engine::Ref<Engine::Transform> _ressourceStock;
    Engine::Ref<MineScript> _currentMine;
    glm::vec3 _currentDestination{0.0f};
    WorkerState _currentState = WorkerState::Walking;
    float _coefValue = 1.0f;
    float _coefSpeed = 1.0f;
    bool _needToChangeMine = false;

    // A load was paid: the mine it came from and the coins added (raised after the payment,
    // before the worker chooses its next mine). For whoever follows the map's income.
    Engine::Signal<const MineScript&, std::uint64_t> LoadDelivered;

    // Right after the worker is made. A template without its agent or animator is an error of
    // the map naming the field.
    void Init(float speed, float ratio);
    // Once per frame from the controller: the arrival tests.
    void Tick();
    void ApplySpeedBoost(float speed, float ratio);

    // Animation events.
    void ReturnToDeposit();
    void GotToNextMine();

    // Handlers.
    void OnNewMineDiscovered();
    void PlaySpeedFX();
    void PlayProfitFX();
    void ShowGoldenPickaxe();
    // The timed boosts' looks (the controller applies the speed).
    void OnSpeedBoostActivate();
    void OnSpeedBoostEnd();
    void OnProfitBoostActivate();
    void OnProfitBoostEnd();

    [[nodiscard]] WorkerState state() const { return _currentState; }
    // The coins the last delivery paid.
    [[nodiscard]] std::uint64_t lastPayment() const { return lastPayment_; }

  private:
    void NextMine();
    void WalkTo(glm::vec3 destination);
    void WalkToMine();
    void ShowCoinFX(const std::string& value);

    Engine::Ref<RessourcesManager> _ressourcesManager;
    Engine::Ref<DepositScript> _depositScript;
    Engine::Ref<CurrencyManager> _currencyManager;
    Engine::Ref<ArtefactManager> _artefactManager;
    std::uint64_t lastPayment_ = 0;
    // A worker never unbinds while its scene lives; these go with it.
    std::vector<Engine::Connection> bindings_;
};

void RegisterWorkerTypes();

}  // namespace Dunmere

template <>
struct Engine::EnumNames<Dunmere::WorkerBehaviour::WorkerState> {
    static constexpr bool defined = true;
    static constexpr std::array<std::pair<Dunmere::WorkerBehaviour::WorkerState, const char*>, 4>
    Names() {
        using S = Dunmere::WorkerBehaviour::WorkerState;
        return {{{S::Walking, "Walking"},
                 {S::Cutting, "Cutting"},
                 {S::Returning, "Returning"},
                 {S::Stocking, "Stocking"}}};
    }
};
