#pragma once
// Price labels on the shop's buttons. When its label becomes visible a setter shows a
// placeholder, then, once the purchase flow has started correctly, the store's localized price of
// its product (inAppBundle, the store product id). The placeholder stays while purchases are not
// ready, when the store does not know the product or gives no price, and when inAppBundle is
// empty.
//
//   InAppPurchasePriceTextSetter       "$..." until the store answers
//   InAppPurchasePriceTextSetterPerso  "$" and _defaultPrice ("$1.99") until then
//
// SetText writes into the object's Text label, else into its world TextMesh, else nowhere.
#include <string>

#include "platform/engine/Behaviour.h"

namespace Dunmere {

class InAppPurchasePriceTextSetter final : public Engine::Behaviour {
  public:
    std::string inAppBundle;

    void OnEnable() override;
    void SetText(const std::string& str);
};

class InAppPurchasePriceTextSetterPerso final : public Engine::Behaviour {
  public:
    std::string inAppBundle;
    float _defaultPrice = 0.0f;

    void OnEnable() override;
    void SetText(const std::string& str);
};

}  // namespace Dunmere
