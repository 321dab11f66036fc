#pragma once
// The map's resource points in discovery order: which are discovered, which are enabled, the
// coin value of each mine, and the mine each worker goes to. A discovery runs in two phases: the
// counters count a point as soon as an explorer sets out for it (so that a point being explored
// at quit is enabled on the next start), and the point is enabled when the explorer arrives.
//
// Its three counters are saved per map ("<map>_num_enabled_mine", "_num_enabled_excavations",
// "_num_enabled_ressources"); during the first tutorial only its end saves them.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/Excavation/ExcavationScript.h"
#include "game/World/RessourceScript.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Transform.h"

namespace Dunmere {

// What an old save (one that counted only mines) rebuilds: the points discovered and the sites
// among them. `lastMineIndex` is the position in the map's points of the last enabled mine (-1
// when it is not there); map0 counts its first site, discovered in the tutorial, too.
struct RebuiltCounters {
    int numEnableRessources = 0;
    int numEnabledExcavations = 0;
};
[[nodiscard]] RebuiltCounters RebuildCountersFromMines(const std::vector<bool>& pointIsMine,
                                                       int lastMineIndex, bool isMap0);

// The coins of one load of mine i: its multiplier × the base value, in float, truncated (and
// kept within 0 and the 64-bit range).
[[nodiscard]] std::uint64_t MineValue(float multiplier, std::uint64_t brickValue);

class RessourcesManager final : public Engine::Behaviour {
  public:
    // Drop-off spots at the camp; each worker takes one at random.
    std::vector<Engine::Ref<Engine::Transform>> _ressourceStockTransforms;
    // Every point in discovery order (from the map); after start-up only the undiscovered ones.
    std::vector<Engine::Ref<RessourceScript>> _allRessources;
    std::vector<Engine::Ref<MineScript>> _allMines;
    std::vector<Engine::Ref<MineScript>> _enabledMines;
    std::vector<Engine::Ref<ExcavationScript>> _allExcavations;
    std::vector<Engine::Ref<ExcavationScript>> _enabledExcavations;

    // A point was enabled (raised by the arriving explorer).
    Engine::Signal<> NewRessourceEnabled;
    // An exploration toward a mine started.
    Engine::Signal<> NewMineEnabled;

    int numEnableRessources = 0;
    int numEnabledExcavations = 0;
    int numEnabledMines = 0;
    int _uniqueId = 0;

    void Init();
    void Tick();
    // A tap at a screen point: every enabled site checks whether it hit its explorer.
    void CheckInput(glm::vec3 position);
    // The next undiscovered point; null once every point is discovered.
    [[nodiscard]] RessourceScript* NextRessource() const;
    // Phase 1: an explorer set out for the next point.
    void OnStartExploration();
    // Phase 2: the explorer reached it.
    void OnEndExploration();
    // The enabled mine with the fewest workers sent to it (the first of equals); null when none.
    [[nodiscard]] MineScript* BestAvailableMine();
    // The first tutorial ended: its discoveries are saved.
    void EndTutoSave();

    [[nodiscard]] int EnabledMineCount() const { return static_cast<int>(_enabledMines.size()); }
    // Every point of the map, discovered or not (as the map lists them at Init).
    [[nodiscard]] int PointCount() const { return pointCount_; }
    // A drop-off spot chosen uniformly at random.
    [[nodiscard]] Engine::Transform* RandomStockTransform() const;

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void InitAllRessources();
    void PatchData();
    void InitMines();
    void InitEnableRessources();
    void InitEnabledMines();
    void InitEnabledExcavations();
    void EnableNextMine();
    void EnableNextExcavation();
    void ResetMineCounts();
    void SaveCounters() const;
    [[nodiscard]] std::string Key(const char* suffix) const { return prefix_ + suffix; }

    // The map's key prefix, read at Init: kept even while the next map starts.
    std::string prefix_;
    int pointCount_ = 0;
    // ScoutUpgrader::UpgradeExplorer -> OnStartExploration.
    Engine::Connection upgradeExplorer_;
    // TutorialManager::TutoEnd -> EndTutoSave, while the first tutorial runs.
    Engine::Connection tutoEnd_;
};

void RegisterRessourcesManagerTypes();

}  // namespace Dunmere
