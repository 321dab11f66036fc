/*
 * Maps currencies to backend keys and back, and does 32-bit money arithmetic by computing in 64
 * bits, then narrowing through one range check that throws.
 */
#include "sdk/shop/Currency.h"

#include <limits>

namespace Vorlin::Services::Shop {

std::string CURRENCY_METHODS::GetString(CURRENCY currency) {
    switch (currency) {
        case CURRENCY::PREMIUM:
            return "premium_currency";
        case CURRENCY::SOFT:
            return "soft_currency";
        case CURRENCY::IAP:
            return "IAP";
        default:
            return "coins";
    }
}

bool HasWallet(CURRENCY currency) {
    return currency == CURRENCY::COINS || currency == CURRENCY::PREMIUM ||
           currency == CURRENCY::SOFT;
}

std::optional<CURRENCY> WalletCurrencyOfKey(std::string_view key) {
    // Compares against GetString so both directions share one spelling. "IAP" has a key but no
    // wallet, so it gives nullopt.
    for (const CURRENCY currency : {CURRENCY::COINS, CURRENCY::PREMIUM, CURRENCY::SOFT}) {
        if (key == CURRENCY_METHODS::GetString(currency)) {
            return currency;
        }
    }
    return std::nullopt;
}

namespace Money {

namespace {

int Fit(std::int64_t value) {
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        throw BalanceOverflowError("The amount " + std::to_string(value) +
                                   " does not fit a 32-bit balance");
    }
    return static_cast<int>(value);
}

}  // namespace

int CheckedProduct(int a, int b) {
    // Widening one operand first keeps the product exact: 100000 * 100000 reaches Fit as
    // 10000000000 and throws.
    return Fit(static_cast<std::int64_t>(a) * b);
}

int CheckedSum(int a, int b) {
    return Fit(static_cast<std::int64_t>(a) + b);
}

int CheckedNegation(int a) {
    // Widened before negating, as -2147483648 becomes 2147483648, one above the int maximum, which
    // Fit rejects.
    return Fit(-static_cast<std::int64_t>(a));
}

}  // namespace Money

}  // namespace Vorlin::Services::Shop
