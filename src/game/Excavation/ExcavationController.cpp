/*
 * Decides what an excavation yields, shows it and hands it out. A finished dig or an instant
 * excavation picks a map piece, an artefact or coins; Show saves the pick and opens its panel, and
 * the matching Collect method later gives the reward and moves the counters. Between the two steps
 * the pick lives in shown_, _artefactIndex, _coinsToAdd and fromInstant_. Hand-outs without a
 * panel go from the choice straight to the Collect method. Init must run first: it loads the
 * counters, finds the other components and listens for the level-ups that set the boosts.
 */
#include "game/Excavation/ExcavationController.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <set>
#include <sstream>

#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/Economy/OfflineEarnings.h"
#include "game/Excavation/ExcavationArithmetic.h"
#include "game/Excavation/ExcavationPanelUI.h"
#include "game/GameTools/AnalyticsManager.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/Screens/UIManager.h"
#include "game/View/CameraController.h"
#include "game/World/NextMapBoatController.h"
#include "game/World/RessourcesManager.h"
#include "game/World/WorkersController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Rating/RatingPopUp.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/Events/EventDispatcher.h"
#include "sdk/toolkit/Events/ListenerRef.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;
using Vorlin::Tools::EventDispatcher;

float ElapsedPlayTime() {
    auto* offline = TryFind<OfflineEarnings>();
    return offline != nullptr ? offline->GetElapsedTime() : 0.0f;
}

// These words are part of the saved text that DecodeShownResult compares, so changing one makes
// results saved earlier unreadable.
const char* KindName(ShownResult::Kind kind) {
    switch (kind) {
        case ShownResult::Kind::Artefact:
            return "artefact";
        case ShownResult::Kind::Map:
            return "map";
        case ShownResult::Kind::Coins:
            break;
    }
    return "coins";
}

}  // namespace

// Gives two or three words separated by spaces: "artefact 3 instant", "coins 126 site" or "map
// site".
std::string EncodeShownResult(const ShownResult& result) {
    std::string text = KindName(result.kind);
    if (result.kind == ShownResult::Kind::Artefact) {
        text += " " + std::to_string(result.artefactIndex);
    } else if (result.kind == ShownResult::Kind::Coins) {
        text += " " + result.coins.ToString();
    }
    return text + (result.instant ? " instant" : " site");
}

// Reads what EncodeShownResult writes and refuses anything else as a whole, so a half-read result
// is never shown. A missing word, an unknown kind or origin, a negative number or a word too many
// gives nullopt.
std::optional<ShownResult> DecodeShownResult(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::string kind;
    std::string value;
    std::string origin;
    ShownResult result;
    if (!(words >> kind)) {
        return std::nullopt;
    }
    if (kind == "artefact" || kind == "coins") {
        if (!(words >> value)) {
            return std::nullopt;
        }
        if (kind == "artefact") {
            result.kind = ShownResult::Kind::Artefact;
            // Parsed as a big integer first, so that an index too large for int is refused and not
            // wrapped into another artefact's.
            const auto index = BigInteger::TryParse(value);
            if (!index || index->Sign() < 0 || !index->value().fits_sint_p()) {
                return std::nullopt;
            }
            result.artefactIndex = static_cast<int>(index->value().get_si());
        } else {
            result.kind = ShownResult::Kind::Coins;
            const auto coins = BigInteger::TryParse(value);
            if (!coins || coins->Sign() < 0) {
                return std::nullopt;
            }
            result.coins = *coins;
        }
    } else if (kind == "map") {
        result.kind = ShownResult::Kind::Map;
    } else {
        return std::nullopt;
    }
    std::string extra;
    // The order of the tests matters: the origin is read first, and only then must reading one
    // more word fail.
    if (!(words >> origin) || (origin != "instant" && origin != "site") || (words >> extra)) {
        return std::nullopt;
    }
    result.instant = origin == "instant";
    return result;
}

