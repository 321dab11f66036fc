#include "sdk/SdkHooks.h"

#include <string>
#include <utility>

#include "sdk/environment/GamingCloud/User.h"
#include "sdk/environment/Rating/RatingPopUp.h"
#include "sdk/environment/SDK/SDK.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/retention/Chests/ChestProduct.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/Events/PopupEvents.h"
#include "sdk/services/Analytics/Providers/VendorProviders.h"
#include "sdk/shop/ShopController.h"
#include "sdk/shop/ShopSDK.h"
#include "sdk/tooling/BuildTeam.h"
#include "sdk/toolkit/Encryption/VorlinEncryption.h"

namespace Vorlin {

void InstallSdkHooks() {
    // The front is made with the first-session record in place: reading it once stores the
    // first application version played on a fresh installation.
    Services::ExternalServices::Analytics::AnalyticsCenter::SetCreationHook(
        [] { (void)Services::GamingCloud::UserDataInfos::Instance(); });
    // The vendor analytics adapters (a provider that has a factory already keeps it).
    Services::ExternalServices::Analytics::RegisterVendorProviders();

    // The rating prompt's pop-up event, sent on every call.
    Services::Rating::RatingPopUp::SetShowEventHook([](const std::string& location) {
        Services::ExternalServices::Analytics::PopupEvents::ShowRatingPopUp(location);
    });
    // The application selection's two hooks (deselect: the shop; select: the build team).
    Services::Shop::ShopSDK::Register();
    Services::Tooling::BuildTeam::Register();
    // The shop category "chests" builds its products as chest products.
    Services::Chest::RegisterChestProductKind();

    // The string cipher's pass phrase: a service setting of the application, with no default.
    Shell::Tools::Encryption::VorlinEncryption::SetPassPhraseSource(
        [] { return Environment::ServiceSettings::Read("encryption_pass_phrase"); },
        Environment::ServiceSettings::Describe({"encryption_pass_phrase"}));

    // The meta-game services started by SDK::InitServices, in its order. Each higher-layer
    // service fills in its own steps here when it lands: the achievements controller's
    // achievementsInit; the shop's start-up load and starting inventory are here. An empty step is
    // skipped.
    SDK::ServiceStartup startup;
    startup.shopInit = [] {
        return Services::Shop::ShopController::Init().Then(
            [](const Services::Shop::ShopCataloguePtr&) {});
    };
    startup.shopLoadStartingInventory = [] {
        return Services::Shop::ShopController::LoadStartingInventory().Then(
            [](const Services::Shop::ShopCataloguePtr&) {});
    };
    SDK::SetServiceStartup(std::move(startup));
}

}  // namespace Vorlin
