#pragma once
// CarteOfferManager: raises the free-upgrade offer (a scene component, one per map, eighteenth in
// the game manager's order). One second of game time after no offer is raised it raises one for
// a drawn upgrader number, 1 to 3, and waits until an upgrader uses or withdraws it. The offer's
// two values are process-wide (Game().offer) and so outlive the map: an offer still raised when
// the map is left is the next map's first.
//
// The upgraders take the offer (BaseUpgrader::CheckActivateOffer / CheckDisableOffer): the one
// carrying the drawn number, when the player cannot afford its next level, offers that level for
// a rewarded ad.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace Dunmere {

class CarteOfferManager final : public Engine::Behaviour {
  public:
    // Game time between one offer's end and the next.
    static constexpr float OfferInterval = 1.0f;

    [[nodiscard]] static bool canShowOffer();
    static void SetCanShowOffer(bool value);
    [[nodiscard]] static int randomValue();

    // Starts the offer routine for as long as the map scene lives (at the component's start
    // when the map start runs before it).
    void Init();
    void Start() override;
    // Raises an offer for a drawn upgrader number, 1 to 3.
    static void RaiseOffer();

  private:
    Engine::Routine OfferRoutine();

    bool started_ = false;
    bool routinePending_ = false;
};

void RegisterCarteOfferManagerType();

}  // namespace Dunmere