// Finds a map that could never be completed. With mapIndex {3, 5, 5} and 6 mines, only the counts
// 3 and 5 are distinct, so at most 2 pieces become collectable and a _numMap of 3 is refused. A
// repeated entry adds nothing because CheckCanCollectMap adds one piece per matching count. The
// field is written only when a problem is found.
std::string CheckMapPieces(const std::vector<int>& mapIndex, int numMap, int mineCount,
                           std::string& field) {
    std::set<int> reachable;
    for (const int count : mapIndex) {
        if (count < 1 || count > mineCount) {
            field = "mapIndex";
            return "entry " + std::to_string(count) + " is never reached: the map has " +
                   std::to_string(mineCount) + " mines";
        }
        reachable.insert(count);
    }
    if (numMap < 0 || numMap > static_cast<int>(reachable.size())) {
        field = "_numMap";
        return std::to_string(numMap) + " map pieces, but only " +
               std::to_string(reachable.size()) + " become collectable (mapIndex)";
    }
    return {};
}

void ExcavationController::Init() {
    prefix_ = Game().game.sceneName;
    // 1.
    auto* ressources = TryFind<RessourcesManager>();
    if (ressources != nullptr) {
        // The two lists are added to get the number of mines on the map. Without a
        // RessourcesManager both this check and the subscription below are skipped.
        const int mines =
            static_cast<int>(ressources->_allMines.size() + ressources->_enabledMines.size());
        std::string field;
        if (const std::string problem = CheckMapPieces(mapIndex, _numMap, mines, field);
            !problem.empty()) {
            throw ConfigurationError(*this, field, problem);
        }
        newMine_ = ressources->NewMineEnabled.Connect([this] { CheckCanCollectMap(); });
    }
    // 2.
    _canShowRating = DataSave::Get(ShowRatingKey, true);
    // The tries and the instant excavations are saved under plain keys, while the two map counters
    // go through Key().
    _numTry = DataSave::Get(NumTryKey, 0);
    _numMapToCollect = DataSave::Get(Key(NumMapToCollectSuffix), 0);
    _numMapCollected = DataSave::Get(Key(NumMapCollectedSuffix), 0);
    // A negative saved count is read as 0.
    numInstantExcavation = std::max(0, DataSave::Get(NumInstantKey, 0));
    // 3. One handler, whatever ran before on this controller.
    Unlisten();
    // A second Init without the Unlisten above would lose the first id, leaving a handler that
    // could not be removed and would apply each level-up again.
    _listenerID = EventDispatcher::Listen<Artefact*>(
        std::make_shared<Vorlin::Tools::ListenerRef>(), UPDATE_ARTEFACT_KEY,
        [this](Artefact* artefact) { OnArtefactLevelUp(artefact); });
    // 4.
    _artefactController = Engine::Ref<ArtefactController>(TryFind<ArtefactController>());
    if (!_excavationPanelUI) {
        _excavationPanelUI = Engine::Ref<ExcavationPanelUI>(TryFind<ExcavationPanelUI>());
    }
    _artefactManager = Engine::Ref<ArtefactManager>(TryFind<ArtefactManager>());
    // 5.
    if (auto* boat = TryFind<NextMapBoatController>()) {
        boat->UpdateLockedLevelText(_numMapCollected, _numMap);
    }
    // 6.
    CheckCanLeaveMap();
    // A result that was on show when the game was killed comes back.
    const std::string saved = DataSave::Get(Key(ShownResultSuffix), std::string());
    // This comes last because ShowAgain needs the panel, the artefact controller and the map
    // counters set above.
    if (!saved.empty()) {
        if (const auto result = DecodeShownResult(saved)) {
            // ShowAgain and not Show, since the result is already in the store.
            ShowAgain(*result);
        } else {
            Engine::Debug::LogWarning("ExcavationController: the saved result \"" + saved +
                                      "\" is unreadable and was dropped");
            // Cleared so that the same text is not met again at the next start.
            DataSave::Clear(Key(ShownResultSuffix));
        }
    }
}

// An id of 0 means not listening, so calling this twice, or before Init, does nothing.
void ExcavationController::Unlisten() {
    if (_listenerID > 0) {
        EventDispatcher::Unlisten(UPDATE_ARTEFACT_KEY, _listenerID);
        _listenerID = 0;
    }
}

void ExcavationController::OnDestroy() {
    Unlisten();
}

// A luckRoll that is set replaces the engine's random value, which makes the outcome repeatable;
// coinDraw does the same for DrawCoins.
float ExcavationController::DrawLuck() {
    return luckRoll ? luckRoll() : Engine::Random::value();
}

BigInteger ExcavationController::DrawCoins() {
    const int draw = coinDraw ? coinDraw() : Engine::Random::Range(0, 3);
    auto* currency = TryFind<CurrencyManager>();
    return ExcavationCoins(currency != nullptr ? currency->coinsPerSeconds : BigInteger(), draw);
}

