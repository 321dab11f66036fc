#pragma once
// The money vocabulary of the shop: the currencies (CURRENCY, kept beside the wallets of the
// player's profile), their backend keys, and the checked arithmetic that every price, quantity
// and balance computation goes through.
//
//   CURRENCY_METHODS::GetString(CURRENCY::PREMIUM);    // "premium_currency"
//   int total = Money::CheckedProduct(price, quantity);  // throws past the 32-bit balance
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/environment/GamingCloud/Wallet.h"

namespace Vorlin::Services::Shop {

class CURRENCY_METHODS {
  public:
    CURRENCY_METHODS() = delete;

    // The backend key of a currency: "premium_currency", "soft_currency", "coins", "IAP";
    // any other value (NONE included) gives "coins".
    [[nodiscard]] static std::string GetString(CURRENCY currency);
};

// Whether the currency has a wallet in the player's profile (COINS, PREMIUM, SOFT).
[[nodiscard]] bool HasWallet(CURRENCY currency);

// The currency whose wallet key ("coins", "premium_currency", "soft_currency") this is.
[[nodiscard]] std::optional<CURRENCY> WalletCurrencyOfKey(std::string_view key);

namespace Money {

// a * b, computed in 64 bits. Throws BalanceOverflowError when the result does not fit a 32-bit
// balance.
[[nodiscard]] int CheckedProduct(int a, int b);
// a + b, computed in 64 bits, with the same check.
[[nodiscard]] int CheckedSum(int a, int b);
// -a; throws BalanceOverflowError for the one value whose negation does not fit.
[[nodiscard]] int CheckedNegation(int a);

}  // namespace Money

}  // namespace Vorlin::Services::Shop
