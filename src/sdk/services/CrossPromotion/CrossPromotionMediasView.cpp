/*
 * Shows one promotion in a scene view and takes it away again. Enabling the view blanks its
 * visuals, asks the manager for a promotion and, once the asynchronous answer arrives, stores the
 * model and its id before switching on the video or image element. Hiding and the store click
 * reuse that stored pair, so they do nothing until a first answer has come. Subclasses dress the
 * view through two hooks, one before the request and one after a successful load.
 */
#include "sdk/services/CrossPromotion/CrossPromotionMediasView.h"

#include "platform/engine/Time.h"
#include "sdk/services/CrossPromotion/CrossPromotionManager.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

using Tools::LogSource;
using Tools::ShellLog;

void CrossPromotionMediasView::OnEnable() {
    // Both elements start hidden, so nothing from an earlier showing stays visible while the
    // request runs or if it fails.
    if (videoContainer) {
        videoContainer->SetEnabled(false);
    }
    if (image) {
        image->SetEnabled(false);
    }
    auto* manager = CrossPromotionManager::Instance();
    if (manager == nullptr) {
        return;
    }
    BeforeLoadingCrossPromo();
    // The answer can come after this view is gone, so the callback tests a reference instead of
    // using a bare this.
    Engine::Ref<CrossPromotionMediasView> self(this);
    manager->CheckAndShowCrossPromo(crossPromoFormat, location)
        .Done(
            [self](const CrossPromotionModelRef& model) {
                if (!self || !model) {
                    return;
                }
                self->PromotedApplication = model;
                self->_crossPromoId = model->LoadedCrossPromoId();
                const auto& table = FormatTable();
                const auto descriptor = table.find(self->crossPromoFormat);
                const bool isVideo = descriptor != table.end() && descriptor->second.isVideo;
                if (isVideo && self->videoContainer) {
                    self->videoContainer->SetEnabled(true);
                } else if (self->image) {
                    // A video format without a videoContainer also lands here. A model without
                    // creatives draws an empty id, finds nothing and returns before the hook, so
                    // the dressing stays hidden.
                    if (!model->FindCreative(model->GetRandomCreativeId())) {
                        return;
                    }
                    self->image->SetEnabled(true);
                }
                self->AfterCrossPromoIsLoaded();
            },
            [](const std::exception_ptr& error) {
                ShellLog::LogWarning(LogSource::CrossPromotion, Engine::ExceptionMessage(error));
            });
}

void CrossPromotionMediasView::OnDisable() {
    if (!PromotedApplication) {
        return;
    }
    if (auto* manager = CrossPromotionManager::Instance()) {
        manager->HideCrossPromo(_crossPromoId);
    }
}

void CrossPromotionMediasView::GoToStore() {
    if (!PromotedApplication) {
        return;
    }
    if (auto* manager = CrossPromotionManager::Instance()) {
        manager->ClickGoToStore(PromotedApplication, _crossPromoId, resumeOverlay.get());
    }
}

void CrossPromotionMediasView::ClickToResume() {
    if (!resumeOverlay) {
        ShellLog::LogWarning(
            LogSource::CrossPromotion,
            "Need to defined a resumeOverlay in the CrossPromotionMediasView script");
        return;
    }
    // Time returns to normal speed, whatever the scale was before.
    Engine::Time::SetTimeScale(1.0f);
    resumeOverlay->SetActive(false);
}

}  // namespace Vorlin::Services::MetaGame::CrossPromotion

void CrossPromotionSquare::BeforeLoadingCrossPromo() {
    if (whiteContainer) {
        whiteContainer->SetActive(false);
    }
    if (gameTitle) {
        gameTitle->SetEnabled(false);
    }
    if (shadow) {
        shadow->SetEnabled(false);
    }
    if (adIcon) {
        adIcon->SetActive(false);
    }
    if (vorlinLogoBackground) {
        vorlinLogoBackground->SetActive(false);
    }
}

void CrossPromotionSquare::AfterCrossPromoIsLoaded() {
    using Vorlin::Services::MetaGame::CrossPromotion::CROSSPROMOTION_FORMAT;
    // OnEnable stores PromotedApplication before it calls this hook, so the name can be read here.
    if (gameTitle && PromotedApplication) {
        gameTitle->SetText(PromotedApplication->Name());
        gameTitle->SetEnabled(true);
    }
    if (whiteContainer) {
        whiteContainer->SetActive(true);
    }
    if (shadow) {
        shadow->SetEnabled(true);
    }
    // For other formats these two stay hidden, as BeforeLoadingCrossPromo left them.
    if (crossPromoFormat == CROSSPROMOTION_FORMAT::VIDEO_SQUARE_404_434) {
        if (adIcon) {
            adIcon->SetActive(true);
        }
        if (vorlinLogoBackground) {
            vorlinLogoBackground->SetActive(true);
        }
    }
}
