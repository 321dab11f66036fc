/*
 * Names currencies for messages and applies signed balance changes, with both range checks made
 * before the single write to m_Amount so that a throw leaves nothing half changed.
 */
#include "sdk/environment/GamingCloud/Wallet.h"

#include <cstdint>
#include <limits>

namespace Vorlin::Services::Shop {

std::string CurrencyName(CURRENCY currency) {
    switch (currency) {
        case CURRENCY::PREMIUM:
            return "PREMIUM";
        case CURRENCY::SOFT:
            return "SOFT";
        case CURRENCY::COINS:
            return "COINS";
        case CURRENCY::IAP:
            return "IAP";
        case CURRENCY::NONE:
            return "NONE";
    }
    // The switch has no default, so a value outside the enumeration ends here: 7 becomes "7".
    return std::to_string(static_cast<std::int32_t>(currency));
}

int Wallet::AddAmount(int amount) {
    // Summed in 64 bits: two 32-bit values never overflow there.
    const std::int64_t sum = static_cast<std::int64_t>(m_Amount) + amount;
    // From a balance of 3, adding -5 sums to -2 and throws, while -3 sums to 0 and is accepted.
    if (sum < 0) {
        throw NotEnoughMoneyError("You don't have enough " + CurrencyName(m_Currency));
    }
    if (sum > std::numeric_limits<int>::max()) {
        throw BalanceOverflowError("The balance of " + CurrencyName(m_Currency) +
                                   " cannot exceed " +
                                   std::to_string(std::numeric_limits<int>::max()));
    }
    m_Amount = static_cast<int>(sum);
    return m_Amount;
}

}  // namespace Vorlin::Services::Shop