// Before the ascension, or once hasArtifact is set, a dig gives a waiting map piece or else an
// ordinary try. In the remaining case, ascended but without hasArtifact, it gives the strong
// worker, so a waiting map piece is left for a later dig.
void ExcavationController::OnExcavationEnd() {
    fromInstant_ = false;
    const GameManagerStatics& game = Game().game;
    if (!game.hasAscended || game.hasArtifact) {
        // A map piece first; it uses no try.
        if (_numMap != _numMapCollected && _numMapToCollect > 0) {
            Show({ShownResult::Kind::Map, -1, {}, false});
            // The camera moves here and not in ShowAgain, so a map result restored at start opens
            // its panel without the flight.
            if (auto* camera = TryFind<CameraController>()) {
                camera->OnLootMapPiece();
            }
            return;
        }
        ChooseTry(false);
        return;
    }
    ChooseArtefact(_artefactController ? _artefactController->GetStrongWorker() : -1, false);
}

// Gives no map piece, and ignores the ascension: until hasArtifact is set it goes for the strong
// worker.
void ExcavationController::GetInstantExcavation() {
    fromInstant_ = true;
    if (Game().game.hasArtifact) {
        ChooseTry(false);
    } else {
        ChooseArtefact(_artefactController ? _artefactController->GetStrongWorker() : -1, false);
    }
}

// Picks in three stages: the first _numForcedTry tries follow the fixed list, later ones draw for
// an artefact, and a lost draw gives coins. _numTry is the index into the list, so
// _forcedArtefactIds must hold at least _numForcedTry entries.
void ExcavationController::ChooseTry(bool collectNow) {
    if (_numTry < _numForcedTry) {
        if (collectNow) {
            GetForcedArtifactIAP(_forcedArtefactIds[static_cast<std::size_t>(_numTry)]);
        } else {
            GetForcedArtifact(_forcedArtefactIds[static_cast<std::size_t>(_numTry)]);
        }
        return;
    }
    // With nothing left to upgrade no luck is drawn and the try goes straight to coins.
    if (_artefactController && _artefactController->CanUpgrade()) {
        const float luck = _artefactManager ? _artefactManager->luckBoost : 0.0f;
        // A boost of 0.05 on a base chance of, say, 0.2 wins with a draw of 0.25 or less. Without
        // a manager the base chance stands alone.
        if (DrawLuck() <= luck + _artifactLuck) {
            ChooseArtefact(_artefactController->DiscoverRandomArtefact(), collectNow);
            return;
        }
    }
    ChooseCoins(collectNow);
}

// A negative entry in the forced list stands for coins.
void ExcavationController::GetForcedArtifact(int index) {
    if (index < 0) {
        ChooseCoins(false);
    } else {
        ChooseArtefact(index, false);
    }
}

void ExcavationController::GetForcedArtifactIAP(int index) {
    if (index < 0) {
        ChooseCoins(true);
    } else {
        ChooseArtefact(index, true);
    }
}

void ExcavationController::ChooseArtefact(int index, bool collectNow) {
    if (index < 0 || !_artefactController ||
        _artefactController->GetArtefactByIndex(index) == nullptr) {
        // No artefact to level (none left of the kind, or the table lacks the entry): coins.
        ChooseCoins(collectNow);
        return;
    }
    // Set before either branch, as both ShowArtefact and CollectArtefact read the index from the
    // member.
    _artefactIndex = index;
    if (collectNow) {
        CollectArtefact();
    } else {
        ShowArtefact();
    }
}

// The amount is drawn once on either way: here when it is paid at once, in GetCoins when it is
// shown first.
void ExcavationController::ChooseCoins(bool collectNow) {
    if (collectNow) {
        _coinsToAdd = DrawCoins();
        CollectCoins();
    } else {
        GetCoins();
    }
}

void ExcavationController::ShowArtefact() {
    Show({ShownResult::Kind::Artefact, _artefactIndex, {}, fromInstant_});
}

void ExcavationController::GetCoins() {
    // The drawn amount goes into the saved result, so the player is paid what the panel showed
    // even if the income changes or the game restarts before collecting.
    _coinsToAdd = DrawCoins();
    Show({ShownResult::Kind::Coins, -1, _coinsToAdd, fromInstant_});
}

