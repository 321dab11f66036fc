/*
 * Shows and hides a prepared promotion and handles the click that leads to the store page. Showing
 * records the promotion id on the shared model and answers with that model; the video variant
 * first needs a prepared player and also starts preparing the next promotion of its format.
 * Tracking and preparation run in the background, and their failures are swallowed so that they
 * never hold up the player.
 */
#include "sdk/services/CrossPromotion/CrossPromotionUIManager.h"

#include <stdexcept>

#include "platform/engine/Time.h"
#include "platform/vendors/StorePage.h"
#include "sdk/services/CrossPromotion/CrossPromotionManager.h"
#include "sdk/toolkit/NET/WebRequest.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

void ICrossPromotionUIManager::ClickGoToStore(const CrossPromotionModelRef& promotedApplication,
                                              const std::string& creativeId,
                                              Engine::GameObject* resumeOverlay) {
    if (!promotedApplication) {
        return;
    }
    // Without an overlay the game keeps running. With one, the time scale stays at 0 after this
    // method returns, so whatever dismisses the overlay has to restore it.
    if (resumeOverlay != nullptr) {
        resumeOverlay->SetActive(true);
        Engine::Time::SetTimeScale(0.0f);
    }
    // Tracking is optional: a model without links, or links without a URL for this format and
    // creative, goes straight to the store page.
    if (const auto& links = promotedApplication->ClickTrackingLinks()) {
        if (const auto url = links->GetURL(promotedApplication->AdsFormat(), creativeId)) {
            // Not awaited: the store page opens whatever the tracker answers.
            Tools::NET::WebRequest::GetRequest(*url).Done([](const auto&) {},
                                                          [](const std::exception_ptr&) {});
        }
    }
    Platform::Vendors::StorePage().OpenStorePage(promotedApplication->AndroidAppId());
}

Platform::Promise<CrossPromotionModelRef> CrossPromotionUIImageManager::ShowCrossPromo(
    const std::string& crossPromoId) {
    _crossPromotionModel->SetLoadedCrossPromoId(crossPromoId);
    return Platform::Promise<CrossPromotionModelRef>::Resolved(_crossPromotionModel);
}

Platform::Promise<CrossPromotionModelRef> CrossPromotionUIVideoManager::ShowCrossPromo(
    const std::string& crossPromoId) {
    auto* player = _videoPlayer.get();
    // Checked before anything changes, so a rejected show leaves the model's loaded id and the
    // texture as they were.
    if (player == nullptr || !player->isPrepared()) {
        return Platform::Promise<CrossPromotionModelRef>::Rejected(
            std::runtime_error("Video is not ready to be displayed"));
    }
    player->SetTargetTexture(_texture);
    player->Play();
    // Starts once this video is playing. A failed preparation affects a later promotion, not this
    // one, so its error is dropped.
    if (auto* manager = CrossPromotionManager::Instance()) {
        manager->Init(_crossPromotionModel->AdsFormatEnum())
            .Done([] {}, [](const std::exception_ptr&) {});
    }
    _crossPromotionModel->SetLoadedCrossPromoId(crossPromoId);
    return Platform::Promise<CrossPromotionModelRef>::Resolved(_crossPromotionModel);
}

void CrossPromotionUIVideoManager::HideCrossPromo() {
    if (auto* player = _videoPlayer.get()) {
        // Detaching comes first so the rewind does not draw into the texture; frame 0 makes the
        // next show start from the beginning.
        player->SetTargetTexture(nullptr);
        player->Pause();
        player->SetFrame(0);
    }
}

}  // namespace Vorlin::Services::MetaGame::CrossPromotion
