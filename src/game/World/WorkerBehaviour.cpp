/*
 * Drives one worker round its loop: walk to a mine, cut, carry the load back, get paid. Tick makes
 * the two transitions on arrival and triggers the matching animation; ReturnToDeposit and
 * GotToNextMine make the other two and ignore a call that comes in the wrong state. Init has to
 * run first, because it finds the managers and the drop-off spot that the later steps use. A newly
 * enabled point does not interrupt a worker that has a mine; it only marks the worker to choose
 * again after its next payment.
 */
#include "game/World/WorkerBehaviour.h"

#include <glm/gtc/quaternion.hpp>

#include "game/Boot/GameState.h"
#include "game/Economy/BigInteger.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Economy/LevelManager.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/PoolManager.h"
#include "game/World/DepositScript.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkerArithmetic.h"
#include "game/World/WorkerFX.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

// A null material leaves the load looking as it did.
void WorkerRessourcesScript::SetMaterial(Engine::Material* material) {
    if (material == nullptr) {
        return;
    }
    for (const auto& mesh : _meshRenderers) {
        if (mesh) {
            mesh->material = Engine::Ref<Engine::Material>(material);
        }
    }
}

void WorkerRessourcesScript::ShowExtraLoad(bool shown) {
    for (const auto& piece : _ressources) {
        if (piece) {
            piece->SetActive(shown);
        }
    }
}

// Order matters here: the managers come first, because the drop-off spot, the signal connections,
// the artefact speed boost and the choice of mine all read them. They are used straight away, so
// they must already exist when a worker is initialised.
void WorkerBehaviour::Init(float speed, float ratio) {
    if (!_navigationAgent) {
        throw ConfigurationError(*this, "_navigationAgent", "is not set");
    }
    if (!_animator) {
        throw ConfigurationError(*this, "_animator", "is not set");
    }
    // 1.
    _depositScript = Engine::Ref<DepositScript>(Find<DepositScript>());
    _ressourcesManager = Engine::Ref<RessourcesManager>(Find<RessourcesManager>());
    _currencyManager = Engine::Ref<CurrencyManager>(Find<CurrencyManager>());
    _artefactManager = Engine::Ref<ArtefactManager>(Find<ArtefactManager>());
    // 2.
    _ressourceStock = Engine::Ref<Engine::Transform>(_ressourcesManager->RandomStockTransform());
    // 3. The upgraders' UpgradeSpeed and UpgradeProfit reach every worker's PlaySpeedFX and
    // PlayProfitFX: the upgraders bind them.
    bindings_.push_back(
        _ressourcesManager->NewRessourceEnabled.Connect([this] { OnNewMineDiscovered(); }));
    // The signal covers profit boosts gained from now on; the test that follows covers one the
    // player already holds when this worker appears.
    bindings_.push_back(
        _artefactManager->OnUpgradeProfitBoost.Connect([this] { ShowGoldenPickaxe(); }));
    // 4.
    if (_artefactManager->profitBoost > 1.0f) {
        ShowGoldenPickaxe();
    }
    // 5.
    ApplySpeedBoost(speed, ratio);
    // 6.
    NextMine();
    // With no mine enabled yet, the worker gets no destination here, and OnNewMineDiscovered sends
    // it off later.
    if (_currentMine) {
        _currentState = WorkerState::Walking;
        WalkToMine();
    }
}

void WorkerBehaviour::Tick() {
    if (!_navigationAgent || !_navigationAgent->hasPath()) {
        return;
    }
    const glm::vec3 here = transform()->position();
    // Measured on the ground plane only, so a difference in height between the worker and its
    // target does not delay the arrival.
    const glm::vec2 offset{here.x - _currentDestination.x, here.z - _currentDestination.z};
    if (glm::length(offset) > ArrivalDistance) {
        return;
    }
    // Changing the state along with the trigger makes each arrival fire once: the worker stays
    // within range on later frames, but Cutting and Stocking match neither branch.
    if (_currentState == WorkerState::Walking && _currentMine) {
        _currentState = WorkerState::Cutting;
        _animator->SetTrigger(CutTrigger);
    } else if (_currentState == WorkerState::Returning) {
        _currentState = WorkerState::Stocking;
        _animator->SetTrigger(DepositTrigger);
    }
}