void ExcavationController::Show(ShownResult result) {
    // Saved before the panel opens, so that a result once seen can be restored.
    DataSave::Set(Key(ShownResultSuffix), EncodeShownResult(result));
    ShowAgain(result);
}

// Puts a result back into the members the Collect methods read, then opens its panel. It serves
// both a new result and one restored by Init, so it must not draw or save anything. Without a
// panel the members are still set and the result can be collected.
void ExcavationController::ShowAgain(const ShownResult& result) {
    shown_ = result;
    fromInstant_ = result.instant;
    ExcavationPanelUI* panel = _excavationPanelUI.get();
    switch (result.kind) {
        case ShownResult::Kind::Map:
            if (panel != nullptr) {
                // One more than collected, because the counter only moves in CollectMap: with 2 of
                // 5 collected the panel shows piece 3.
                panel->UpdateMapPanel(_numMapCollected + 1, _numMap);
                panel->ShowMapPanel();
            }
            break;
        case ShownResult::Kind::Artefact: {
            _artefactIndex = result.artefactIndex;
            const Artefact* artefact = _artefactController
                                           ? _artefactController->GetArtefactByIndex(_artefactIndex)
                                           : nullptr;
            if (panel != nullptr) {
                if (artefact != nullptr) {
                    panel->UpdateArtifactPanel(*artefact);
                }
                panel->ShowArtifactPanel();
            }
            break;
        }
        case ShownResult::Kind::Coins:
            _coinsToAdd = result.coins;
            if (panel != nullptr) {
                panel->UpdateMoneyPanel(CurrencyManager::GetSuffix(_coinsToAdd.ToString()));
                panel->ShowMoneyPanel();
            }
            break;
    }
}

// Each Collect method calls this before giving its reward, so that the same result cannot be
// restored and handed out again. With nothing on show, as in a hand-out without a panel, the store
// is left alone.
void ExcavationController::ForgetShown() {
    if (shown_) {
        shown_.reset();
        DataSave::Clear(Key(ShownResultSuffix));
    }
}

// Levels the artefact first, as the analytics and the strong-worker test below read the new level.
// The instant count must drop before ShowRatingPopUp, which stays silent while instant excavations
// are pending.
void ExcavationController::CollectArtefact() {
    ForgetShown();
    // 1. The level-up raises "UpdateArtefact"; OnArtefactLevelUp applies its effect.
    if (_artefactController) {
        _artefactController->LevelUpByIndex(_artefactIndex);
    }
    // 2.
    auto* ui = TryFind<UIManager>();
    if (ui != nullptr) {
        ui->ShowArtifactPastille();
    }
    // 3.
    if (fromInstant_) {
        UpdateNumInstantExcavation();
    }
    // 4.
    const Artefact* artefact =
        _artefactController ? _artefactController->GetArtefactByIndex(_artefactIndex) : nullptr;
    if (auto* analytics = TryFind<AnalyticsManager>();
        analytics != nullptr && artefact != nullptr) {
        analytics->OnLootArtefact(artefact->Type, artefact->GetCurrentLevel(), prefix_,
                                  ElapsedPlayTime());
    }
    // 5.
    UpdateNumTry();
    ShowRatingPopUp();
    // 6.
    GameManagerStatics& game = Game().game;
    // The first level of the strong worker ends the stage in which it is the guaranteed find: from
    // here on OnExcavationEnd and GetInstantExcavation use ordinary tries. The flag is set and
    // saved once.
    if (!game.hasArtifact && _artefactController) {
        const Artefact* strong =
            _artefactController->GetArtefactByType(ArtefactType::STRONG_WORKER);
        if (strong != nullptr && strong->GetCurrentLevel() > 0) {
            game.hasArtifact = true;
            if (ui != nullptr) {
                ui->ShowArtifactButton();
            }
            DataSave::Set(HasArtifactKey, true);
        }
    }
}

// Coins count as a try just like an artefact, so they also move the forced list on.
void ExcavationController::CollectCoins() {
    ForgetShown();
    if (auto* currency = TryFind<CurrencyManager>()) {
        currency->AddCoins(_coinsToAdd);
    }
    if (fromInstant_) {
        UpdateNumInstantExcavation();
    }
    UpdateNumTry();
}

// Never goes below 0, and writes the count even when it did not change.
void ExcavationController::UpdateNumInstantExcavation() {
    if (numInstantExcavation > 0) {
        numInstantExcavation -= 1;
    }
    DataSave::Set(NumInstantKey, numInstantExcavation);
}

