/*
 * Tracks which resource points of a map are discovered and saves that as three counters: points,
 * mines and excavations. Discovery follows list order, so the counters alone tell Init how many
 * entries to take from the front of each waiting list. A discovery has two halves:
 * OnStartExploration raises the counters, and OnEndExploration enables the point and removes it.
 * Both work on the front of _allRessources, so a second start before the end would count the same
 * point twice. During the first tutorial the counters stay in memory until EndTutoSave.
 */
#include "game/World/RessourcesManager.h"

#include <algorithm>
#include <typeinfo>

#include "game/Boot/GameState.h"
#include "game/Economy/CurrencyManager.h"
#include "game/GameTools/ConfigurationError.h"
#include "game/GameTools/Managers.h"
#include "game/Tutorial/TutorialManager.h"
#include "game/Upgrades/ScoutUpgrader.h"
#include "game/World/WorkerArithmetic.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "sdk/environment/Save/DataSave.h"
#include "sdk/toolkit/Services/ServiceLocator.h"

namespace Dunmere {

namespace {

using Vorlin::Services::CustomUserData::DataSave;

constexpr const char* kMineKey = "_num_enabled_mine";
constexpr const char* kExcavationsKey = "_num_enabled_excavations";
constexpr const char* kRessourcesKey = "_num_enabled_ressources";

bool IsExactlyMine(const RessourceScript* point) {
    // The null test must come first, as typeid on a dereferenced null pointer of a polymorphic
    // type throws.
    return point != nullptr && typeid(*point) == typeid(MineScript);
}

bool InFirstTutorial() {
    return Game().tutorial._isTuto;
}

}  // namespace

RebuiltCounters RebuildCountersFromMines(const std::vector<bool>& pointIsMine, int lastMineIndex,
                                         bool isMap0) {
    const int extra = isMap0 ? 1 : 0;
    RebuiltCounters counters;
    counters.numEnableRessources = lastMineIndex + extra + 1;
    // For the points mine, site, mine with the last mine at index 2, the result is 3 points and 1
    // excavation, the site before that mine. On map0 one further point and one further excavation
    // are added, giving 4 and 2. The clamp keeps the counted range inside the list, also for an
    // index of -1.
    const int counted = std::clamp(lastMineIndex + extra, 0, static_cast<int>(pointIsMine.size()));
    counters.numEnabledExcavations =
        static_cast<int>(std::count(pointIsMine.begin(), pointIsMine.begin() + counted, false));
    if (isMap0) {
        counters.numEnabledExcavations += 1;
    }
    return counters;
}

std::uint64_t MineValue(float multiplier, std::uint64_t brickValue) {
    // The product is formed in float, so a brick value above 16,777,216 can lose its last digits:
    // 16,777,217 becomes 16,777,216.
    const auto base = static_cast<float>(static_cast<double>(brickValue));
    return SaturatingCoins(multiplier * base);
}

void RessourcesManager::Init() {
    prefix_ = Game().game.sceneName;
    if (_ressourceStockTransforms.empty()) {
        throw ConfigurationError(*this, "_ressourceStockTransforms", "has no drop-off spot");
    }
    for (std::size_t i = 0; i < _allRessources.size(); ++i) {
        if (!_allRessources[i]) {
            throw ConfigurationError(*this, "_allRessources",
                                     "entry " + std::to_string(i) + " names no resource point");
        }
    }
    // Taken while the list is still whole, as InitEnableRessources erases the discovered points
    // from it.
    pointCount_ = static_cast<int>(_allRessources.size());
    // The order matters: PatchData looks up the last saved mine in _allMines, and InitMines
    // matches multipliers to mines by their index in the full list. Both must finish before the
    // steps below take entries off the front.
    InitAllRessources();
    PatchData();
    InitMines();
    // The first tutorial saves its discoveries only when it ends.
    tutoEnd_ = {};
    if (InFirstTutorial()) {
        if (auto* tutorial = TryFind<TutorialManager>()) {
            tutoEnd_ = tutorial->TutoEnd.Connect([this] { EndTutoSave(); });
        }
    }
    // The explorer upgrade counts its explorer's point as soon as the explorer sets out.
    upgradeExplorer_ = {};
    if (auto* scout = TryFind<ScoutUpgrader>()) {
        upgradeExplorer_ = scout->UpgradeExplorer.Connect([this] { OnStartExploration(); });
    }
    InitEnableRessources();
    InitEnabledMines();
    InitEnabledExcavations();
}

void RessourcesManager::InitAllRessources() {
    _allMines.clear();
    _allExcavations.clear();
    // Both lists keep the order of _allRessources, so the front mine or site is the one meant when
    // a point of its kind reaches the front there.
    for (const auto& point : _allRessources) {
        if (IsExactlyMine(point.get())) {
            _allMines.emplace_back(static_cast<MineScript*>(point.get()));
        } else if (auto* site = dynamic_cast<ExcavationScript*>(point.get())) {
            _allExcavations.emplace_back(site);
        }
    }
}

void RessourcesManager::PatchData() {
    numEnabledMines = DataSave::Get(Key(kMineKey), 0);
    if (!DataSave::Exist(Key(kRessourcesKey)) && numEnabledMines > 0 && !_allMines.empty()) {
        // A save from before points were counted: rebuild from the mines. More saved mines than
        // the map has count up to its last mine.
        const std::size_t lastMine =
            std::min(static_cast<std::size_t>(numEnabledMines), _allMines.size()) - 1;
        const MineScript* last = _allMines[lastMine].get();
        std::vector<bool> pointIsMine;
        int lastIndex = -1;
        for (std::size_t i = 0; i < _allRessources.size(); ++i) {
            pointIsMine.push_back(IsExactlyMine(_allRessources[i].get()));
            // Keeps the first point that marks the same spot as the last saved mine.
            if (lastIndex < 0 && _allRessources[i]->Equals(last)) {
                lastIndex = static_cast<int>(i);
            }
        }
        const RebuiltCounters rebuilt =
            RebuildCountersFromMines(pointIsMine, lastIndex, prefix_ == "map0");
        // Storing the rebuilt counters creates the missing key, so the next start reads them
        // instead of rebuilding again.
        numEnableRessources = DataSave::Set(Key(kRessourcesKey), rebuilt.numEnableRessources);
        numEnabledExcavations = DataSave::Set(Key(kExcavationsKey), rebuilt.numEnabledExcavations);
    } else {
        numEnabledExcavations = DataSave::Get(Key(kExcavationsKey), 0);
        numEnableRessources = DataSave::Get(Key(kRessourcesKey), 0);
    }
}

void RessourcesManager::InitMines() {
    auto* currency = Vorlin::Tools::ServiceLocator::GetService<CurrencyManager>(false);
    const std::uint64_t brickValue = currency->brickValue;
    for (std::size_t i = 0; i < _allMines.size(); ++i) {
        float multiplier = 0.0f;
        try {
            multiplier = currency->GetBrickMultiplierByIndex(static_cast<int>(i));
        } catch (const std::out_of_range&) {
            throw ConfigurationError(*currency, "_brickScriptable",
                                     "has no multiplier for mine " + std::to_string(i) + " of " +
                                         std::to_string(_allMines.size()));
        }
        _allMines[i]->ressourceValue = MineValue(multiplier, brickValue);
    }
}

void RessourcesManager::InitEnableRessources() {
    // A negative saved count removes nothing, and one larger than the list removes every point.
    const auto count = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(numEnableRessources, 0)), _allRessources.size());
    _allRessources.erase(_allRessources.begin(), _allRessources.begin() + static_cast<long>(count));
}