// Speed and acceleration are computed from the given base speed on every call, so repeated calls
// do not compound the boosts. The animation takes the ratio as passed, without the worker's
// coefficient or the artefact boost.
void WorkerBehaviour::ApplySpeedBoost(float speed, float ratio) {
    if (_animator) {
        _animator->SetSpeed(ratio);
    }
    const float artefactBoost = _artefactManager ? _artefactManager->speedBoost : 1.0f;
    const WalkSpeed walk =
        WorkerWalkSpeed(_coefSpeed, artefactBoost, speed, Game().game.speedMultiplier);
    if (_navigationAgent) {
        _navigationAgent->SetSpeed(walk.speed);
        _navigationAgent->SetAcceleration(walk.acceleration);
    }
}

// Works only from Cutting, so a second call during the walk back changes nothing. The destination
// is the drop-off spot drawn in Init, which the worker keeps from load to load.
void WorkerBehaviour::ReturnToDeposit() {
    if (_currentState != WorkerState::Cutting) {
        return;
    }
    if (_fxMining) {
        _fxMining->Play();
    }
    _currentState = WorkerState::Returning;
    if (_ressourceStock) {
        WalkTo(_ressourceStock->position());
    }
}

// Ends a delivery and starts the next trip. Everything that depends on the delivered load, meaning
// the deposit, the payment and the signal, has to come before NextMine, which may replace
// _currentMine.
void WorkerBehaviour::GotToNextMine() {
    if (_currentState != WorkerState::Stocking || !_currentMine) {
        return;
    }
    // 1.
    if (_depositScript) {
        _depositScript->StockResource(_currentMine->mineType);
    }
    // 2. One experience point for the player.
    if (auto* level = TryFind<LevelManager>()) {
        level->AddXP();
    }
    // 3.
    lastPayment_ =
        LoadPayment(_currentMine->ressourceValue, _currencyManager->GetProfit(),
                    _artefactManager->profitBoost, Game().game.profitMultiplier, _coefValue);
    const BigInteger paid(lastPayment_);
    _currencyManager->AddCoins(paid);
    // Sent after the coins are handed over and while _currentMine is still the mine the load came
    // from.
    LoadDelivered.Emit(*_currentMine, lastPayment_);
    // 4.
    ShowCoinFX(CurrencyManager::GetSuffix(paid.ToString()));
    // 5.
    if (_needToChangeMine) {
        // The change waits until this point so that a load is paid at the value of the mine where
        // it was cut. Without the flag the worker goes back to the same mine.
        NextMine();
    }
    // 6.
    _currentState = WorkerState::Walking;
    WalkToMine();
}

// When no mine is enabled, the early return leaves both the current mine and _needToChangeMine
// untouched, so a pending change is not lost.
void WorkerBehaviour::NextMine() {
    if (!_ressourcesManager || _ressourcesManager->EnabledMineCount() == 0) {
        return;
    }
    // The choice goes to the mine with the fewest workers sent, which spreads them out: with
    // counts of 3, 2 and 2 the second mine is taken.
    _currentMine = Engine::Ref<MineScript>(_ressourcesManager->BestAvailableMine());
    _needToChangeMine = false;
    if (_currentMine && _depositScript && _workerRessourcesScript) {
        // The carried load takes the deposit's material for this type of mine, so it has to be set
        // again whenever the mine changes.
        _workerRessourcesScript->SetMaterial(_depositScript->MaterialFor(_currentMine->mineType));
    }
}

void WorkerBehaviour::WalkTo(glm::vec3 destination) {
    // Tick measures arrival against this stored copy, so it must match the agent's destination;
    // changing one without the other would break the arrival test.
    _currentDestination = destination;
    _navigationAgent->SetDestination(destination);
}

void WorkerBehaviour::WalkToMine() {
    if (!_currentMine) {
        return;
    }
    // The mine's spot is preferred; a mine without one is approached at its own position.
    const Engine::Transform* spot = _currentMine->spawnTransform.get();
    WalkTo(spot != nullptr ? spot->position() : _currentMine->transform()->position());
}

// Runs for every enabled point, excavations included, because the signal does not say which kind
// it was. A worker with a mine finishes its current round first, while an idle one tries to set
// off at once.
void WorkerBehaviour::OnNewMineDiscovered() {
    _needToChangeMine = true;
    if (!_currentMine) {
        NextMine();
        if (_currentMine) {
            _currentState = WorkerState::Walking;
            WalkToMine();
        }
    }
}

