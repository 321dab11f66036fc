/*
 * Runs the explorer upgrade and the switch to leaving the map. Start corrects and restores the
 * stored level before the base start step reads it, then hooks up the tutorials. A tap sends an
 * explorer, announces it, and lets the base pay and raise the level. Once the level equals
 * _canLeaveLevel, Update swaps in the leave-map button, and OnLeaveMap later pays that level's
 * price. While the first tutorial runs, the tutorial steps control the button and the level is not
 * stored until its end.
 */
#include "game/Upgrades/ScoutUpgrader.h"

#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Excavation/ExcavationController.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/ExploreNewMapButton.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/World/NextMapBoatController.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkersController.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Services::DevTools::Cache::DataCache;

bool InFirstTutorial() {
    return Game().tutorial._isTuto;
}

// The application version the player first played ("1.6.0" when the cache has none).
std::string FirstVersionPlayed() {
    // With no cached version the default equals kPatchFreeVersion, so such a player gets no level
    // correction.
    return DataCache::GetValue(ScoutUpgrader::FirstVersionKey,
                               Vorlin::Libs::JSON::JSONNodeRef(std::string(kPatchFreeVersion)))
        .ToText();
}

void RaiseIfHeard(Engine::Signal<>& event) {
    if (event.ListenerCount() > 0) {
        event.Emit();
    }
}

}  // namespace

// Pure calculation; PatchData does the storing. With first version "1.5.0", stored level 2 and 3
// sites the result is level 5 and patchedNow true. On the next start hasPatched is true, so the
// stored 5 comes back unchanged. A negative site count adds nothing.
PatchedLevel PatchExplorerLevel(const std::string& firstVersion, bool hasPatched, int storedLevel,
                                int enabledSites) {
    if (firstVersion == kPatchFreeVersion || hasPatched) {
        return {storedLevel, false};
    }
    return {storedLevel + std::max(enabledSites, 0), true};
}

// The order matters: the level must be restored before the base start step uses it, and
// CheckAscendOnLoad needs the currency manager and the price which that step provides.
void ScoutUpgrader::Start() {
    prefix_ = Game().game.sceneName;
    // Every explorer below the leave level needs a point of its own.
    if (const auto* ressources = TryFind<RessourcesManager>();
        ressources != nullptr && ressources->PointCount() < _canLeaveLevel) {
        // Going from level 0 to _canLeaveLevel takes one point per purchase: with a leave level of
        // 8 and 7 points the eighth explorer would have no target, so the map is rejected before
        // anything is stored.
        throw ConfigurationError(*this, "_canLeaveLevel",
                                 "is " + std::to_string(_canLeaveLevel) + " but the map has " +
                                     std::to_string(ressources->PointCount()) + " resource points");
    }
    // 1.
    PatchData();
    // 2.
    BaseUpgrader::Start();
    // 3.
    if (InFirstTutorial()) {
        if (auto* tutorial = TryFind<TutorialManager>()) {
            tutoBegin_ = tutorial->TutoBegin.Connect([this] { TutorialStep1(); });
            tutoEnd_ = tutorial->TutoEnd.Connect([this] { EndTutoSave(); });
        }
    }
    // 4.
    CheckAscendOnLoad();
}

void ScoutUpgrader::PatchData() {
    _hasPatched = DataSave::Get<bool>(Key(PatchedSuffix), false);
    const int stored = DataSave::Get<int>(Key(LevelSuffix), 0);
    // Looked up directly because _ressourcesManager is filled only by the base start step, which
    // runs after this.
    const auto* ressources = TryFind<RessourcesManager>();
    const int sites =
        ressources != nullptr ? static_cast<int>(ressources->_enabledExcavations.size()) : 0;
    const PatchedLevel patched =
        PatchExplorerLevel(FirstVersionPlayed(), _hasPatched, stored, sites);
    // Level and flag are stored together: without the flag, the next start would add the sites a
    // second time.
    if (patched.patchedNow) {
        DataSave::Set(Key(LevelSuffix), patched.level);
        DataSave::Set(Key(PatchedSuffix), true);
        _hasPatched = true;
    }
    SetRestoredLevel(patched.level);
}

void ScoutUpgrader::CheckAscendOnLoad() {
    if (prefix_ != "map0") {
        return;
    }
    TutorialFlags& flags = Game().tutorial;
    // The tutorial was begun in an earlier session and the coins still cover the price, so it is
    // raised again and the flag stays set.
    if (flags._isAscend && _currencyManager && _currencyManager->coins >= currentPrice()) {
        if (auto* tutorial = TryFind<TutorialManager>()) {
            RaiseIfHeard(tutorial->BeginAscend);
        }
        return;
    }
    // Clearing the flag lets Update start the tutorial afresh once the coins cover the leave
    // price.
    flags._isAscend = false;
    DataSave::Set(FirstAscendKey, false);
}