void RessourcesManager::InitEnabledMines() {
    // With 5 saved mines on a map of 3, the loop stops after the third and numEnabledMines stays
    // 5.
    for (int i = 0; i < numEnabledMines && !_allMines.empty(); ++i) {
        _enabledMines.push_back(_allMines.front());
        _allMines.erase(_allMines.begin());
    }
    ResetMineCounts();
}

void RessourcesManager::InitEnabledExcavations() {
    for (int i = 0; i < numEnabledExcavations && !_allExcavations.empty(); ++i) {
        // Ids follow the order of enabling, and EnableNextExcavation carries on from the last one
        // given here.
        _uniqueId += 1;
        _allExcavations.front()->Init(_uniqueId);
        _enabledExcavations.push_back(_allExcavations.front());
        _allExcavations.erase(_allExcavations.begin());
    }
}

void RessourcesManager::ResetMineCounts() {
    for (const auto& mine : _enabledMines) {
        if (mine) {
            mine->numberOfWorker = 0;
        }
    }
}

void RessourcesManager::Tick() {
    for (const auto& site : _enabledExcavations) {
        if (site) {
            site->Tick();
        }
    }
}

void RessourcesManager::CheckInput(glm::vec3 position) {
    // Each enabled site gets the position and the result is ignored, so a hit on one does not keep
    // it from the others.
    for (const auto& site : _enabledExcavations) {
        if (site) {
            (void)site->IsOnExplorer(position);
        }
    }
}

RessourceScript* RessourcesManager::NextRessource() const {
    return _allRessources.empty() ? nullptr : _allRessources.front().get();
}