// Counted on collecting and not on showing, so a result still on show has not used its place in
// the forced list.
void ExcavationController::UpdateNumTry() {
    _numTry += 1;
    DataSave::Set(NumTryKey, _numTry);
}

// Both counters are moved and saved before anything reads them: the boat's text and the two checks
// below depend on the new _numMapCollected.
void ExcavationController::CollectMap() {
    ForgetShown();
    // 1.
    _numMapCollected += 1;
    DataSave::Set(Key(NumMapCollectedSuffix), _numMapCollected);
    _numMapToCollect = std::max(0, _numMapToCollect - 1);
    DataSave::Set(Key(NumMapToCollectSuffix), _numMapToCollect);
    // 2.
    if (auto* analytics = TryFind<AnalyticsManager>()) {
        analytics->OnLootMapPiece(prefix_, ElapsedPlayTime(), _numMapCollected);
    }
    // 3.
    CheckMapComplete();
    // 4.
    if (auto* boat = TryFind<NextMapBoatController>()) {
        boat->UpdateLockedLevelText(_numMapCollected, _numMap);
        boat->LootMapPiece();
    }
    // 5.
    CheckCanLeaveMap();
}

// Kept apart from CheckCanLeaveMap because Init calls only that one: a map completed earlier
// unlocks its boat again at start without being reported again.
void ExcavationController::CheckMapComplete() {
    if (_numMap == _numMapCollected) {
        if (auto* analytics = TryFind<AnalyticsManager>()) {
            analytics->OnLootAllMapPieces(prefix_, ElapsedPlayTime());
        }
    }
}

// canLeaveMap makes the unlock happen once per controller. A map with no pieces (_numMap 0, none
// collected) can be left from Init on.
void ExcavationController::CheckCanLeaveMap() {
    if (!canLeaveMap && _numMap == _numMapCollected) {
        canLeaveMap = true;
        if (auto* boat = TryFind<NextMapBoatController>()) {
            boat->BoatUnlocked();
        }
    }
}

// Runs at each newly enabled mine. With mapIndex {3, 5} a piece becomes collectable when the
// enabled count is 3 and another when it is 5. The piece then waits in _numMapToCollect for a
// finished dig.
void ExcavationController::CheckCanCollectMap() {
    auto* ressources = TryFind<RessourcesManager>();
    if (ressources == nullptr) {
        return;
    }
    if (std::find(mapIndex.begin(), mapIndex.end(), ressources->numEnabledMines) !=
        mapIndex.end()) {
        _numMapToCollect += 1;
        DataSave::Set(Key(NumMapToCollectSuffix), _numMapToCollect);
    }
}

// The new total is saved before the first result is chosen, so the count stays in the store while
// that result waits to be collected.
void ExcavationController::ActivateInstantExcavation(int value) {
    if (value <= 0) {
        return;
    }
    numInstantExcavation += value;
    DataSave::Set(NumInstantKey, numInstantExcavation);
    // A result on show keeps its panel; the bought ones follow it when it is collected.
    if (!shown_) {
        GetInstantExcavation();
    }
}

// Hands out every pending instant excavation without panels, one per pass, so a count of 3 goes 2,
// 1, 0. hasArtifact is read anew in each pass because collecting the strong worker can set it: the
// first pass may give that worker and the next ones ordinary tries.
void ExcavationController::CollectAllInstantArtifacts() {
    while (numInstantExcavation > 0) {
        // The Collect methods lower the instant count only when this is set.
        fromInstant_ = true;
        const int before = numInstantExcavation;
        if (Game().game.hasArtifact) {
            ChooseTry(true);
        } else {
            ChooseArtefact(_artefactController ? _artefactController->GetStrongWorker() : -1, true);
        }
        if (numInstantExcavation >= before) {
            // Every pass hands out one result; never loop on a result that did not count.
            UpdateNumInstantExcavation();
        }
    }
}

void ExcavationController::ShowRatingPopUp() {
    if (!_canShowRating || numInstantExcavation > 0 || quitting_) {
        return;
    }
    using Vorlin::Services::Rating::MESSAGE_STATE;
    using Vorlin::Services::Rating::RatingPopUp;
    // The answer, or the refusal of a player who answered before, changes nothing here.
    RatingPopUp::ShowRatePopUp(RatingTitle, RatingMessage, RatingLocation)
        .Done([](MESSAGE_STATE) {}, [](const std::exception_ptr&) {});
    // Cleared as soon as the pop-up is requested, whatever the answer; OnApplicationQuit saves
    // true again, so a later session may ask once more.
    _canShowRating = false;
    DataSave::Set(ShowRatingKey, false);
}

