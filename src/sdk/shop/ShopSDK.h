#pragma once
// ShopSDK: the shop's stored catalogue and its reset. Register() hooks the reset into the
// application selection, which runs it when the application is deselected; the shop's own
// start-up steps (catalogue and starting inventory) join the SDK start-up the same way, through
// SDK::SetServiceStartup, once the shop service exists.
namespace Vorlin::Services::Shop {

class ShopSDK {
  public:
    ShopSDK() = delete;

    static constexpr const char* CATALOGUE_KEY = "SHOP_CATALOGUE";
    static constexpr const char* ADMIN_CATALOGUE_KEY = "SHOP_ADMIN_CATALOGUE";
    static constexpr const char* CATALOGUE_FILE = "shop_catalogue.json";

    // Removes both stored catalogues of the build environment and the catalogue file.
    static void Reset();
    // Makes ApplicationController::DeselectApplication run Reset.
    static void Register();
};

}  // namespace Vorlin::Services::Shop
