#pragma once
// Wallet: one currency balance of the player's own profile, and WalletView, a plain snapshot of
// one. The money services of the shop change balances through the profile (SelfUser).
//
// These records belong to the shop and money subsystem but live here, beside the profile that
// holds them, so that the environment layer never reaches up into the shop layer.
//
//   Wallet coins(CURRENCY::COINS, 3);
//   coins.AddAmount(-5);   // throws "You don't have enough COINS", balance stays 3
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Vorlin::Services::Shop {

enum class CURRENCY : std::int32_t { PREMIUM = 0, SOFT = 1, COINS = 2, IAP = 3, NONE = 4 };

// The enumeration name ("COINS"), or the number as text for any other value.
[[nodiscard]] std::string CurrencyName(CURRENCY currency);

// A balance change whose result would fall below 0.
class NotEnoughMoneyError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A balance change whose result would not fit a 32-bit balance.
class BalanceOverflowError : public std::overflow_error {
  public:
    using std::overflow_error::overflow_error;
};

struct WalletView {
    WalletView() = default;
    WalletView(CURRENCY currency, int amount) : Currency(currency), Amount(amount) {}

    CURRENCY Currency = CURRENCY::NONE;
    int Amount = 0;

    friend bool operator==(const WalletView&, const WalletView&) = default;
};

class Wallet {
  public:
    Wallet(CURRENCY currency, int amount) : m_Currency(currency), m_Amount(amount) {}
    virtual ~Wallet() = default;
    Wallet(const Wallet&) = default;
    Wallet& operator=(const Wallet&) = default;

    [[nodiscard]] CURRENCY Currency() const { return m_Currency; }
    [[nodiscard]] int Amount() const { return m_Amount; }
    void SetAmount(int amount) { m_Amount = amount; }

    // Adds a signed amount and returns the new balance. A result below 0 throws
    // NotEnoughMoneyError "You don't have enough " + currency name; a result above the 32-bit
    // range throws BalanceOverflowError. Either way the balance stays as it was.
    int AddAmount(int amount);

    // A new snapshot of currency and amount.
    [[nodiscard]] virtual WalletView GetView() const { return {m_Currency, m_Amount}; }

  private:
    CURRENCY m_Currency;
    int m_Amount;
};

}  // namespace Vorlin::Services::Shop
