#pragma once
// The purchase records of the monetization settings ("Monetization/MonetizationConfig", its
// `Iap`): the no-ads product, the other products by configuration name, and the values of the
// simulated store; and IAPProduct, a product as the purchase flow knows it. Plain records; the
// purchase flow reads them.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace Vorlin::Services::Monetization {

enum class IAPConfigType : std::int32_t {
    CONSOMABLE = 0,
    NON_CONSOMABLE = 1,
    AUTO_RENEW_SUB = 2,
    NON_RENEW_SUB = 3,
};

struct NoAdsConfig {
    // Store product id of the no-ads product; empty when there is none.
    std::string bundle;
    IAPConfigType type = IAPConfigType::CONSOMABLE;

    [[nodiscard]] const std::string& Bundle() const { return bundle; }
    [[nodiscard]] IAPConfigType Type() const { return type; }
};

struct IAPConfigProduct {
    std::string name;    // configuration name
    std::string bundle;  // store product id
    IAPConfigType type = IAPConfigType::CONSOMABLE;

    [[nodiscard]] const std::string& Name() const { return name; }
    [[nodiscard]] const std::string& Bundle() const { return bundle; }
    [[nodiscard]] IAPConfigType Type() const { return type; }
};

// Drives only the simulated store.
struct IAPEditorConfig {
    bool purchaseInitFail = false;
    std::int32_t purchaseInitTime = 0;  // seconds
    bool purchasesFail = false;
    std::int32_t purchaseResponseTime = 0;  // seconds
    bool restoreFail = false;
    std::int32_t restoreTime = 0;  // seconds

    [[nodiscard]] bool PurchaseInitFail() const { return purchaseInitFail; }
    [[nodiscard]] std::int32_t PurchaseInitTime() const { return purchaseInitTime; }
    [[nodiscard]] bool PurchasesFail() const { return purchasesFail; }
    [[nodiscard]] std::int32_t PurchaseResponseTime() const { return purchaseResponseTime; }
    [[nodiscard]] bool RestoreFail() const { return restoreFail; }
    [[nodiscard]] std::int32_t RestoreTime() const { return restoreTime; }
};

struct IAPConfig {
    NoAdsConfig noAds;
    std::vector<IAPConfigProduct> otherProducts;
    IAPEditorConfig editorConfig;

    [[nodiscard]] NoAdsConfig NoAds() const { return noAds; }
    [[nodiscard]] const std::vector<IAPConfigProduct>& OtherProducts() const {
        return otherProducts;
    }
    [[nodiscard]] IAPEditorConfig EditorConfig() const { return editorConfig; }
};

// One product known to the purchase flow.
class IAPProduct {
  public:
    IAPProduct() = default;
    IAPProduct(std::string bundleId, IAPConfigType type, std::string name)
        : bundleId(std::move(bundleId)), type(type), name(std::move(name)) {}

    std::string bundleId;
    IAPConfigType type = IAPConfigType::CONSOMABLE;
    std::string name;
    std::string appleSubscription;
    std::string androidSubscription;

    [[nodiscard]] const std::string& GetBundleId() const { return bundleId; }
    [[nodiscard]] IAPConfigType Type() const { return type; }
    [[nodiscard]] const std::string& Name() const { return name; }
    void SetSubscription(std::string apple, std::string android) {
        appleSubscription = std::move(apple);
        androidSubscription = std::move(android);
    }
};

}  // namespace Vorlin::Services::Monetization

// Written by name in settings files ("NON_CONSOMABLE"); numbers are read too.
template <>
struct Engine::EnumNames<Vorlin::Services::Monetization::IAPConfigType> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Vorlin::Services::Monetization::IAPConfigType, const char*>>
    Names() {
        using enum Vorlin::Services::Monetization::IAPConfigType;
        return {{CONSOMABLE, "CONSOMABLE"},
                {NON_CONSOMABLE, "NON_CONSOMABLE"},
                {AUTO_RENEW_SUB, "AUTO_RENEW_SUB"},
                {NON_RENEW_SUB, "NON_RENEW_SUB"}};
    }
};
