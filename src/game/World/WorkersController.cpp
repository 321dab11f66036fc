#include "game/World/WorkersController.h"

#include "game/Boot/GameState.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/Managers.h"
#include "game/World/CampScript.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/Runtime/GameTimer.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

constexpr const char* kSpeedSuffix = "_worker_speed";
constexpr const char* kRatioSuffix = "_worker_anim_ratio";
constexpr const char* kWorkersSuffix = "_number_of_workers";
constexpr const char* kSpeedWorkersKey = "number_of_speed_workers";
constexpr const char* kStrongWorkersKey = "number_of_strong_workers";
constexpr const char* kTapCountKey = "tap_count";

}  // namespace

void WorkersController::Init() {
    prefix_ = Game().game.sceneName;
    _campScript = Engine::Ref<CampScript>(Find<CampScript>());
    _speed = DataSave::Get(prefix_ + kSpeedSuffix, 5.0f);
    _ratio = DataSave::Get(prefix_ + kRatioSuffix, 1.0f);
    numWorkers = DataSave::Get(prefix_ + kWorkersSuffix, 0);
    numSpeedWorkers = DataSave::Get(kSpeedWorkersKey, 0);
    numStrongWorkers = DataSave::Get(kStrongWorkersKey, 0);
    tapSpeed_.Reset();
    _tapCount = DataSave::Get(kTapCountKey, 0);
}

void WorkersController::Tick() {
    tapSpeed_.Decay(_maxSpeedMultiplier);
}

bool WorkersController::CanSpawnWorker() const {
    return _campScript && numWorkers < _campScript->GetMaxWorker();
}

void WorkersController::SpawnWorker() {
    if (!CanSpawnWorker()) {
        return;
    }
    numWorkers += 1;
    DataSave::Set(prefix_ + kWorkersSuffix, numWorkers);
    CanShowBaseUpgradeButton();
}

void WorkersController::SpeedBoost() {
    if (!(_speed < _maxSpeed)) {
        return;
    }
    _speed += 0.205f;
    tapSpeed_.Burst();
    _ratio = _speed / _maxSpeed * 4.0f;
    DataSave::Set(prefix_ + kSpeedSuffix, _speed);
    DataSave::Set(prefix_ + kRatioSuffix, _ratio);
}

void WorkersController::SpawnSpeedWorker() {
    numSpeedWorkers += 1;
    DataSave::Set(kSpeedWorkersKey, numSpeedWorkers);
}

void WorkersController::SpawnStrongWorker() {
    numStrongWorkers += 1;
    DataSave::Set(kStrongWorkersKey, numStrongWorkers);
}

void WorkersController::SpawnExplorer(RessourceScript* /*ressource*/) {}

void WorkersController::CanShowBaseUpgradeButton() {
    if (_campScript && !CanSpawnWorker() && !_campScript->IsLevelMax()) {
        BaseUpgradeButtonDue.Emit();
    }
}

void WorkersController::OnProfitBoostActivate() {}
void WorkersController::OnProfitBoostEnd() {}
void WorkersController::OnSpeedBoostActivate() {}
void WorkersController::OnSpeedBoostEnd() {}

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
    Engine::TypeRegistry::Global()
        .Add<WorkersController, Engine::Behaviour>("WorkersController")
        .Field("_maxSpeed", &WorkersController::_maxSpeed)
        .Field("_spawnPoint", &WorkersController::_spawnPoint)
        .Field("_workerTemplate", &WorkersController::_workerTemplate)
        .Field("_speedWorkerTemplate", &WorkersController::_speedWorkerTemplate)
        .Field("_strongWorkerTemplate", &WorkersController::_strongWorkerTemplate)
        .Field("_explorerTemplate", &WorkersController::_explorerTemplate)
        .Field("_maxSpeedMultiplier", &WorkersController::_maxSpeedMultiplier);
}

}  // namespace Dunmere
