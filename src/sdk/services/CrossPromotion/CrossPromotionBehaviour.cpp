/*
 * Runs a promotion widget from its first enabling to the click on its button. OnEnable disables
 * the image and button, asks CrossPromotionController for one app of the format and passes it to
 * the subclass through DisplayAds, or calls FailedPromotion when loading fails. OnClickAds and
 * ResizeElement work from the stored model, so both do nothing until it has arrived.
 */
#include "sdk/services/CrossPromotion/CrossPromotionBehaviour.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/CrossPromotion/CrossPromotionController.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

using Tools::LogSource;
using Tools::ShellLog;

void CrossPromotionBehaviour::OnEnable() {
    if (alreadyEnabled) {
        return;
    }
    alreadyEnabled = true;
    if (Image) {
        Image->SetEnabled(false);
    }
    if (Button) {
        Button->SetEnabled(false);
    }
    BeforeLoading();
    isLoading_ = true;
    // The reply can come after the widget is destroyed; the Ref then tests false and the handlers
    // leave the object alone.
    Engine::Ref<CrossPromotionBehaviour> self(this);
    CrossPromotionController::GetRandomCrossPromo(adsFormat).Done(
        [self](const CrossPromotionModelRef& model) {
            if (!self) {
                return;
            }
            self->_promotion = model;
            self->DisplayAds(model);
        },
        [self](const std::exception_ptr& error) {
            ShellLog::LogWarning(LogSource::CrossPromotion, Engine::ExceptionMessage(error));
            if (!self) {
                return;
            }
            self->FailedPromotion();
            self->isLoading_ = false;
        });
}

void CrossPromotionBehaviour::OnClickAds() {
    if (!_promotion || !_promotion->ClickTrackingLinks()) {
        return;
    }
    const auto url = _promotion->ClickTrackingLinks()->GetURL();
    if (!url) {
        return;
    }
    ExternalServices::Analytics::AnalyticsCenter::SendGamePlayEvent(
        "CROSSPROMO_CLICKED", 1,
        {{"APP_NAME", _promotion->Name()}, {"TYPE", _promotion->AdsFormat()}});
    Engine::Application::OpenURL(*url);
}

void CrossPromotionBehaviour::ResizeElement(Engine::RectTransform* rect) const {
    if (rect == nullptr || !_promotion || !_promotion->FormatConfig()) {
        return;
    }
    const auto width = static_cast<float>(_promotion->FormatConfig()->Width);
    const auto height = static_cast<float>(_promotion->FormatConfig()->Height);
    if (!(width > 0.0f) || !(height > 0.0f)) {
        return;
    }
    // The smaller ratio keeps both sides within their limits and preserves the shape: with scales
    // of 0.8, a 1080x1920 screen and a 400x400 format give min(864/400, 1536/400) = 2.16, so
    // 864x864.
    const float scale =
        std::min(widthScale * static_cast<float>(Engine::Screen::width()) / width,
                 heightScale * static_cast<float>(Engine::Screen::height()) / height);
    rect->SetSizeDelta({width * scale, height * scale});
}

}  // namespace Vorlin::Services::MetaGame::CrossPromotion
