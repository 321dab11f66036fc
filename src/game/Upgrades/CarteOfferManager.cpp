#include "game/Upgrades/CarteOfferManager.h"

#include "game/Boot/GameState.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {

bool CarteOfferManager::canShowOffer() {
    return Game().offer.canShowOffer;
}

void CarteOfferManager::SetCanShowOffer(bool value) {
    Game().offer.canShowOffer = value;
}

int CarteOfferManager::randomValue() {
    return Game().offer.randomValue;
}

void CarteOfferManager::Init() {
    // The map start runs as the scene's objects are made, before this one is alive.
    if (started_) {
        StartCoroutine(OfferRoutine());
    } else {
        routinePending_ = true;
    }
}

void CarteOfferManager::Start() {
    started_ = true;
    if (routinePending_) {
        routinePending_ = false;
        StartCoroutine(OfferRoutine());
    }
}

void CarteOfferManager::RaiseOffer() {
    CarteOfferStatics& offer = Game().offer;
    offer.canShowOffer = true;
    offer.randomValue = offer.draw ? offer.draw() : Engine::Random::Range(1, 4);
}

Engine::Routine CarteOfferManager::OfferRoutine() {
    for (;;) {
        // 1. An offer carried over from the last map is waited out first.
        if (!canShowOffer()) {
            co_await Engine::WaitForSeconds{OfferInterval};
            RaiseOffer();
        }
        // 2.
        co_await Engine::WaitUntil{[] { return !canShowOffer(); }};
    }
}

void RegisterCarteOfferManagerType() {
    Engine::TypeRegistry::Global().Add<CarteOfferManager, Engine::Behaviour>("CarteOfferManager");
}

}  // namespace Dunmere