// Applies what a gained level does. The two worker kinds are handled first since they need no
// ArtefactManager and spawn one worker per event; the others pass the artefact's current value and
// level to the boost of their type. Without a manager those boosts are neither set nor saved.
void ExcavationController::OnArtefactLevelUp(Artefact* artefact) {
    if (artefact == nullptr) {
        return;
    }
    const float value = artefact->GetCurrentValue();
    const int level = artefact->GetCurrentLevel();
    ArtefactManager* boosts = _artefactManager.get();
    switch (artefact->Type) {
        case ArtefactType::SPEED_WORKER:
            if (auto* workers = TryFind<WorkersController>()) {
                workers->SpawnSpeedWorker();
            }
            return;
        case ArtefactType::STRONG_WORKER:
            if (auto* workers = TryFind<WorkersController>()) {
                workers->SpawnStrongWorker();
            }
            return;
        default:
            break;
    }
    if (boosts == nullptr) {
        return;
    }
    switch (artefact->Type) {
        case ArtefactType::SPEED:
            boosts->UpdateSpeedBoost(value, level);
            break;
        case ArtefactType::PROFIT:
            boosts->UpdateProfitBoost(value, level);
            break;
        case ArtefactType::EXPEDITION_SPEED:
            boosts->UpdateExpeditionSpeedBoost(value, level);
            break;
        case ArtefactType::GLOBAL_COST:
            boosts->UpdateUpgradeCostBoost(value, level);
            break;
        case ArtefactType::TAP_POWER:
            boosts->UpdateTapTapBoost(value, level);
            break;
        case ArtefactType::SUPERVISOR_ASSISTANT:
            boosts->UpdateSupervisorBoost(value, level);
            break;
        case ArtefactType::LUCK_EXPEDITION:
            boosts->UpdateLuckBoost(value, level);
            break;
        // The worker kinds have returned above, so only a value outside the enumeration gets here.
        default:
            Engine::Debug::LogError("OnArtefactLevelUp: Type " +
                                    std::to_string(static_cast<int>(artefact->Type)) +
                                    " is out of range");
            break;
    }
}

void ExcavationController::OnApplicationQuit() {
    DataSave::Set(ShowRatingKey, true);
    // Must be set before collecting: otherwise CollectArtefact could open the rating pop-up during
    // the quit and save false over the true written above.
    quitting_ = true;
    // The result on show is handed out, then every pending instant one.
    if (shown_) {
        // Copied because the Collect methods reset shown_ through ForgetShown.
        const ShownResult result = *shown_;
        if (_excavationPanelUI) {
            _excavationPanelUI->HideAll();
        }
        switch (result.kind) {
            case ShownResult::Kind::Artefact:
                CollectArtefact();
                break;
            case ShownResult::Kind::Coins:
                CollectCoins();
                break;
            case ShownResult::Kind::Map:
                CollectMap();
                break;
        }
    }
    // Tested after the shown result is collected, since that may have been an instant one: with 2
    // pending and one of them on show, collecting it leaves 1 for this loop.
    if (numInstantExcavation > 0) {
        CollectAllInstantArtifacts();
    }
    // Lowered again so that a controller that lives on can still ask for a rating.
    quitting_ = false;
}

// The counters are not registered as fields, since Init loads them from the save store. The
// Collect methods are registered so that they can be called by name.
void RegisterExcavationControllerTypes() {
    Engine::TypeRegistry::Global()
        .Add<ExcavationController, Engine::Behaviour>("ExcavationController")
        .Field("mapIndex", &ExcavationController::mapIndex)
        .Field("_excavationPanelUI", &ExcavationController::_excavationPanelUI)
        .Field("_numMap", &ExcavationController::_numMap)
        .Method("CollectArtefact", &ExcavationController::CollectArtefact)
        .Method("CollectCoins", &ExcavationController::CollectCoins)
        .Method("CollectMap", &ExcavationController::CollectMap)
        .Method("CollectAllInstantArtifacts", &ExcavationController::CollectAllInstantArtifacts);
}

}  // namespace Dunmere