// Purely visual: the coins are already paid, so a missing template or a pool that returns nothing
// just skips the pop-up.
void WorkerBehaviour::ShowCoinFX(const std::string& value) {
    if (!_fxTemplate) {
        return;
    }
    // In glm the first quaternion argument is w, so (1, 0, 0, 0) means no rotation.
    Engine::GameObject* pop =
        PoolManager::Spawn(*_fxTemplate, transform()->position(), glm::quat(1, 0, 0, 0));
    if (pop == nullptr) {
        return;
    }
    if (auto* label = pop->GetComponent<CoinFXScript>()) {
        label->Init(value);
    }
}

void WorkerBehaviour::PlaySpeedFX() {
    if (_fxSpeed) {
        _fxSpeed->Play();
    }
}

void WorkerBehaviour::PlayProfitFX() {
    if (_fxProfit) {
        _fxProfit->Play();
    }
}

// Both models follow the same test, so the golden and the normal pickaxe are never switched on
// together, and the method can be called again at any time.
void WorkerBehaviour::ShowGoldenPickaxe() {
    const bool golden = _artefactManager && _artefactManager->profitBoost > 1.0f;
    if (_goldenPickaxe) {
        _goldenPickaxe->SetActive(golden);
    }
    if (_normalPickaxe) {
        _normalPickaxe->SetActive(!golden);
    }
}

void WorkerBehaviour::OnSpeedBoostActivate() {
    if (_fxSpeedBoost) {
        _fxSpeedBoost->SetActive(true);
    }
}

void WorkerBehaviour::OnSpeedBoostEnd() {
    if (_fxSpeedBoost) {
        _fxSpeedBoost->SetActive(false);
    }
}

// Changes only what the player sees. The payment's multiplier is read from the game state in
// GotToNextMine, not from these objects.
void WorkerBehaviour::OnProfitBoostActivate() {
    if (_workerRessourcesScript) {
        _workerRessourcesScript->ShowExtraLoad(true);
    }
    if (_fxProfitBoost) {
        _fxProfitBoost->SetActive(true);
    }
}

void WorkerBehaviour::OnProfitBoostEnd() {
    if (_workerRessourcesScript) {
        _workerRessourcesScript->ShowExtraLoad(false);
    }
    if (_fxProfitBoost) {
        _fxProfitBoost->SetActive(false);
    }
}

// Init names _navigationAgent and _animator in its configuration errors with the same strings as
// here, so renaming either field means changing both places.
void RegisterWorkerTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<WorkerRessourcesScript, Engine::Behaviour>("WorkerRessourcesScript")
        .Field("_meshRenderers", &WorkerRessourcesScript::_meshRenderers)
        .Field("_ressources", &WorkerRessourcesScript::_ressources);
    registry.Add<WorkerBehaviour, Engine::Behaviour>("WorkerBehaviour")
        .Field("_navigationAgent", &WorkerBehaviour::_navigationAgent)
        .Field("_animator", &WorkerBehaviour::_animator)
        .Field("_goldenPickaxe", &WorkerBehaviour::_goldenPickaxe)
        .Field("_normalPickaxe", &WorkerBehaviour::_normalPickaxe)
        .Field("_fxTemplate", &WorkerBehaviour::_fxTemplate)
        .Field("_fxSpeedBoost", &WorkerBehaviour::_fxSpeedBoost)
        .Field("_fxProfitBoost", &WorkerBehaviour::_fxProfitBoost)
        .Field("_fxProfit", &WorkerBehaviour::_fxProfit)
        .Field("_fxSpeed", &WorkerBehaviour::_fxSpeed)
        .Field("_fxMining", &WorkerBehaviour::_fxMining)
        .Field("_workerRessourcesScript", &WorkerBehaviour::_workerRessourcesScript)
        .Field("_coefValue", &WorkerBehaviour::_coefValue)
        .Field("_coefSpeed", &WorkerBehaviour::_coefSpeed)
        .Method("ReturnToDeposit", &WorkerBehaviour::ReturnToDeposit)
        .Method("GotToNextMine", &WorkerBehaviour::GotToNextMine);
}

}  // namespace Dunmere
