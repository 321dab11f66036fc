#pragma once
// The boat that leaves for the next map: it shows how many map pieces are found ("n/total" over
// the boat), turns from its locked look to its unlocked one when all are, and flashes its piece
// mark when one more is collected. The departure itself (the flight, the sail, the next map) comes
// with the boats; until then BoatDeparture only logs that it was asked.
//
//   boat->UpdateLockedLevelText(collected, total);   // "1/2"
//   boat->LootMapPiece();
//   if (collected == total) boat->BoatUnlocked();
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/TextMesh.h"

namespace Dunmere {

class NextMapBoatController final : public Engine::Behaviour {
  public:
    // Seconds the piece mark shows after a piece is collected.
    static constexpr float PieceMarkSeconds = 2.0f;

    // The "n/total" label over the boat.
    Engine::Ref<Engine::UI::TextMesh> _lockedLevelText;
    // Shown while the boat is locked / once it is unlocked.
    Engine::Ref<Engine::GameObject> _lockedObject;
    Engine::Ref<Engine::GameObject> _unlockedObject;
    // Shown for a moment when a map piece is collected.
    Engine::Ref<Engine::GameObject> _mapPieceMark;

    void UpdateLockedLevelText(int collected, int total);
    void LootMapPiece();
    void BoatUnlocked();
    void BoatDeparture();

    [[nodiscard]] bool unlocked() const { return unlocked_; }

    void Update() override;

  private:
    bool unlocked_ = false;
    float markSecondsLeft_ = 0.0f;
};

void RegisterNextMapBoatTypes();

}  // namespace Dunmere
