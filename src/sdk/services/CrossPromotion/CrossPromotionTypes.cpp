/*
 * Makes the cross-promotion component types known to the engine's global type registry by name.
 * Each registration pairs a C++ type with its base and lists the members that can be reached by
 * string. Nothing is created here, and the function keeps no state of its own. The shared base
 * view is registered ahead of the two views derived from it.
 */
#include "platform/engine/TypeRegistry.h"
#include "sdk/services/CrossPromotion/CrossPromotionBehaviour.h"
#include "sdk/services/CrossPromotion/CrossPromotionManager.h"
#include "sdk/services/CrossPromotion/CrossPromotionMediasView.h"
#include "sdk/services/CrossPromotion/SceneCrossPromoInterstitial.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

void RegisterCrossPromotionTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    // Every string here equals the C++ name of the type or member beside it. Rename both together,
    // or a lookup by the old name finds nothing.
    registry.Add<CrossPromotionManager, Engine::Behaviour>("CrossPromotionManager")
        .Field("preloadFormats", &CrossPromotionManager::preloadFormats)
        .Field("prepareTimeout", &CrossPromotionManager::prepareTimeout);
    registry.Add<CrossPromotionMediasView, Engine::Behaviour>("CrossPromotionMediasView")
        .Field("crossPromoFormat", &CrossPromotionMediasView::crossPromoFormat)
        .Field("videoContainer", &CrossPromotionMediasView::videoContainer)
        .Field("image", &CrossPromotionMediasView::image)
        .Field("resumeOverlay", &CrossPromotionMediasView::resumeOverlay)
        .Field("location", &CrossPromotionMediasView::location)
        .Method("GoToStore", &CrossPromotionMediasView::GoToStore)
        .Method("ClickToResume", &CrossPromotionMediasView::ClickToResume)
        .Method("SetLocation", &CrossPromotionMediasView::SetLocation);
    // Lists just the fields this view adds; the format, image and store methods belong to the
    // entry of its base, CrossPromotionMediasView.
    registry.Add<CrossPromotionSquare, CrossPromotionMediasView>("CrossPromotionSquare")
        .Field("whiteContainer", &CrossPromotionSquare::whiteContainer)
        .Field("gameTitle", &CrossPromotionSquare::gameTitle)
        .Field("shadow", &CrossPromotionSquare::shadow)
        .Field("adIcon", &CrossPromotionSquare::adIcon)
        .Field("vorlinLogoBackground", &CrossPromotionSquare::vorlinLogoBackground);
    // Registered without members, so the type can be found by name while its base supplies the
    // fields and methods.
    registry.Add<CrossPromotionInter, CrossPromotionMediasView>("CrossPromotionInter");
    // Names are case-sensitive: "Image" here and "image" on CrossPromotionMediasView are different
    // keys.
    registry.Add<CrossPromotionBehaviour, Engine::Behaviour>("CrossPromotionBehaviour")
        .Field("adsFormat", &CrossPromotionBehaviour::adsFormat)
        .Field("Image", &CrossPromotionBehaviour::Image)
        .Field("Button", &CrossPromotionBehaviour::Button)
        .Field("widthScale", &CrossPromotionBehaviour::widthScale)
        .Field("heightScale", &CrossPromotionBehaviour::heightScale)
        .Method("OnClickAds", &CrossPromotionBehaviour::OnClickAds);
    // timeAbleToCloseInter is exposed, so a registered value can replace the default of 3 seconds.
    // The private sceneCamera is left out because InitScene finds it at run time.
    registry
        .Add<SceneCrossPromoInterstitial, Tools::Runtime::ASceneController>(
            "SceneCrossPromoInterstitial")
        .Field("InterstitialCamera", &SceneCrossPromoInterstitial::InterstitialCamera)
        .Field("CloseButton", &SceneCrossPromoInterstitial::CloseButton)
        .Field("timeAbleToCloseInter", &SceneCrossPromoInterstitial::timeAbleToCloseInter)
        .Field("adTransform", &SceneCrossPromoInterstitial::adTransform)
        .Field("interstitialView", &SceneCrossPromoInterstitial::interstitialView)
        .Method("CloseAd", &SceneCrossPromoInterstitial::CloseAd);
}

}  // namespace Vorlin::Services::MetaGame::CrossPromotion
