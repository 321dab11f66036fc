/*
 * Creates the map's workers, feeds them speed changes and turns player taps into a temporary
 * boost. Init checks the templates and loads the saved values, then a coroutine re-creates the
 * workers one by one through CreateWorker, which purchases use too. Each Tick reads input first,
 * then moves the workers on, then lets the tap multiplier fall and sends the resulting speed to
 * the whole list. Upgrades and boost events push speeds through the same ApplySpeedToAll. The base
 * speed in _speed changes only by loading or upgrading; taps and boosts leave it alone.
 */
#include "game/World/WorkersController.h"

#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "game/Boot/GameState.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/Excavation/ArtefactManager.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/FeedbackHaptic/FeedbackHapticHandler.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/PoolManager.h"
#include "game/View/CameraController.h"
#include "game/World/CampScript.h"
#include "game/World/RessourcesManager.h"
#include "game/World/ScoutBehaviour.h"
#include "game/World/VIPController.h"
#include "game/World/WorkerBehaviour.h"
#include "game/World/WorkerFX.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/Input.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/Extensions/EventSystemExtensions.h"
#include "sdk/toolkit/Runtime/GameTimer.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

// These three are appended to the map's prefix, so each map keeps its own values. Changing the
// text of a key makes existing saves fall back to the defaults.
constexpr const char* kSpeedSuffix = "_worker_speed";
constexpr const char* kRatioSuffix = "_worker_anim_ratio";
constexpr const char* kWorkersSuffix = "_number_of_workers";
// Used without a prefix, so these values are shared by all maps.
constexpr const char* kSpeedWorkersKey = "number_of_speed_workers";
constexpr const char* kStrongWorkersKey = "number_of_strong_workers";
constexpr const char* kTapCountKey = "tap_count";
// Real time between two re-created workers.
constexpr float kRespawnInterval = 0.25f;

bool PointerOverUserInterface() {
    return Vorlin::Tools::Extensions::EventSystemExtensions::IsTouchOverUIObject(
        Engine::EventSystem::current());
}

TouchTapDetector::Phase PhaseOf(Engine::TouchPhase phase) {
    switch (phase) {
        case Engine::TouchPhase::Began:
            return TouchTapDetector::Phase::Began;
        case Engine::TouchPhase::Moved:
            return TouchTapDetector::Phase::Moved;
        case Engine::TouchPhase::Stationary:
            return TouchTapDetector::Phase::Stationary;
        case Engine::TouchPhase::Ended:
            return TouchTapDetector::Phase::Ended;
        // Canceled leaves the switch and shares the final return with a phase value the switch
        // does not list.
        case Engine::TouchPhase::Canceled:
            break;
    }
    return TouchTapDetector::Phase::Canceled;
}

}  // namespace

// Boosts are bound first, then the spawn point and templates are checked, so a faulty map setup
// throws before the save is read or a worker is made.
void WorkersController::Init() {
    // OnDestroy takes an empty prefix as the sign that Init never ran, so it must be set here
    // before the rest.
    prefix_ = Game().game.sceneName;
    // 1. The pop-up boosts' reactions, bound after the game manager's multiplier handlers: the
    // multipliers have changed when the workers react.
    BindBoosts();
    if (!_spawnPoint) {
        throw ConfigurationError(*this, "_spawnPoint", "is not set");
    }
    CheckTemplate(_workerTemplate, "_workerTemplate");
    CheckTemplate(_speedWorkerTemplate, "_speedWorkerTemplate");
    CheckTemplate(_strongWorkerTemplate, "_strongWorkerTemplate");
    CheckExplorerTemplate();
    // 2.
    _fxTapUi = Engine::Ref<FXTapUI>(TryFind<FXTapUI>());
    _campScript = Engine::Ref<CampScript>(Find<CampScript>());
    _artefactManager = Engine::Ref<ArtefactManager>(Find<ArtefactManager>());
    // The respawn routine polls this reference for enabled mines, so it has to be in place before
    // the routine can make progress.
    _ressourcesManager = Engine::Ref<RessourcesManager>(Find<RessourcesManager>());
    // 3.
    PatchData();
    // 4.
    tapSpeed_.Reset();
    _tapCount = DataSave::Get(kTapCountKey, 0);
    // 5. A map's objects come alive after the map start that calls Init: the routine then
    // starts with the controller (it waits for a mine first in any case).
    respawnDone_ = false;
    // Init and Start can come in either order. The pending flag lets Start launch the routine if
    // it comes second; if Start has already run on an active object, Init launches it here.
    respawnPending_ = true;
    if (gameObject()->activeInHierarchy() && started_) {
        StartRespawn();
    }
}

