#pragma once
// The boat that leaves for the next map: it shows how many map pieces are found ("MAPS n/total"
// over the boat), pops when one more is collected, turns from its locked look to its unlocked one
// when all are, and sails when the player leaves the map. The event "LoadNextMap" of its
// departure clip loads the next map of the build.
//
//   boat->UpdateLockedLevelText(collected, total);   // "MAPS 1/2"
//   boat->LootMapPiece();
//   if (collected == total) boat->BoatUnlocked();
//
// The last scene of the build list is never a map: from the map before it there is no next map
// (HasNextMap), and the leave-map button is not offered there.
#include <optional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/ui/TextMesh.h"

namespace Dunmere {

// The build index the departure loads from the scene at `index` in a build of `count` scenes:
// index + 1 when it is below count - 1, else none.
[[nodiscard]] std::optional<int> NextMapIndex(int index, int count);

class NextMapBoatController final : public Engine::Behaviour {
  public:
    // Seconds the piece mark shows after a piece is collected.
    static constexpr float PieceMarkSeconds = 2.0f;
    inline static const int Unlock = Engine::Animator::StringToHash("Unlock");
    inline static const int Departure = Engine::Animator::StringToHash("Departure");
    inline static const int Pop = Engine::Animator::StringToHash("Pop");

    // The boat's animation state machine (triggers "Unlock", "Departure", "Pop"); optional.
    Engine::Ref<Engine::Animator> _animator;
    // The "MAPS n/total" label over the boat.
    Engine::Ref<Engine::UI::TextMesh> _lockedLevelText;
    // Shown while the boat is locked / once it is unlocked.
    Engine::Ref<Engine::GameObject> _lockedObject;
    Engine::Ref<Engine::GameObject> _unlockedObject;
    // Shown for a moment when a map piece is collected.
    Engine::Ref<Engine::GameObject> _mapPieceMark;

    void UpdateLockedLevelText(int collected, int total);
    void LootMapPiece();
    void BoatUnlocked();
    // The camera has reached the boat on leaving the map: the departure clip plays.
    void BoatDeparture();
    // The departure clip's event: the next map through the game manager, then the explorer
    // upgrader's leave step. Nothing where the active scene has no next map.
    void LoadNextMap();

    // Whether the active scene has a map after it that LoadNextMap would load.
    [[nodiscard]] static bool HasNextMap();

    [[nodiscard]] bool unlocked() const { return unlocked_; }

    void Update() override;

  private:
    void Fire(int trigger);

    bool unlocked_ = false;
    float markSecondsLeft_ = 0.0f;
};

void RegisterNextMapBoatTypes();

}  // namespace Dunmere
