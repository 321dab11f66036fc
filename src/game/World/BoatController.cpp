#include "game/World/BoatController.h"

#include "game/Boot/GameState.h"
#include "game/GameTools/Managers.h"
#include "game/World/DepositScript.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

void BoatController::Init() {
    _inGame = true;
    pending_ = true;
    // A second start (a map restarted in place) keeps one boat on its round.
    if (started_) {
        StartRoutine();
    }
}

void BoatController::Start() {
    started_ = true;
    if (pending_) {
        StartRoutine();
    }
}

void BoatController::StartRoutine() {
    pending_ = false;
    if (routine_.IsRunning()) {
        StopCoroutine(routine_);
    }
    routine_ = StartCoroutine(SellLoop());
}

Engine::Routine BoatController::SellLoop() {
    while (_inGame) {
        // Tested once per pass: a tutorial still running after this frame does not hold the
        // boat back further.
        if (Game().tutorial._isTuto) {
            co_await Engine::NextFrame{};
        }
        co_await Engine::WaitForSecondsRealtime{SellInterval};
        if (_animator) {
            _animator->SetTrigger(Sell);
        }
    }
}

void BoatController::SellRessources() {
    if (auto* deposit = TryFind<DepositScript>()) {
        deposit->EmptyRessources();
    }
}

void RegisterBoatTypes() {
    Engine::TypeRegistry::Global()
        .Add<BoatController, Engine::Behaviour>("BoatController")
        .Field("_animator", &BoatController::_animator)
        .Field("_inGame", &BoatController::_inGame)
        .Method("Init", &BoatController::Init)
        .Method("SellRessources", &BoatController::SellRessources);
}

}  // namespace Dunmere
