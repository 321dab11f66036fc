#pragma once
// MoneyController: the one service through which the player's virtual money changes. It works
// local-first: the wallet of the player's own profile changes and is saved, the event
// "<CURRENCY>WalletChanged" (e.g. "COINSWalletChanged") fires with the new WalletView, the
// caller's promise resolves, and only then is the backend told (pooled, not awaited). When the
// backend answers with a balance of that currency, it replaces the local one and the event fires
// again.
//
//   MoneyController::Pay(CURRENCY::COINS, 100, TransactionSource::PAYMENT)
//       .Then([](const WalletView& view) { ... })      // the local balance
//       .Catch([](std::exception_ptr) { ... });        // "You don't have enough COINS"
//
// Earn and Pay take a positive amount (0 and negative amounts are refused with
// std::invalid_argument); the Mock* operations change only the local wallet by a signed amount
// and are what the shop's own purchase flow uses. Only COINS, PREMIUM and SOFT have a wallet.
// Main thread only.
#include <map>
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/shop/Currency.h"
#include "sdk/shop/Transaction.h"

namespace Vorlin::Services::Shop {

// No wallet exists for the currency (IAP, NONE).
class NoWalletError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

class MoneyController {
  public:
    using ViewPromise = Platform::Promise<WalletView>;
    using Views = std::map<CURRENCY, WalletView>;

    static constexpr const char* EARN_ROUTE = "/money_transaction/earn";
    static constexpr const char* PAY_ROUTE = "/money_transaction/pay";
    static constexpr const char* DATA_KEY = "transaction";
    static constexpr const char* WALLET_CHANGED = "WalletChanged";

    MoneyController() = delete;

    // The wallet event of a currency: its enumeration name + "WalletChanged".
    [[nodiscard]] static std::string WalletChangedEvent(CURRENCY currency);

    // Adds amount locally, resolves with the new view, then posts "/money_transaction/earn".
    // Rejects (nothing changed, nothing sent) for an amount below 1, a currency without a
    // wallet or a balance beyond the 32-bit range.
    [[nodiscard]] static ViewPromise Earn(CURRENCY currency, int amount, TransactionSource cause);
    // Takes amount away locally, resolves with the new view, then posts
    // "/money_transaction/pay" with the positive amount. Rejects as Earn does, and with
    // NotEnoughMoneyError "You don't have enough <CURRENCY>" when the balance is short.
    [[nodiscard]] static ViewPromise Pay(CURRENCY currency, int amount, TransactionSource cause);

    // Changes the local wallet by the signed amount and fires the event; no request. Rejects
    // with the innermost cause (not enough money, no wallet, overflow) and changes nothing.
    [[nodiscard]] static ViewPromise MockEarning(CURRENCY currency, int amount);
    // MockEarning with the negated amount.
    [[nodiscard]] static ViewPromise MockPayment(CURRENCY currency, int amount);

    // Sets the local balance, saves, fires the event and resolves with the view. Throws
    // NoWalletError at once for a currency without a wallet and std::invalid_argument for a
    // negative balance.
    static ViewPromise SetWalletBalance(CURRENCY currency, int balance);
    // A fresh view, already resolved; throws NoWalletError at once for IAP and NONE.
    [[nodiscard]] static ViewPromise GetWallet(CURRENCY currency);
    // One view per wallet of the profile (COINS, PREMIUM, SOFT), already resolved.
    [[nodiscard]] static Platform::Promise<Views> GetWallets();

    // What a backend answer does to the local wallet: the balance replaces the local one only
    // when the answer holds a balance of the requested currency; true when it was applied.
    static bool ApplyBackendBalance(CURRENCY currency, const TransactionRef& transaction);
};

}  // namespace Vorlin::Services::Shop