void WorkersController::BindBoosts() {
    // Emptied first, so that the list holds only the connections to the boosts found now.
    boostBindings_.clear();
    _popUpProfitBoost = Engine::Ref<PopUpProfitBoost>(TryFind<PopUpProfitBoost>());
    _popUpSpeedBoost = Engine::Ref<PopUpSpeedBoost>(TryFind<PopUpSpeedBoost>());
    if (_popUpProfitBoost) {
        boostBindings_.push_back(
            _popUpProfitBoost->ProfitBoost.Connect([this] { OnProfitBoostActivate(); }));
        boostBindings_.push_back(
            _popUpProfitBoost->ProfitBoostEnd.Connect([this] { OnProfitBoostEnd(); }));
    }
    if (_popUpSpeedBoost) {
        boostBindings_.push_back(
            _popUpSpeedBoost->SpeedBoost.Connect([this] { OnSpeedBoostActivate(); }));
        boostBindings_.push_back(
            _popUpSpeedBoost->SpeedBoostEnd.Connect([this] { OnSpeedBoostEnd(); }));
    }
}

void WorkersController::PatchData() {
    // The second argument is the value for a map without a save: speed 5, animation ratio 1 and no
    // workers.
    _speed = DataSave::Get(prefix_ + kSpeedSuffix, 5.0f);
    _ratio = DataSave::Get(prefix_ + kRatioSuffix, 1.0f);
    numWorkers = DataSave::Get(prefix_ + kWorkersSuffix, 0);
    numSpeedWorkers = DataSave::Get(kSpeedWorkersKey, 0);
    numStrongWorkers = DataSave::Get(kStrongWorkersKey, 0);
}

void WorkersController::Start() {
    started_ = true;
    if (respawnPending_) {
        StartRespawn();
    }
}

void WorkersController::StartRespawn() {
    // Cleared before the launch, so a later Start does not launch the routine a second time.
    respawnPending_ = false;
    spawning_ = StartCoroutine(SpawnWorkers());
}

void WorkersController::CheckTemplate(const Engine::Ref<Engine::GameObject>& workerTemplate,
                                      const char* field) const {
    if (!workerTemplate) {
        throw ConfigurationError(*this, field, "names no template");
    }
    if (workerTemplate->GetComponent<WorkerBehaviour>() == nullptr) {
        throw ConfigurationError(*this, field, "is a template without a WorkerBehaviour");
    }
}

// Waits for a first enabled mine, then makes strong, speed and normal workers in that order. With
// 1, 2 and 3 saved, six workers appear and the pauses add up to 1.5 s, since one follows the last
// worker too. Without saved workers respawnDone_ is set as soon as a mine is enabled. The counts
// are not changed here, because these workers are already part of them.
Engine::Routine WorkersController::SpawnWorkers() {
    co_await Engine::WaitUntil{
        [this] { return _ressourcesManager && _ressourcesManager->EnabledMineCount() > 0; }};
    struct Batch {
        const Engine::Ref<Engine::GameObject>* workerTemplate;
        const char* field;
        int count;
    };
    // Read once: the counts bought while the routine runs are made by their purchase.
    const Batch batches[] = {{&_strongWorkerTemplate, "_strongWorkerTemplate", numStrongWorkers},
                             {&_speedWorkerTemplate, "_speedWorkerTemplate", numSpeedWorkers},
                             {&_workerTemplate, "_workerTemplate", numWorkers}};
    for (const Batch& batch : batches) {
        for (int i = 0; i < batch.count; ++i) {
            CreateWorker(*batch.workerTemplate, batch.field);
            // Real time keeps the spacing the same when game time is slowed or paused.
            co_await Engine::WaitForSecondsRealtime{kRespawnInterval};
        }
    }
    respawnDone_ = true;
}

