#pragma once
// The views a scene places to show the current promotion of a format: CrossPromotionMediasView
// asks the manager for a promotion each time it is enabled and hides it when disabled; its
// buttons call GoToStore and ClickToResume. CrossPromotionSquare dresses the square formats
// (title, frame, ad marker); CrossPromotionInter is the interstitial's view.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "sdk/services/CrossPromotion/CrossPromotionModel.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

class CrossPromotionMediasView : public Engine::Behaviour {
  public:
    // --- set in the scene ---
    CROSSPROMOTION_FORMAT crossPromoFormat = CROSSPROMOTION_FORMAT::POPUP;
    // The element that shows the render texture of a video format.
    Engine::Ref<Engine::UI::Image> videoContainer;
    Engine::Ref<Engine::UI::Image> image;
    Engine::Ref<Engine::GameObject> resumeOverlay;
    std::string location;

    CrossPromotionModelRef PromotedApplication;

    void SetLocation(const std::string& newLocation) { location = newLocation; }
    void GoToStore();
    void ClickToResume();
    [[nodiscard]] const std::string& crossPromoId() const { return _crossPromoId; }

    virtual void BeforeLoadingCrossPromo() {}
    virtual void AfterCrossPromoIsLoaded() {}

    void OnEnable() override;
    void OnDisable() override;

  protected:
    std::string _crossPromoId;
};

}  // namespace Vorlin::Services::MetaGame::CrossPromotion

// The game's two views (outside the SDK's namespace).
class CrossPromotionSquare
    : public Vorlin::Services::MetaGame::CrossPromotion::CrossPromotionMediasView {
  public:
    Engine::Ref<Engine::GameObject> whiteContainer;
    Engine::Ref<Engine::UI::Text> gameTitle;
    Engine::Ref<Engine::UI::Image> shadow;
    Engine::Ref<Engine::GameObject> adIcon;
    Engine::Ref<Engine::GameObject> vorlinLogoBackground;

    void BeforeLoadingCrossPromo() override;
    void AfterCrossPromoIsLoaded() override;
};

class CrossPromotionInter
    : public Vorlin::Services::MetaGame::CrossPromotion::CrossPromotionMediasView {};
