/*
 * Runs a full-screen ad scene from camera swap to unload. InitScene takes over from the game's
 * camera and starts the timer for the close button; CloseAd gives the camera back and unloads the
 * scene. Both the unload and OnDestroy can settle the closing promise, so each checks that it is
 * still pending.
 */
#include "sdk/services/CrossPromotion/SceneCrossPromoInterstitial.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/world/Camera.h"
#include "platform/engine/world/Screen.h"
#include "sdk/services/CrossPromotion/CrossPromotionController.h"
#include "sdk/toolkit/Extensions/TransformUtils.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

void SceneCrossPromoInterstitial::InitScene() {
    // A fresh promise for each run: callers must read AdClosed after InitScene, as a promise taken
    // earlier is not the one that gets resolved.
    _adClosed = Platform::Promise<void>();
    if (auto* main = Engine::Camera::main()) {
        // Remembered so that CloseAd or OnDestroy can switch it back on; it stays null when there
        // is no main camera.
        sceneCamera = main->gameObject();
        sceneCamera->SetActive(false);
    }
    if (InterstitialCamera) {
        InterstitialCamera->SetActive(true);
    }
    if (CloseButton) {
        CloseButton->SetActive(false);
    }
    StartCoroutine(ShowCloseButtonLater());
}

Engine::Routine SceneCrossPromoInterstitial::ShowCloseButtonLater() {
    co_await Engine::WaitForSecondsRealtime{timeAbleToCloseInter};
    // Checked again after the wait, since the button may have gone meanwhile.
    if (CloseButton) {
        CloseButton->SetActive(true);
    }
}

void SceneCrossPromoInterstitial::Start() {
    if (adTransform) {
        Tools::Extensions::TransformUtils::Rescale(adTransform.get(), Engine::Screen::width(),
                                                   Engine::Screen::height());
    }
}

void SceneCrossPromoInterstitial::CloseAd() {
    if (InterstitialCamera) {
        InterstitialCamera->SetActive(false);
    }
    if (sceneCamera) {
        sceneCamera->SetActive(true);
    }
    const auto scene =
        Engine::SceneManager::GetSceneByName(CrossPromotionController::INTERSTITIAL_SCENE);
    if (!scene.IsValid()) {
        // Merged into another scene: only this root can go.
        Engine::Destroy(gameObject());
        ResolveClosed();
        return;
    }
    // The callback holds its own copy of the promise and not this object, which the unload
    // destroys. The copies share one state, so resolving it also reaches those who hold AdClosed.
    auto closed = _adClosed;
    const auto operation = Engine::SceneManager::UnloadSceneAsync(scene);
    auto finish = [closed](Engine::AsyncOperation&) {
        if (closed.IsPending()) {
            closed.Resolve();
        }
    };
    // An operation that is already done is answered at once instead of waiting for its completion
    // signal.
    if (operation->isDone()) {
        finish(*operation);
    } else {
        operation->completed.Connect(finish).Release();
    }
}

void SceneCrossPromoInterstitial::OnDestroy() {
    // The scene may go without its close button (a single scene load): the ad is over then too.
    if (sceneCamera) {
        sceneCamera->SetActive(true);
    }
    ResolveClosed();
}

void SceneCrossPromoInterstitial::ResolveClosed() {
    // CloseAd and OnDestroy may both get here for one ad; the first settles the promise and the
    // second does nothing.
    if (_adClosed.IsPending()) {
        _adClosed.Resolve();
    }
}

}  // namespace Vorlin::Services::MetaGame::CrossPromotion
