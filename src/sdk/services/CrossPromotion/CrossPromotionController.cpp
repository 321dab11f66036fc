/*
 * Turns a display format into promoted app models, draws one by weight and runs the interstitial
 * scene. GetCrossPromos builds the request and converts the reply; the promise form of
 * GetRandomCrossPromo feeds that list to the list form, which records the drawn model in the
 * process-wide promotions map. CrossPromotionManager looks the model up there by format name, so a
 * draw has to come before it can find a current model. GetInterstitial relies on that manager
 * having prepared a video, and it stops game time while the scene is open.
 */
#include "sdk/services/CrossPromotion/CrossPromotionController.h"

#include <algorithm>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Request/VorlinError.h"
#include "sdk/services/CrossPromotion/CrossPromotionManager.h"
#include "sdk/services/CrossPromotion/SceneCrossPromoInterstitial.h"
#include "sdk/services/Monetization/MonetizationManager.h"
#include "sdk/toolkit/Runtime/ASceneController.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Tools::LogSource;
using Tools::ShellLog;

namespace {

struct ControllerState {
    std::map<std::string, CrossPromotionModelRef> promotions;
    // While this is empty, HasNoAds asks the monetization front instead.
    std::function<bool()> noAdsQuery;
};
using State = Tools::ProcessState<ControllerState>;

}  // namespace

std::map<std::string, CrossPromotionModelRef>& CrossPromotionController::promotions() {
    return State::Get().promotions;
}

bool CrossPromotionController::HasNoAds() {
    if (const auto& query = State::Get().noAdsQuery) {
        return query();
    }
    // Until the purchase service has initialised correctly the answer is false, so promotions
    // count as allowed during start-up.
    auto& front = Monetization::MonetizationManager::Instance();
    return front.IAPCorrectlyInit() && front.HasNoAds();
}

void CrossPromotionController::SetNoAdsQuery(std::function<bool()> query) {
    State::Get().noAdsQuery = std::move(query);
}

Platform::Promise<CrossPromotionList> CrossPromotionController::GetCrossPromos(
    CROSSPROMOTION_FORMAT formatEnum, const std::string& targetDevice, bool forceReset,
    bool adminUse) {
    const std::string type = FormatTypeText(formatEnum);
    if (type.empty()) {
        return Platform::Promise<CrossPromotionList>::Rejected(DevTools::Request::VorlinError(
            DevTools::Request::ERROR_STATUS::UNKNOWN_ERROR, "Ads Type is not registered in SDK."));
    }
    const std::string platform = targetDevice.empty() ? std::string("android") : targetDevice;
    auto parameters = JSONObject::Create();
    parameters->Set("format", JSONNodeRef(type));
    parameters->Set("platform", JSONNodeRef(platform));
    using DevTools::DataLoader;
    // Type and platform are part of both the cache key and the default file name, so two formats
    // or two platforms do not share a stored reply.
    return DataLoader::GetJSONArray(
               ROUTE, "applications", parameters, "CROSS_PROMOTION_APPS_" + type + "_" + platform,
               true, "cross_promotion_apps_" + type + "_" + platform + ".json", adminUse, false,
               forceReset, true, nullptr, CACHE_DAYS, DataLoader::TIME_UNIT::Days)
        .Then([formatEnum](const JSONArrayRef& array) {
            CrossPromotionList list;
            // A null array gives an empty list, not a failure.
            if (array) {
                for (const auto& element : *array) {
                    list.push_back(CrossPromotionModel::Make(element.As<JSONObject>(), formatEnum));
                }
            }
            return list;
        });
}

Platform::Promise<CrossPromotionModelRef> CrossPromotionController::GetRandomCrossPromo(
    CROSSPROMOTION_FORMAT formatEnum, const std::string& targetDevice, bool forceReset,
    bool adminUse) {
    return GetCrossPromos(formatEnum, targetDevice, forceReset, adminUse)
        .Then([](const CrossPromotionList& list) { return GetRandomCrossPromo(list); });
}