// Shared by the respawn and the purchases; it neither counts nor saves, which is left to the
// caller. The field name serves only to make the error point at the right template.
WorkerBehaviour* WorkersController::CreateWorker(
    const Engine::Ref<Engine::GameObject>& workerTemplate, const char* field) {
    CheckTemplate(workerTemplate, field);
    const glm::vec3 at = _spawnPoint ? _spawnPoint->position() : transform()->position();
    // glm takes w first, so this is the identity rotation.
    Engine::GameObject* copy = Engine::Instantiate(*workerTemplate, at, glm::quat(1, 0, 0, 0));
    auto* worker = copy != nullptr ? copy->GetComponent<WorkerBehaviour>() : nullptr;
    if (worker == nullptr) {
        throw ConfigurationError(*this, field, "could not be copied");
    }
    workers.emplace_back(worker);
    // Init comes before the boost looks and the signal, so listeners of WorkerCreated receive a
    // worker that already has its speed and its looks.
    worker->Init(_speed, _ratio);
    // A worker made while a pop-up boost runs wears its look at once (its speed already counts
    // the multiplier).
    if (_popUpProfitBoost && _popUpProfitBoost->HasBoost()) {
        worker->OnProfitBoostActivate();
    }
    if (_popUpSpeedBoost && _popUpSpeedBoost->HasBoost()) {
        worker->OnSpeedBoostActivate();
    }
    WorkerCreated.Emit(*worker);
    return worker;
}

// Input goes first so that a tap counts in the same frame's speed. The worker loop walks the
// vector directly: nothing reached from a worker's Tick may add to workers, as growth would
// invalidate the iteration.
void WorkersController::Tick() {
    HandleInput();
    for (const auto& worker : workers) {
        if (worker) {
            worker->Tick();
        }
    }
    tapSpeed_.Decay(_maxSpeedMultiplier);
    if (tapSpeed_.IsBoosting()) {
        const float taptap = _artefactManager ? _artefactManager->taptapBoost : 1.0f;
        // The unboosted _speed goes in and the result is not written back, so the boost does not
        // compound from frame to frame. An empty result leaves the workers' speed as it is.
        // Without an artefact manager its factor is 1.
        if (const auto boost = BoostSpeedOnTap(_speed, tapSpeed_.multiplier(), _maxSpeed, taptap)) {
            ApplySpeedToAll(boost->speed, boost->animationRatio);
        }
    }
}

void WorkersController::HandleInput() {
    using Engine::Input;
    // The touch branch returns before the mouse code, so one tap cannot count both as a touch and
    // as a click.
    if (Input::touchSupported()) {
        const int count = Input::touchCount();
        if (count == 0) {
            return;
        }
        const Engine::Touch touch = Input::GetTouch(0);
        // The interface is tested only for a single finger; the detector also receives the count
        // and can tell several fingers apart itself.
        const bool overUi = count == 1 && PointerOverUserInterface();
        if (const auto tap = touchTaps_.Feed(count, overUi, PhaseOf(touch.phase),
                                             touch.deltaPosition, touch.position)) {
            OnTap({tap->x, tap->y, 0.0f}, true);
        }
        return;
    }
    // A click that began on the interface is the interface's, even when what it pressed has
    // gone by the release (a panel that closes on its button): the map behind sees no tap.
    if (Input::GetMouseButtonDown(0)) {
        mousePressOnUi_ = PointerOverUserInterface();
    }
    if (Input::GetMouseButtonUp(0)) {
        // Reads the flag and clears it in one step, so a press over the interface affects only its
        // own release. Both the press and the release must be off the interface for a tap.
        const bool pressOnUi = std::exchange(mousePressOnUi_, false);
        if (!pressOnUi && !PointerOverUserInterface()) {
            OnTap(Input::mousePosition(), false);
        }
    }
}

