#include "game/Boot/GameManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "game/Boot/GameState.h"
#include "game/Boot/InitOrder.h"
#include "game/Boot/MapLoader.h"
#include "game/Boot/MapLoadingPanelUI.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Economy/PermanentProfitBoost.h"
#include "game/Economy/PopUpBoosts.h"
#include "game/GameTools/Managers.h"
#include "game/GameTools/TimeScale.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/View/CameraController.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkersController.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeyCode.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/services/Monetization/MonetizationManager.h"
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::Monetization::MonetizationManager;

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void GameManager::Awake() {
    GameManagerStatics& game = Game().game;
    // 1.
    Engine::Application::SetTargetFrameRate(TargetFrameRate);
    // 2. The prefix of every per-map key.
    game.sceneName = LowerCase(Engine::SceneManager::GetActiveScene().name());
    // 3, 4.
    PatchData();
    UpdateLastMapUnlocked();
    // 5.
    LookUpManagers();
    // Each map starts its multipliers from 1: a boost that ran on the map left raised no end
    // event, and this map's boosts raise their start events again when they initialise, so each
    // running boost counts once. (Withdrawing a boost's effect when its map is left would do the
    // same; starting from 1 is the one choice made for the multipliers and the boosts.)
    game.profitMultiplier = 1;
    game.speedMultiplier = 1.0f;
    // 6.
    BindBoosts();
    BindRate();
    // 7.
    managersInitialised_ = MapInitOrder().Run(game.sceneName);
}

void GameManager::LookUpManagers() {
    // In this order, each through the service locator into its field. A map without one is
    // reported by the Init order, which names every missing manager.
    _cameraController = Engine::Ref<CameraController>(TryFind<CameraController>());
    _workersController = Engine::Ref<WorkersController>(TryFind<WorkersController>());
    _permanentProfitBoost = Engine::Ref<PermanentProfitBoost>(TryFind<PermanentProfitBoost>());
    _popUpProfitBoost = Engine::Ref<PopUpProfitBoost>(TryFind<PopUpProfitBoost>());
    _popUpSpeedBoost = Engine::Ref<PopUpSpeedBoost>(TryFind<PopUpSpeedBoost>());
    _ressourcesManager = Engine::Ref<RessourcesManager>(TryFind<RessourcesManager>());
}

void GameManager::BindRate() {
    // Here rather than in the managers' Init: the game manager is the one place that holds the
    // three managers before any Init runs, so the currency manager's Init (row 4) already reads
    // the live counts, and neither the resources nor the workers reach the purse's internals.
    // The worker upgrader binds its own UpgradeWorker when it starts.
    auto* currency = TryFind<CurrencyManager>();
    if (currency == nullptr || !_ressourcesManager || !_workersController) {
        return;
    }
    currency->SetProductionCountsSource(
        [ressources = _ressourcesManager, workers = _workersController]() {
            ProductionCounts counts;
            counts.enabledMines = ressources ? ressources->EnabledMineCount() : 0;
            counts.workers = workers ? workers->numWorkers : 0;
            return counts;
        });
    currency->RecomputeRateOn(_ressourcesManager->NewRessourceEnabled);
}

void GameManager::BindBoosts() {
    // Added listeners, before any boost starts: the two profit boosts double and halve the
    // profit multiplier, the speed boost multiplies and divides the speed multiplier by 1.5.
    // Across maps, the multipliers start from 1 on every map (Awake, above) and the new map's
    // boosts raise their start events again at Init for the time still left to them, so each
    // running boost counts once. The listeners live with the map's boosts.
    if (_permanentProfitBoost) {
        _permanentProfitBoost->ProfitBoost.Listen(&IncreaseProfitMultiplier);
        _permanentProfitBoost->ProfitBoostEnd.Listen(&DecreaseProfitMultiplier);
    }
    if (_popUpProfitBoost) {
        _popUpProfitBoost->ProfitBoost.Listen(&IncreaseProfitMultiplier);
        _popUpProfitBoost->ProfitBoostEnd.Listen(&DecreaseProfitMultiplier);
    }
    if (_popUpSpeedBoost) {
        _popUpSpeedBoost->SpeedBoost.Listen(&IncreaseSpeedMultiplier);
        _popUpSpeedBoost->SpeedBoostEnd.Listen(&DecreaseSpeedMultiplier);
    }
}

