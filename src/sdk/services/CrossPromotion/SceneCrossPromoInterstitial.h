#pragma once
// SceneCrossPromoInterstitial: the root of the scene "CrossPromoInterstitial". Once loaded it
// swaps the game's camera for its own, shows its close button after timeAbleToCloseInter seconds
// of real time (game time may stand still meanwhile), and closing unloads the scene; AdClosed
// resolves once that is done, or when the scene goes any other way.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/promise/Promise.h"
#include "sdk/services/CrossPromotion/CrossPromotionMediasView.h"
#include "sdk/toolkit/Runtime/ASceneController.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

class SceneCrossPromoInterstitial final : public Tools::Runtime::ASceneController {
  public:
    // --- set in the scene ---
    Engine::Ref<Engine::GameObject> InterstitialCamera;
    Engine::Ref<Engine::GameObject> CloseButton;
    float timeAbleToCloseInter = 3.0f;
    Engine::Ref<Engine::RectTransform> adTransform;
    Engine::Ref<CrossPromotionMediasView> interstitialView;

    [[nodiscard]] CrossPromotionMediasView* InterstitialView() const {
        return interstitialView.get();
    }
    [[nodiscard]] const Platform::Promise<void>& AdClosed() const { return _adClosed; }

    void InitScene() override;
    // Bound to the close button.
    void CloseAd();

    void Start() override;
    void OnDestroy() override;

  private:
    Engine::Routine ShowCloseButtonLater();
    void ResolveClosed();

    Engine::Ref<Engine::GameObject> sceneCamera;
    Platform::Promise<void> _adClosed;
};

}  // namespace Vorlin::Services::MetaGame::CrossPromotion