void RessourcesManager::OnStartExploration() {
    if (_allRessources.empty()) {
        return;
    }
    const bool save = !InFirstTutorial();
    // Only counters change here. The point stays at the front, and NextRessource keeps returning
    // it, until OnEndExploration.
    if (IsExactlyMine(_allRessources.front().get())) {
        if (!_allMines.empty()) {
            numEnabledMines += 1;
            // Listeners already see the raised count, but the mine joins _enabledMines only when
            // the exploration ends.
            NewMineEnabled.Emit();
            if (save) {
                DataSave::Set(Key(kMineKey), numEnabledMines);
            }
        }
    } else if (!_allExcavations.empty()) {
        numEnabledExcavations += 1;
        if (save) {
            DataSave::Set(Key(kExcavationsKey), numEnabledExcavations);
        }
    }
    // Counts the point whatever its kind. Once saved, a point whose explorer was still on the way
    // when the game closed is enabled by Init at the next start.
    numEnableRessources += 1;
    if (save) {
        DataSave::Set(Key(kRessourcesKey), numEnableRessources);
    }
}

void RessourcesManager::OnEndExploration() {
    if (_allRessources.empty()) {
        return;
    }
    if (IsExactlyMine(_allRessources.front().get())) {
        EnableNextMine();
    } else {
        EnableNextExcavation();
    }
    // Removed last, because the kind of the front point decides which list is served above.
    _allRessources.erase(_allRessources.begin());
}

void RessourcesManager::EnableNextMine() {
    if (_allMines.empty()) {
        return;
    }
    _enabledMines.push_back(_allMines.front());
    _allMines.erase(_allMines.begin());
    // Without this reset the new mine would draw all workers until it caught up: beside two mines
    // at 7 it would win the next seven choices.
    ResetMineCounts();
}

void RessourcesManager::EnableNextExcavation() {
    if (_allExcavations.empty()) {
        return;
    }
    _uniqueId += 1;
    _allExcavations.front()->Init(_uniqueId);
    _enabledExcavations.push_back(_allExcavations.front());
    _allExcavations.erase(_allExcavations.begin());
    // On map0 the excavation flag is set and saved even when there is no TutorialManager to start
    // the tutorial.
    if (prefix_ == "map0") {
        Game().tutorial._isEcavation = true;
        DataSave::Set(TutorialManager::FirstExcavationKey, true);
        if (auto* tutorial = TryFind<TutorialManager>()) {
            tutorial->StartExcavationTuto();
        }
    }
}

MineScript* RessourcesManager::BestAvailableMine() {
    MineScript* best = nullptr;
    for (const auto& mine : _enabledMines) {
        // The strict comparison gives a tie to the mine enabled first: counts 1, 0, 0 pick the
        // second mine and become 1, 1, 0. Raising the count on each pick is what spreads the
        // workers; with no mine enabled the result is null.
        if (mine && (best == nullptr || mine->numberOfWorker < best->numberOfWorker)) {
            best = mine.get();
        }
    }
    if (best != nullptr) {
        best->numberOfWorker += 1;
    }
    return best;
}

void RessourcesManager::EndTutoSave() {
    // Writes what OnStartExploration held back. If the game closes before this, the next start
    // goes on from the counters saved earlier.
    DataSave::Set(Key(kRessourcesKey), numEnableRessources);
    DataSave::Set(Key(kMineKey), numEnabledMines);
    DataSave::Set(Key(kExcavationsKey), numEnabledExcavations);
}

void RessourcesManager::SaveCounters() const {
    DataSave::Set(Key(kMineKey), numEnabledMines);
    DataSave::Set(Key(kExcavationsKey), numEnabledExcavations);
    DataSave::Set(Key(kRessourcesKey), numEnableRessources);
}

Engine::Transform* RessourcesManager::RandomStockTransform() const {
    if (_ressourceStockTransforms.empty()) {
        return nullptr;
    }
    // Relies on Range leaving out its upper bound, as an index equal to the size would read past
    // the end.
    const int index = Engine::Random::Range(0, static_cast<int>(_ressourceStockTransforms.size()));
    return _ressourceStockTransforms[static_cast<std::size_t>(index)].get();
}

void RessourcesManager::OnApplicationPause(bool /*paused*/) {
    // An empty prefix means Init has not loaded the counters yet, so saving would store values
    // that were never read. The pause flag is ignored, so the counters are saved on resuming as
    // well.
    if (!prefix_.empty() && !InFirstTutorial()) {
        SaveCounters();
    }
}

void RessourcesManager::OnApplicationQuit() {
    if (!prefix_.empty() && !InFirstTutorial()) {
        SaveCounters();
    }
}

void RegisterRessourcesManagerTypes() {
    Engine::TypeRegistry::Global()
        .Add<RessourcesManager, Engine::Behaviour>("RessourcesManager")
        .Field("_ressourceStockTransforms", &RessourcesManager::_ressourceStockTransforms)
        .Field("_allRessources", &RessourcesManager::_allRessources);
}

}  // namespace Dunmere