void GameManager::Start() {
    if (!managersInitialised_) {
        return;
    }
    if (auto* tutorial = TryFind<TutorialManager>()) {
        tutorial->AfterInit();
    }
}

void GameManager::Update() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        // The rest of the frame still runs; the loop ends after it.
        Engine::Application::Quit();
    }
    if (!managersInitialised_) {
        return;
    }
    if (_ressourcesManager) {
        _ressourcesManager->Tick();
    }
    if (_cameraController) {
        _cameraController->Tick();
    }
    if (_workersController) {
        _workersController->Tick();
    }
    if (_permanentProfitBoost) {
        _permanentProfitBoost->Tick();
    }
    if (_popUpProfitBoost) {
        _popUpProfitBoost->Tick();
    }
    if (_popUpSpeedBoost) {
        _popUpSpeedBoost->Tick();
    }
}

void GameManager::FixedUpdate() {
    if (managersInitialised_ && _cameraController) {
        _cameraController->FixedTick();
    }
}

void GameManager::PatchData() {
    GameManagerStatics& game = Game().game;
    game.hasAscended = DataSave::Get<bool>(HasAscendedKey, false);
    game.hasArtifact = DataSave::Get<bool>(HasArtifactKey, false);
}

void GameManager::UpdateLastMapUnlocked() {
    GameManagerStatics& game = Game().game;
    game.lastUnlockedMapIndex = DataSave::Get<int>(LastUnlockMapKey, 1);
    const int current = Engine::SceneManager::GetActiveScene().buildIndex();
    if (current > game.lastUnlockedMapIndex) {
        game.lastUnlockedMapIndex = current;
        DataSave::Set(LastUnlockMapKey, current);
    }
}

void GameManager::LoadMap(int index) {
    MapLoader* loader = nullptr;
    try {
        loader = Vorlin::Tools::ServiceLocator::GetService<MapLoader>(false);
    } catch (const Vorlin::Tools::ServiceNotFoundError& error) {
        Engine::Debug::LogError(std::string("LoadMap: there is no map loader: ") + error.what());
        return;
    }
    loader->LoadNewMap(index);
}

void GameManager::DisplayInterstitial(const std::string& location) {
    MonetizationManager::Instance()
        .DisplayInterstitial(location, true, true)
        .Done(
            [](bool watched) {
                Engine::Debug::Log(watched ? "Watch inter !!" : "Did not watch till the end...");
                RestoreTimeScale();
            },
            [](const std::exception_ptr& error) {
                Engine::Debug::LogException(error);
                RestoreTimeScale();
            });
}

void GameManager::IncreaseProfitMultiplier() {
    Game().game.profitMultiplier *= 2;
}

void GameManager::DecreaseProfitMultiplier() {
    int& multiplier = Game().game.profitMultiplier;
    multiplier /= 2;
    if (multiplier <= 0) {
        multiplier = 1;
    }
}

void GameManager::IncreaseSpeedMultiplier() {
    Game().game.speedMultiplier *= 1.5f;
}

void GameManager::DecreaseSpeedMultiplier() {
    float& multiplier = Game().game.speedMultiplier;
    multiplier /= 1.5f;
    if (multiplier < 1.0f) {
        multiplier = 1.0f;
    }
}

void RegisterBootTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<MapLoader, Engine::Behaviour>("MapLoader")
        .Field("_firstLoadingScreen", &MapLoader::_firstLoadingScreen)
        .Field("_switchMapLoadingScreen", &MapLoader::_switchMapLoadingScreen)
        .Field("_animator", &MapLoader::_animator)
        .Method("LoadNewMap", &MapLoader::LoadNewMap);
    registry.Add<MapLoadingPanelUI, Engine::Behaviour>("MapLoadingPanelUI")
        .Field("_mapSwitchPanel", &MapLoadingPanelUI::_mapSwitchPanel)
        .Method("AutoHide", &MapLoadingPanelUI::AutoHide);
    registry.Add<GameManager, Engine::Behaviour>("GameManager");
}

}  // namespace Dunmere