void ScoutUpgrader::CheckAscend() {
    if (Game().game.sceneName != "map0") {
        return;
    }
    // Set before the event is raised; Update tests this flag, so the tutorial is not started again
    // on every fifth frame.
    Game().tutorial._isAscend = true;
    DataSave::Set(FirstAscendKey, true);
    if (auto* tutorial = TryFind<TutorialManager>()) {
        RaiseIfHeard(tutorial->BeginAscend);
    }
}

// A map without an excavation controller counts as one that cannot be left yet.
bool ScoutUpgrader::CanLeaveMap() const {
    const auto* excavations = TryFind<ExcavationController>();
    return excavations != nullptr && excavations->canLeaveMap;
}

bool ScoutUpgrader::HasPointLeft() const {
    return _ressourcesManager && _ressourcesManager->NextRessource() != nullptr;
}

// Chooses one of three modes each frame. Below the leave level the base's check runs. At the leave
// level the second branch repeats every frame until all map pieces are collected, keeping the
// leave-map button disabled. From the frame after that the first branch enables it by the coins.
// After OnLeaveMap the level is past _canLeaveLevel, so the base's check runs again.
void ScoutUpgrader::Update() {
    if (!started()) {
        return;
    }
    if (_canLeave && CanLeaveMap()) {
        // 1.
        _framesCounter += 1;
        if (_framesCounter % 5 == 0) {
            const bool affordable = _currencyManager->coins >= currentPrice();
            if (affordable && !Game().tutorial._isAscend) {
                CheckAscend();
            }
            _baseUpgraderButtonUi->IsNewMapButtonInteractable(affordable);
            _baseUpgraderButtonUi->CanShowUpgradeMessage(affordable);
        }
    } else if (level() == _canLeaveLevel && NextMapBoatController::HasNextMap()) {
        // 2. (Not on the last map of the build: there is nowhere to leave for.)
        CheckCanLeaveMapUI();
    } else {
        // 3.
        BaseUpgrader::Update();
    }
}

void ScoutUpgrader::CheckCanLeaveMapUI() {
    // Opens the first branch of Update, which still waits for CanLeaveMap.
    _canLeave = true;
    _baseUpgraderButtonUi->CanShowUpgraderButton(false);
    _baseUpgraderButtonUi->IsNewMapButtonShown(true);
    _baseUpgraderButtonUi->UpdateNewMapPriceText(
        CurrencyManager::GetSuffix(currentPrice().ToString()));
    // Until every map piece is collected the leave-map button cannot be used, whatever the coins.
    _baseUpgraderButtonUi->IsNewMapButtonInteractable(false);
    _baseUpgraderButtonUi->CanShowUpgradeMessage(false);
}

// Tests the same limits as CanBuy, so the button is not offered for a tap that would be refused.
// During the first tutorial it leaves the button as the tutorial steps set it.
void ScoutUpgrader::CheckUpgrade() {
    if (!started() || InFirstTutorial()) {
        return;
    }
    CanUpgrade(!isLevelMax() && _currencyManager->coins >= currentPrice() && !_isExploring &&
               HasPointLeft() && level() != _canLeaveLevel);
}

bool ScoutUpgrader::CanBuy() const {
    return BaseUpgrader::CanBuy() && !_isExploring && HasPointLeft() && level() != _canLeaveLevel;
}

// Everything that can refuse the tap is tested first, because the explorer sets out before the
// base takes the payment.
void ScoutUpgrader::OnUpgrade() {
    if (!AcceptTap()) {
        return;
    }
    // 1.
    if (InFirstTutorial()) {
        if (auto* tutorial = TryFind<TutorialManager>()) {
            RaiseIfHeard(tutorial->TutoScout);
        }
        // CheckUpgrade does nothing during the first tutorial, so the button enabled by
        // TutorialStep1 would otherwise stay enabled after this tap.
        CanUpgrade(false);
    }
    // 2.
    if (auto* workers = TryFind<WorkersController>()) {
        // The target is read before UpgradeExplorer is raised: that event makes the resources
        // manager count the point, after which NextRessource would no longer give this one.
        workers->SpawnExplorer(_ressourcesManager->NextRessource());
    }
    // 3.
    UpgradeExplorer.Emit();
    // 4.
    IsExploring(true);
    // 5, 6.
    BaseUpgrader::OnUpgrade();
    UpdateUI();
    // 7.
    Save();
}

