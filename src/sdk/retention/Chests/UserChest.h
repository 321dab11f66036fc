#pragma once
// UserChest: a chest the player owns: the chest product with its ownership id, the backend's
// activation id, and its activation clock (milliseconds since 1970-01-01 UTC on the data cache's
// clock, 0 while not activated). It computes the wait still to run and the premium currency that
// opens it early, from the application's module "chests" ("timePerCurrency": milliseconds of
// waiting one unit buys).
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sdk/environment/GamingCloud/Application.h"
#include "sdk/retention/Chests/ChestProduct.h"
#include "sdk/shop/ShopRecordRefs.h"

namespace Vorlin::Services::Chest {

class UserChest;
using UserChestRef = Libs::JSON::JSONRef<UserChest>;

class UserChest : public ChestProduct {
  public:
    static constexpr const char* MODULE = "chests";

    UserChest() = default;

    // A new owned chest of the category read from json (either may be null); without an
    // ownership id in json it gets a new one.
    [[nodiscard]] static UserChestRef Create(const Libs::JSON::JSONObjectRef& json,
                                             const Shop::ShopCategoryPtr& category);

    using ChestProduct::Init;
    // The chest's fields, then "user_category_product_ownership_id" (a new GUID when missing),
    // "user_category_activated_id", "activatedAt" and, when present, "products".
    void Init(const Libs::JSON::JSONObjectRef& json,
              const Shop::ShopCategoryPtr& category) override;
    // The chest JSON, then the ownership id, the activation id (when set) and "activatedAt";
    // Products are not written.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    [[nodiscard]] bool IsActivated() const { return ActivatedAt > 0; }
    // Stores the activation time; -1 stands for now.
    void SetActivatedAt(double time);
    // Milliseconds still to wait, never below 0 (0 for a chest never activated).
    [[nodiscard]] double GetTimeRemaining() const;
    [[nodiscard]] bool IsActivationTimeOver() const { return GetTimeRemaining() == 0.0; }
    // The chest's full wait.
    [[nodiscard]] std::chrono::milliseconds GetTimeBeforeUnlockFree() const {
        return std::chrono::milliseconds(ActivationTime);
    }
    // Premium currency that opens the chest before activating it: ceil(ActivationTime /
    // timePerCurrency). Throws std::out_of_range when the application has no "chests" module
    // and std::invalid_argument when its timePerCurrency is not above 0.
    [[nodiscard]] double GetNbCurrencyToOpen(const GamingCloud::Application& app) const;
    // Premium currency that opens an activated chest at once: ceil(remaining /
    // timePerCurrency), with the same errors.
    [[nodiscard]] double GetNbCurrencyToAccelerate(const GamingCloud::Application& app) const;

    // The application's "chests" module; throws std::out_of_range when it has none.
    [[nodiscard]] static const Libs::JSON::JSONObjectRef& ChestsModule(
        const GamingCloud::Application& app);
    // The module's "timePerCurrency"; throws as GetNbCurrencyToOpen.
    [[nodiscard]] static double TimePerCurrency(const GamingCloud::Application& app);

    std::string UserCategoryProductOwnerShipId;
    std::optional<std::string> UserCategoryActivatedId;
    double ActivatedAt = 0.0;
    // Products the backend attached; carried only, never written back.
    std::optional<std::vector<Shop::ShopProductRefPtr>> Products;
};

}  // namespace Vorlin::Services::Chest
