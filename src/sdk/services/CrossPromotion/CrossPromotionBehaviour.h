#pragma once
// CrossPromotionBehaviour: a self-loading promotion widget. The first time it is enabled it draws
// a promoted app of its format (default platform) and hands it to DisplayAds; its button opens
// the app's click link and reports "CROSSPROMO_CLICKED". Subclasses lay the promotion out.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "sdk/services/CrossPromotion/CrossPromotionModel.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

class CrossPromotionBehaviour : public Engine::Behaviour {
  public:
    // --- set in the scene ---
    CROSSPROMOTION_FORMAT adsFormat = CROSSPROMOTION_FORMAT::POPUP;
    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::UI::Button> Button;
    float widthScale = 0.8f;
    float heightScale = 0.8f;

    [[nodiscard]] bool IsLoading() const { return isLoading_; }
    [[nodiscard]] const CrossPromotionModelRef& promotion() const { return _promotion; }

    virtual void BeforeLoading() {}
    virtual void FailedPromotion() {}
    virtual void DisplayAds(const CrossPromotionModelRef& model) = 0;
    virtual void OnClickAds();

    // Fits the rectangle to the promotion's format size within the scaled screen; a promotion
    // without a positive format size leaves it as it is.
    void ResizeElement(Engine::RectTransform* rect) const;

    void OnEnable() override;

  protected:
    CrossPromotionModelRef _promotion;
    bool alreadyEnabled = false;

  private:
    bool isLoading_ = false;
};

}  // namespace Vorlin::Services::MetaGame::CrossPromotion
