#pragma once
// AppLineBehaviour: one row of the hub of the maker's other apps: the app's icon, and a button
// that reports "HUB_APP_CLICKED" and opens the app's click link. The row takes its tap handler
// only once the icon has arrived; an icon that cannot be loaded leaves the row without image and
// without tap handler.
//
//   {"type": "AppLineBehaviour", "fields": {"Icon": {"ref": 2}, "button": {"ref": 3}}}
#include <memory>
#include <optional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PersistentEvent.h"
#include "sdk/services/CrossPromotion/CrossPromotionModel.h"

namespace Vorlin::Services::MetaGame::Hub {

class AppLineBehaviour : public Engine::Behaviour {
  public:
    Engine::Ref<Engine::UI::Image> Icon;
    Engine::Ref<Engine::UI::Button> button;

    void Init(const CrossPromotion::CrossPromotionModelRef& model);
    // The tap: the analytics event, then the model's click link in the URL opener.
    void OnTap();

    // The icon shown in Icon; null until it has arrived.
    [[nodiscard]] const CrossPromotion::SpriteRef& IconSprite() const { return iconSprite_; }
    [[nodiscard]] const CrossPromotion::CrossPromotionModelRef& model() const { return model_; }

    void OnDestroy() override;

  private:
    void RemoveTapHandler();

    CrossPromotion::CrossPromotionModelRef model_;
    CrossPromotion::SpriteRef iconSprite_;
    std::optional<Engine::ListenerId> tapListener_;
    Engine::Ref<Engine::UI::Button> listenedButton_;
};

// Registers AppLineBehaviour.
void RegisterHubTypes();

}  // namespace Vorlin::Services::MetaGame::Hub
