#pragma once
// The game's process-wide state: the values that outlive a map scene and are shared by every map
// of a run (the game manager's multipliers, the active map's key prefix and the progression
// flags), the free-upgrade offer, the sound manager's register and mute flags, and the tutorial
// flags that hold other features back while a tutorial runs. One resettable place, so that a test
// (or a restarted run in the harness) starts clean.
//
//   Dunmere::Game().game.profitMultiplier *= 2;
//   if (Dunmere::Game().tutorial._isTuto) return;
//   Dunmere::GameStateSlot::Reset();          // also part of Vorlin::Tools::ResetServiceState()
#include <functional>
#include <set>
#include <string>

#include "game/GameTools/PoolRegistry.h"
#include "game/GameTools/Sound/SoundManagerState.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Dunmere {

// The game manager's statics: one value per process, shared by all map scenes of a run.
struct GameManagerStatics {
    // Multiplier of the coins a worker delivers; doubled and halved by the profit boosts.
    int profitMultiplier = 1;
    // Multiplier of the workers' walking speed and acceleration; moved by the speed boost.
    float speedMultiplier = 1.0f;
    // The active map scene's name in lower case: the prefix of every per-map save key.
    std::string sceneName;
    // Highest map build index the player has reached.
    int lastUnlockedMapIndex = 1;
    // The player has left the first map for the next one.
    bool hasAscended = false;
    // The strong-worker artefact has a level above 0.
    bool hasArtifact = false;
};

// The tutorial manager's flags (all false until a tutorial sets them).
struct TutorialFlags {
    bool _isTuto = false;
    bool _isAscend = false;
    bool _isEcavation = false;
    bool _isCamLocked = false;
};

// The free-upgrade offer's statics: an offer raised on one map and not yet used or withdrawn
// carries over to the next.
struct CarteOfferStatics {
    // An offer is raised and not yet used or withdrawn.
    bool canShowOffer = false;
    // The number (1 to 3) of the upgrader the offer is for.
    int randomValue = 0;
    // Draws that number; empty: the engine's seedable generator (tests may decide it here).
    std::function<int()> draw;
};

// The shop's packs whose purchase is under way, by name: the purchase flow hands every buyer of a
// name the one pending purchase, so a second buyer would grant it twice.
struct ShopPurchases {
    std::set<std::string, std::less<>> buying;
};

struct GameState {
    GameManagerStatics game;
    TutorialFlags tutorial;
    CarteOfferStatics offer;
    PoolRegistry pools;
    Vorlin::Services::GameTools::Sound::SoundManagerState sound;
    ShopPurchases shop;
};

using GameStateSlot = Vorlin::Tools::ProcessState<GameState>;

// The one game state of the process.
[[nodiscard]] inline GameState& Game() {
    return GameStateSlot::Get();
}

// The per-map save key: the active map's prefix followed by a suffix that starts with "_".
[[nodiscard]] inline std::string MapKey(const std::string& prefix, const char* suffix) {
    return prefix + suffix;
}

}  // namespace Dunmere
