#pragma once
// The selling boat: every 45 seconds of real time (whatever the game's time scale) it is told
// "Sell"; its selling clip sails in, calls SellRessources, which empties the deposit's shown
// stock, and sails out. While the first tutorial runs each pass waits one more frame first.
//
//   boat->Init();        // map start (tenth in the start-up order)
//
// The routine runs while the map scene lives.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"
#include "platform/engine/animation/Animator.h"

namespace Dunmere {

class BoatController final : public Engine::Behaviour {
  public:
    // Seconds of real time between two visits.
    static constexpr float SellInterval = 45.0f;
    inline static const int Sell = Engine::Animator::StringToHash("Sell");

    // The boat's animation state machine; its selling clip calls SellRessources.
    Engine::Ref<Engine::Animator> _animator;
    bool _inGame = false;

    // Map start: the selling routine.
    void Init();
    // The selling clip's event: the deposit's pile is emptied.
    void SellRessources();

    // The routine starts with the component (a routine started while the scene is still being
    // made would not run).
    void Start() override;

  private:
    void StartRoutine();
    Engine::Routine SellLoop();

    Engine::Coroutine routine_;
    bool started_ = false;
    bool pending_ = false;
};

void RegisterBoatTypes();

}  // namespace Dunmere
