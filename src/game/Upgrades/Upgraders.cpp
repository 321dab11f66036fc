/*
 * Turns taps on the profit, speed and worker buttons into bought levels. Each OnUpgrade first asks
 * AcceptTap, then applies its effect, runs the base step, refreshes the button and stores and
 * reports the level; the worker's tutorial purchase puts the last two off. Start has to run first,
 * because it restores the level and connects the listeners.
 */
#include "game/Upgrades/Upgraders.h"

#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/Managers.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/Upgrades/BaseUpgraderButtonUI.h"
#include "game/World/WorkerBehaviour.h"
#include "game/World/WorkersController.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

// The scene name is read at the moment of storing: in a scene named "Camp" the profit level goes
// under "Camp_profit_upgrade_level".
void StoreLevel(const char* suffix, int level) {
    DataSave::Set(Game().game.sceneName + suffix, level);
}

// Every worker of the map, made before or after, plays its effect when the upgrade is bought.
void ReachEveryWorker(Engine::Signal<>& upgrade, void (WorkerBehaviour::*effect)()) {
    // Looked up once, when the listener is connected. If there is no controller at that moment,
    // the listener does nothing on later purchases too.
    const Engine::Ref<WorkersController> controller(TryFind<WorkersController>());
    upgrade
        .Connect([controller, effect] {
            if (!controller) {
                return;
            }
            for (const auto& worker : controller->workers) {
                if (worker) {
                    (worker.get()->*effect)();
                }
            }
        })
        .Release();
}

}  // namespace

// --- profit ---

void ProfitUpgrader::Start() {
    // The level is set before the base start, so that start already runs with the restored level.
    SetRestoredLevel(PatchUpgradeLevel(OlderKey, LevelSuffix, 1));
    BaseUpgrader::Start();
    ReachEveryWorker(UpgradeProfit, &WorkerBehaviour::PlayProfitFX);
}

void ProfitUpgrader::ApplyUpgradeEffect() {
    UpgradeProfit.Emit();
    _currencyManager->OnProfitUpgrade();
}

void ProfitUpgrader::StoreUpgradeLevel() {
    StoreLevel(LevelSuffix, level());
}

void ProfitUpgrader::OnUpgrade() {
    if (!AcceptTap()) {
        return;
    }
    // The effect comes before the base step, so its listeners run ahead of whatever that step
    // changes. Storing and reporting come after it because both read level().
    ApplyUpgradeEffect();
    BaseUpgrader::OnUpgrade();
    UpdateUI();
    StoreUpgradeLevel();
    // Reporting is optional: without an analytics manager the level is still applied and stored.
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        analytics->OnUpgradeProfit(level(), PlayMinutes());
    }
}

// --- speed ---

void SpeedUpgrader::Start() {
    SetRestoredLevel(PatchUpgradeLevel(OlderKey, LevelSuffix, 1));
    BaseUpgrader::Start();
    ReachEveryWorker(UpgradeSpeed, &WorkerBehaviour::PlaySpeedFX);
}

void SpeedUpgrader::ApplyUpgradeEffect() {
    UpgradeSpeed.Emit();
    // Without a workers controller the event still goes out and only the boost is left out.
    if (auto* workers = TryFind<WorkersController>()) {
        workers->SpeedBoost();
    }
}

void SpeedUpgrader::StoreUpgradeLevel() {
    StoreLevel(LevelSuffix, level());
}

void SpeedUpgrader::OnUpgrade() {
    if (!AcceptTap()) {
        return;
    }
    ApplyUpgradeEffect();
    BaseUpgrader::OnUpgrade();
    UpdateUI();
    StoreUpgradeLevel();
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        analytics->OnUpgradeSpeed(level(), PlayMinutes());
    }
}

// --- worker ---