// Every accepted tap counts and speeds up the workers, whatever it hits on the map.
void WorkersController::OnTap(glm::vec3 screenPoint, bool touch) {
    // 1.
    if (Game().game.hasAscended) {
        // The answer is dropped on purpose: the mines are tested for the same point either way.
        if (auto* vip = TryFind<VIPController>()) {
            (void)vip->IsOnVIP(screenPoint);
        }
    }
    // 2.
    if (_ressourcesManager) {
        _ressourcesManager->CheckInput(screenPoint);
    }
    // 3.
    _tapCount += 1;
    tapSpeed_.Tap();
    // 4.
    if (touch) {
        using namespace Vorlin::Services::GameTools::FeedbackHaptic;
        FeedbackHapticHandler::Trigger(FeedbackHapticType::ImpactLight);
    }
    // 5.
    if (_fxTapUi) {
        // The z value matters only when the circle has no RectTransform; otherwise ShowTapFX uses
        // x and y alone.
        _fxTapUi->ShowTapFX({screenPoint.x, screenPoint.y, transform()->position().z});
    }
}

// Empty entries are skipped but stay in the list, so WorkerCount still includes them.
void WorkersController::ApplySpeedToAll(float speed, float ratio) {
    for (const auto& worker : workers) {
        if (worker) {
            worker->ApplySpeedBoost(speed, ratio);
        }
    }
}

void WorkersController::ApplyBaseSpeed() {
    // The ratio is worked out anew and _ratio is not used: speed 5 with a top speed of 11.15 gives
    // about 1.79, while the default _ratio is 1.
    ApplySpeedToAll(_speed, _speed / _maxSpeed * 4.0f);
}

bool WorkersController::CanSpawnWorker() const {
    // Without a camp the answer is no. With a limit of 10, nine normal workers leave room for one
    // more and ten do not.
    return _campScript && numWorkers < _campScript->GetMaxWorker();
}

void WorkersController::SpawnWorker() {
    if (!CanSpawnWorker()) {
        return;
    }
    // The copy is made before the count is raised and saved, so a template error that throws
    // leaves the saved count untouched.
    CreateWorker(_workerTemplate, "_workerTemplate");
    numWorkers += 1;
    DataSave::Set(prefix_ + kWorkersSuffix, numWorkers);
    // The worker just added may have taken the last place, so the camp button is considered right
    // away.
    CanShowBaseUpgradeButton();
}

void WorkersController::SpeedBoost() {
    // Written as a negated less-than, so a speed that is not a number is refused as well.
    if (!(_speed < _maxSpeed)) {
        return;
    }
    // A step takes 5 to 5.205 and the ratio to about 1.87. From the default speed to the default
    // top speed is a span of 30 such steps.
    _speed += 0.205f;
    tapSpeed_.Burst();
    _ratio = _speed / _maxSpeed * 4.0f;
    DataSave::Set(prefix_ + kSpeedSuffix, _speed);
    DataSave::Set(prefix_ + kRatioSuffix, _ratio);
    // Reaches the existing workers; later ones take the stored _speed and _ratio in CreateWorker.
    ApplySpeedToAll(_speed, _ratio);
}

void WorkersController::FlyCameraToSpawnPoint() {
    // On a scene without a camera controller the flight is left out and the worker is still made.
    if (auto* camera = TryFind<CameraController>()) {
        camera->OnLootArtifact(_spawnPoint ? _spawnPoint->position() : transform()->position());
    }
}

// Makes no CanSpawnWorker test and raises no button, because numWorkers, which the camp's limit is
// compared with, does not change.
void WorkersController::SpawnSpeedWorker() {
    FlyCameraToSpawnPoint();
    CreateWorker(_speedWorkerTemplate, "_speedWorkerTemplate");
    numSpeedWorkers += 1;
    DataSave::Set(kSpeedWorkersKey, numSpeedWorkers);
}

void WorkersController::SpawnStrongWorker() {
    FlyCameraToSpawnPoint();
    CreateWorker(_strongWorkerTemplate, "_strongWorkerTemplate");
    numStrongWorkers += 1;
    DataSave::Set(kStrongWorkersKey, numStrongWorkers);
}