CrossPromotionModelRef CrossPromotionController::GetRandomCrossPromo(
    const CrossPromotionList& promotedApps) {
    // The first entry has to exist because its format is applied to all the copies; null entries
    // further on are merely skipped.
    if (promotedApps.empty() || !promotedApps.front()) {
        return CrossPromotionModelRef(std::make_shared<CrossPromotionModel>());
    }
    const auto format = promotedApps.front()->AdsFormatEnum();
    CrossPromotionList copies;
    long long total = 0;
    for (const auto& entry : promotedApps) {
        if (!entry) {
            continue;
        }
        copies.push_back(CrossPromotionModel::Make(entry->ToJSON(), format));
        total += std::max(entry->Weight(), 0);
    }
    CrossPromotionModelRef chosen;
    if (total <= 0) {
        chosen = copies.empty() ? CrossPromotionModelRef() : copies.back();
    } else {
        // Range takes int bounds, so a larger sum of weights is cut to the largest int.
        const auto limit = static_cast<int>(std::min<long long>(total, 0x7fffffff));
        // With weights 3, 0 and 1 the total is 4 and t runs from 1 to 4: values 1 to 3 pick the
        // first entry, and 4 falls through to the third. Starting at 1 rather than 0 keeps an
        // entry of weight 0 from being picked, as subtracting nothing cannot bring t down to 0.
        long long t = Engine::Random::Range(0, limit) + 1LL;
        for (const auto& copy : copies) {
            chosen = copy;
            t -= std::max(copy->Weight(), 0);
            if (t <= 0) {
                break;
            }
        }
    }
    if (!chosen) {
        ShellLog::Log(LogSource::CrossPromotion, "No app to promote");
        return CrossPromotionModelRef(std::make_shared<CrossPromotionModel>());
    }
    // GetCurrentCrossPromoModelBeforeInit reads this entry, and each new draw for the format
    // replaces it.
    promotions()[chosen->AdsFormat()] = chosen;
    return chosen;
}

Platform::Promise<bool> CrossPromotionController::GetInterstitial(const std::string& location) {
    auto* manager = CrossPromotionManager::Instance();
    if (manager == nullptr ||
        !manager->IsCrossPromoReady(CROSSPROMOTION_FORMAT::VIDEO_INTERSTITIAL_320_570, nullptr)) {
        return Platform::Promise<bool>::Rejected(std::runtime_error("CrossPromo is not ready"));
    }
    // Read before loading starts, so that restore puts back the game's own scale and not the 0 set
    // once the scene is there.
    const float foundScale = Engine::Time::timeScale();
    auto restore = [foundScale] { Engine::Time::SetTimeScale(foundScale); };
    // Kept as a scene of its own, so that closing can unload it by name.
    return Tools::Runtime::ASceneController::LoadSceneAsync(INTERSTITIAL_SCENE, false)
        .Then([location, restore](const Engine::Ref<Engine::Transform>& root) {
            Engine::Time::SetTimeScale(0.0f);
            auto* interstitial =
                root ? root->gameObject()->GetComponent<SceneCrossPromoInterstitial>() : nullptr;
            if (interstitial == nullptr) {
                // Thrown inside the continuation, this rejects the chain and ends in the last
                // handler, which restores the time scale and resolves false.
                throw std::runtime_error("No Root SceneCrossPromoInterstitial Found");
            }
            if (auto* view = interstitial->InterstitialView()) {
                view->SetLocation(location);
            }
            return interstitial->AdClosed().Then([restore] {
                restore();
                return true;
            });
        })
        .Then([](bool shown) { return shown; },
              [restore](const std::exception_ptr& error) {
                  restore();
                  ShellLog::LogWarning(LogSource::CrossPromotion,
                                       "Interstitial failed:", Engine::ExceptionMessage(error));
                  return false;
              });
}

}  // namespace Vorlin::Services::MetaGame::CrossPromotion