void WorkerUpgrader::Start() {
    SetRestoredLevel(PatchUpgradeLevel(OlderKey, LevelSuffix, 0));
    // CanBuy refuses while this reference is empty, so it is filled before the base start rather
    // than after it.
    _workersController = TryFind<WorkersController>();
    BaseUpgrader::Start();
    // The coin rate follows the workers (counted before the new one is added).
    _currencyManager->RecomputeRateOn(UpgradeWorker);
    if (_workersController) {
        baseButtonDue_ =
            _workersController->BaseUpgradeButtonDue.Connect([this] { ShowBaseUpgradeButton(); });
        // The camp asked at map start, before this upgrader listened: ask again.
        _workersController->CanShowBaseUpgradeButton();
    }
    if (Game().tutorial._isTuto) {
        // In the tutorial the button starts disabled. TutoWorker1 enables it through
        // TutorialStep2, and the purchase disables it again in OnUpgrade.
        CanUpgrade(false);
        if (auto* tutorial = TryFind<TutorialManager>()) {
            tutoWorker1_ = tutorial->TutoWorker1.Connect([this] { TutorialStep2(); });
            tutoEnd_ = tutorial->TutoEnd.Connect([this] { EndTutoSave(); });
        }
    }
}

bool WorkerUpgrader::CanBuy() const {
    // The order of the tests matters: CanSpawnWorker is reached only once the controller is known
    // to be there.
    return BaseUpgrader::CanBuy() && _workersController && _workersController->CanSpawnWorker();
}

void WorkerUpgrader::ApplyUpgradeEffect() {
    // Emitting after SpawnWorker would let the coin rate count the new worker as well.
    UpgradeWorker.Emit();
    if (_workersController) {
        _workersController->SpawnWorker();
    }
}

void WorkerUpgrader::StoreUpgradeLevel() {
    StoreLevel(LevelSuffix, level());
}

void WorkerUpgrader::OnUpgrade() {
    if (!AcceptTap()) {
        return;
    }
    ApplyUpgradeEffect();
    BaseUpgrader::OnUpgrade();
    UpdateUI();
    if (Game().tutorial._isTuto) {
        // The level is stored and reported at the tutorial's end (EndTutoSave).
        if (auto* tutorial = TryFind<TutorialManager>();
            tutorial != nullptr && tutorial->TutoWorker2.ListenerCount() > 0) {
            tutorial->TutoWorker2.Emit();
        }
        // This branch returns before StoreAndReport, so a tutorial purchase waits for TutoEnd to
        // be stored and reported from here.
        CanUpgrade(false);
        return;
    }
    StoreAndReport();
}

// Shared by the ordinary purchase and the tutorial's end, so both store first and then report the
// same level.
void WorkerUpgrader::StoreAndReport() {
    StoreUpgradeLevel();
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        analytics->OnUpgradeWorker(level(), PlayMinutes());
    }
}

void WorkerUpgrader::ShowBaseUpgradeButton() {
    if (!_baseUpgraderButtonUi) {
        return;
    }
    _baseUpgraderButtonUi->ShowBaseUpgradeButton();
    _baseUpgraderButtonUi->CanShowUpgraderButton(false);
}

// Brings back only the worker button; hiding the camp's button is not done here.
void WorkerUpgrader::ShowWorkerUpgradeButton() {
    if (_baseUpgraderButtonUi) {
        _baseUpgraderButtonUi->CanShowUpgraderButton(true);
    }
}

void WorkerUpgrader::TutorialStep2() {
    CanUpgrade(true);
}

void WorkerUpgrader::EndTutoSave() {
    StoreAndReport();
}

void RegisterUpgraderTypes() {
    // The base type goes first because the three registrations below name it as their base.
    RegisterBaseUpgraderType();
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<ProfitUpgrader, BaseUpgrader>("ProfitUpgrader");
    registry.Add<SpeedUpgrader, BaseUpgrader>("SpeedUpgrader");
    registry.Add<WorkerUpgrader, BaseUpgrader>("WorkerUpgrader")
        .Method("ShowBaseUpgradeButton", &WorkerUpgrader::ShowBaseUpgradeButton)
        .Method("ShowWorkerUpgradeButton", &WorkerUpgrader::ShowWorkerUpgradeButton)
        .Method("TutorialStep2", &WorkerUpgrader::TutorialStep2)
        .Method("EndTutoSave", &WorkerUpgrader::EndTutoSave);
}

}  // namespace Dunmere