void WorkersController::SpawnExplorer(RessourceScript* ressource) {
    if (ressource == nullptr) {
        return;
    }
    CheckExplorerTemplate();
    const glm::vec3 at = _spawnPoint ? _spawnPoint->position() : transform()->position();
    // An explorer is not added to workers, so ticks, speed changes and boost looks from this
    // controller do not reach it. Its speed derives from _maxSpeed, about 8.36 at the default, and
    // so does not depend on bought speed upgrades.
    Engine::GameObject* explorer =
        PoolManager::Spawn(*_explorerTemplate, at, glm::quat(1, 0, 0, 0));
    auto* scout = explorer != nullptr ? explorer->GetComponent<ScoutBehaviour>() : nullptr;
    if (scout == nullptr) {
        throw ConfigurationError(*this, "_explorerTemplate", "could not be copied");
    }
    scout->Init(ressource, _maxSpeed * ScoutBehaviour::SpeedRatio, ScoutBehaviour::AnimationRatio);
}

// Runs at Init to report a bad map early, and again at each spawn because the template is a public
// field that can change in between.
void WorkersController::CheckExplorerTemplate() const {
    if (!_explorerTemplate) {
        throw ConfigurationError(*this, "_explorerTemplate", "names no template");
    }
    if (_explorerTemplate->GetComponent<ScoutBehaviour>() == nullptr) {
        throw ConfigurationError(*this, "_explorerTemplate",
                                 "is a template without a ScoutBehaviour");
    }
}

void WorkersController::CanShowBaseUpgradeButton() {
    // The camp test must stay first: CanSpawnWorker is also false without a camp, and IsLevelMax
    // would then be called on an empty reference.
    if (_campScript && !CanSpawnWorker() && !_campScript->IsLevelMax()) {
        BaseUpgradeButtonDue.Emit();
    }
}

// Covers the workers present when the boost starts; CreateWorker asks HasBoost for those made
// later.
void WorkersController::OnProfitBoostActivate() {
    for (const auto& worker : workers) {
        if (worker) {
            worker->OnProfitBoostActivate();
        }
    }
}

void WorkersController::OnProfitBoostEnd() {
    for (const auto& worker : workers) {
        if (worker) {
            worker->OnProfitBoostEnd();
        }
    }
}

void WorkersController::OnSpeedBoostActivate() {
    for (const auto& worker : workers) {
        if (worker) {
            worker->OnSpeedBoostActivate();
        }
    }
    // Sends the unchanged base speed again, here and at the boost's end. It replaces a tap speed
    // until the next Tick that still finds the tap multiplier boosting.
    ApplyBaseSpeed();
}

void WorkersController::OnSpeedBoostEnd() {
    for (const auto& worker : workers) {
        if (worker) {
            worker->OnSpeedBoostEnd();
        }
    }
    ApplyBaseSpeed();
}

// Reports taps per minute and stores what is left. 120 taps in 4 minutes are reported as 30 and
// the count restarts at 0; after one minute or less the count is saved as it is and the next Init
// continues from it.
void WorkersController::OnDestroy() {
    if (prefix_.empty()) {
        return;
    }
    const float minutes = Vorlin::Tools::Runtime::GameTimer::GetTime() / 60.0f;
    if (minutes > 1.0f) {
        if (auto* analytics = TryFind<AnalyticsManager>()) {
            analytics->OnScreenTapTap(static_cast<float>(_tapCount) / minutes);
        }
        _tapCount = 0;
    }
    DataSave::Set(kTapCountKey, _tapCount);
}

void RegisterWorkersControllerTypes() {
    // The speed, the ratio and the worker counts are not registered as fields, since PatchData
    // takes them from the save.
    Engine::TypeRegistry::Global()
        .Add<WorkersController, Engine::Behaviour>("WorkersController")
        .Field("_maxSpeed", &WorkersController::_maxSpeed)
        .Field("_spawnPoint", &WorkersController::_spawnPoint)
        .Field("_workerTemplate", &WorkersController::_workerTemplate)
        .Field("_speedWorkerTemplate", &WorkersController::_speedWorkerTemplate)
        .Field("_strongWorkerTemplate", &WorkersController::_strongWorkerTemplate)
        .Field("_explorerTemplate", &WorkersController::_explorerTemplate)
        .Field("_maxSpeedMultiplier", &WorkersController::_maxSpeedMultiplier)
        .Method("SpawnWorker", &WorkersController::SpawnWorker)
        .Method("SpeedBoost", &WorkersController::SpeedBoost);
}

}  // namespace Dunmere