// Replaces the base's labels and leaves the offer badge alone, as this kind takes no offer.
void ScoutUpgrader::UpdateUI() {
    if (!started() || !_baseUpgraderButtonUi) {
        return;
    }
    _baseUpgraderButtonUi->UpdateLevelText(std::to_string(level()));
    _baseUpgraderButtonUi->UpdatePriceText(PriceLabel());
    // The leave-map price follows the price too (an artefact may lower it while it is shown).
    if (_canLeave) {
        _baseUpgraderButtonUi->UpdateNewMapPriceText(
            CurrencyManager::GetSuffix(currentPrice().ToString()));
    }
}

// Goes straight to the base's payment, because CanBuy refuses at the leave level and no explorer
// is to be sent. With _canLeaveLevel 8 the level becomes 9, which keeps Update from bringing the
// leave-map button back.
void ScoutUpgrader::OnLeaveMap() {
    if (!started()) {
        return;
    }
    // 1.
    _baseUpgraderButtonUi->CanShowUpgraderButton(true);
    _baseUpgraderButtonUi->IsNewMapButtonShown(false);
    // Cleared before UpdateUI, which would otherwise still write the leave-map price.
    _canLeave = false;
    // 2, 3.
    BaseUpgrader::OnUpgrade();
    UpdateUI();
    CheckUpgrade();
    Save();
}

// Must be called with false when the walk ends; until then CanBuy and CheckUpgrade both refuse the
// next explorer.
void ScoutUpgrader::IsExploring(bool status) {
    _isExploring = status;
    if (_baseUpgraderButtonUi) {
        _baseUpgraderButtonUi->IsScouting(status);
    }
}

// Purchases made in the first tutorial are left for EndTutoSave to store.
void ScoutUpgrader::Save() {
    if (!InFirstTutorial()) {
        StoreAndReport();
    }
}

void ScoutUpgrader::StoreAndReport() {
    DataSave::Set(Key(LevelSuffix), level());
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        analytics->OnUpgradeExplorer(level(), PlayMinutes());
    }
}

// Only enables the button; the tap itself still has to pass AcceptTap.
void ScoutUpgrader::TutorialStep1() {
    CanUpgrade(true);
}

// Skips the tutorial test in Save, so the level is stored even if the tutorial flag is still set
// when the event arrives.
void ScoutUpgrader::EndTutoSave() {
    StoreAndReport();
}

// --- the view ---

void ScoutUpgraderButtonUI::OnUpgrade() {
    Find<ScoutUpgrader>()->OnUpgrade();
}

// This and the next three overrides give effect to calls that the common view ignores, so
// ScoutUpgrader can work through the base view type.
void ScoutUpgraderButtonUI::IsNewMapButtonInteractable(bool value) {
    if (_exploreNewMapButton) {
        _exploreNewMapButton->SetInteractable(value);
    }
}

void ScoutUpgraderButtonUI::IsNewMapButtonShown(bool value) {
    if (_exploreNewMapButton) {
        _exploreNewMapButton->gameObject()->SetActive(value);
    }
}

void ScoutUpgraderButtonUI::UpdateNewMapPriceText(std::string value) {
    if (_newPriceText) {
        _newPriceText->SetText(std::move(value));
    }
}

void ScoutUpgraderButtonUI::IsScouting(bool value) {
    if (_exploringButton) {
        _exploringButton->SetActive(value);
    }
}

// For a scene that binds the leave-map button to the view: what ExploreNewMapButton.OnClick does.
void ScoutUpgraderButtonUI::OnLeaveMap() {
    (void)LeaveForNextMap();
}

// The tutorial steps and both click handlers are registered by name, so scene data can bind to
// them as well as code.
void RegisterScoutUpgraderTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.Add<ScoutUpgrader, BaseUpgrader>("ScoutUpgrader")
        .Field("_canLeaveLevel", &ScoutUpgrader::_canLeaveLevel)
        .Method("OnLeaveMap", &ScoutUpgrader::OnLeaveMap)
        .Method("TutorialStep1", &ScoutUpgrader::TutorialStep1)
        .Method("EndTutoSave", &ScoutUpgrader::EndTutoSave);
    registry.Add<ScoutUpgraderButtonUI, BaseUpgraderButtonUI>("ScoutUpgraderButtonUI")
        .Field("_exploreNewMapButton", &ScoutUpgraderButtonUI::_exploreNewMapButton)
        .Field("_newPriceText", &ScoutUpgraderButtonUI::_newPriceText)
        .Field("_exploringButton", &ScoutUpgraderButtonUI::_exploringButton)
        .Method("OnUpgrade", &ScoutUpgraderButtonUI::OnUpgrade)
        .Method("OnLeaveMap", &ScoutUpgraderButtonUI::OnLeaveMap);
}

}  // namespace Dunmere
