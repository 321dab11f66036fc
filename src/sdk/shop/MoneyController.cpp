/*
 * Changes the wallets held by the local profile and reports the changes to the backend afterwards.
 * Earn and Pay both go through Transact, which applies a signed change with MockEarning, then
 * sends the positive amount and hands the answer to ApplyBackendBalance. The mock operations and
 * SetWalletBalance stop at the profile and its event. No balance is kept here between calls: the
 * profile is fetched anew for each operation.
 */
#include "sdk/shop/MoneyController.h"

#include <stdexcept>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/Account.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Signature/Encryption.h"
#include "sdk/toolkit/Events/EventDispatcher.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Shop {

namespace {

using DevTools::DataLoader;
using GamingCloud::Account;
using GamingCloud::SelfUserRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Log = Vorlin::Tools::ShellLog;

// Passed to the loader together with TIME_UNIT::Hours, so number and unit have to change together.
constexpr int REQUEST_CACHE_HOURS = 3;

// Callers run this before they fetch the profile, so IAP fails with NoWalletError whether or not a
// profile exists.
void RequireWallet(CURRENCY currency) {
    if (!HasWallet(currency)) {
        throw NoWalletError("There is no wallet for " + CurrencyName(currency));
    }
}

// A missing profile reaches callers in two ways: MockEarning and GetWallets turn the exception
// into a rejected promise, while SetWalletBalance and GetWallet let it escape.
SelfUserRef Profile() {
    SelfUserRef me = Account::GetMyLocalProfile();
    if (!me) {
        throw std::runtime_error("There is no local profile to hold the wallets");
    }
    return me;
}

// Must run after the wallet is written, because the view is read here and goes both to the
// listeners and into the caller's promise.
WalletView Announce(CURRENCY currency, const SelfUserRef& me) {
    const WalletView view = me->GetWallet(currency);
    Vorlin::Tools::EventDispatcher::Trigger(MoneyController::WalletChangedEvent(currency), view);
    return view;
}

// The local change, then the request nobody waits for; its answer corrects the balance.
MoneyController::ViewPromise Transact(const char* route, CURRENCY currency, int amount,
                                      TransactionSource cause, int localChange) {
    if (amount < 1) {
        return MoneyController::ViewPromise::Rejected(std::invalid_argument(
            "A money transaction needs a positive amount, not " + std::to_string(amount)));
    }
    // Paying 100 from a balance of 500 gives a localChange of -100 and a local balance of 400,
    // while the request carries 100. If the answer then holds 350, the wallet is set to 350.
    MoneyController::ViewPromise local = MoneyController::MockEarning(currency, localChange);
    // MockEarning returns a promise that is already settled, so the outcome can be tested here
    // without waiting. A rejection goes to the caller as it is, and no request is made.
    if (!local.IsResolved()) {
        return local;
    }
    JSONObjectRef parameters = JSONObject::Create();
    // The same reading is sent in the clear and used to encrypt the amount; two separate readings
    // could differ and the key would not belong to the request.
    const double timestamp = DevTools::Cache::DataCache::GetTimeStamp();
    parameters->Add("amount", amount);
    parameters->Add("source", static_cast<std::int32_t>(cause));
    parameters->Add("timestamp", timestamp);
    try {
        parameters->Add("amountKey", DevTools::Encryption::Encrypt(amount, timestamp));
    } catch (const DevTools::EncryptionException& error) {
        // The local change stands; the backend is not told of a change it could not verify.
        Log::LogError(Vorlin::Tools::LogSource::Shop,
                      std::string("The money request is not sent: ") + error.what());
        return local;
    }
    parameters->Add("currency", CURRENCY_METHODS::GetString(currency));
    // This chain is separate from the promise the caller gets, so a failed request ends in the
    // empty Catch and the local change stays.
    DataLoader::GetOne<Transaction>(route, std::string(MoneyController::DATA_KEY), parameters,
                                    std::nullopt, true, std::nullopt, false, true, false, true,
                                    nullptr, REQUEST_CACHE_HOURS, DataLoader::TIME_UNIT::Hours)
        .Then([currency](const TransactionRef& transaction) {
            MoneyController::ApplyBackendBalance(currency, transaction);
        })
        .Catch([](const std::exception_ptr&) {});
    return local;
}

}  // namespace

std::string MoneyController::WalletChangedEvent(CURRENCY currency) {
    return CurrencyName(currency) + WALLET_CHANGED;
}

MoneyController::ViewPromise MoneyController::Earn(CURRENCY currency, int amount,
                                                   TransactionSource cause) {
    return Transact(EARN_ROUTE, currency, amount, cause, amount);
}

// An amount below 1 is replaced by 0 instead of being negated, since -2147483648 has no positive
// counterpart in an int. Transact still sees the original amount and rejects it.
MoneyController::ViewPromise MoneyController::Pay(CURRENCY currency, int amount,
                                                  TransactionSource cause) {
    // A positive amount always negates.
    return Transact(PAY_ROUTE, currency, amount, cause, amount < 1 ? 0 : -amount);
}

MoneyController::ViewPromise MoneyController::MockEarning(CURRENCY currency, int amount) {
    try {
        RequireWallet(currency);
        const SelfUserRef me = Profile();
        me->AddToWallet(currency, amount);
        return ViewPromise::Resolved(Announce(currency, me));
    } catch (...) {
        // Passing on the current exception keeps its type, so a caller can still tell a
        // NoWalletError from other failures.
        return ViewPromise::Rejected(std::current_exception());
    }
}

MoneyController::ViewPromise MoneyController::MockPayment(CURRENCY currency, int amount) {
    try {
        // The negation sits inside the try so that an exception from it also becomes a rejection.
        return MockEarning(currency, Money::CheckedNegation(amount));
    } catch (...) {
        return ViewPromise::Rejected(std::current_exception());
    }
}

MoneyController::ViewPromise MoneyController::SetWalletBalance(CURRENCY currency, int balance) {
    RequireWallet(currency);
    if (balance < 0) {
        throw std::invalid_argument("A balance of " + CurrencyName(currency) +
                                    " cannot be negative: " + std::to_string(balance));
    }
    // Both checks have passed by now, so a refused balance leaves the wallet untouched and fires
    // no event.
    const SelfUserRef me = Profile();
    me->SetWalletBalance(currency, balance);
    return ViewPromise::Resolved(Announce(currency, me));
}

MoneyController::ViewPromise MoneyController::GetWallet(CURRENCY currency) {
    RequireWallet(currency);
    return ViewPromise::Resolved(Profile()->GetWallet(currency));
}

Platform::Promise<MoneyController::Views> MoneyController::GetWallets() {
    try {
        return Platform::Promise<Views>::Resolved(Profile()->GetWallets());
    } catch (...) {
        return Platform::Promise<Views>::Rejected(std::current_exception());
    }
}

bool MoneyController::ApplyBackendBalance(CURRENCY currency, const TransactionRef& transaction) {
    // Comparing the currency keeps an answer about PREMIUM from overwriting the COINS balance.
    if (!transaction || !transaction->HasBalance() || transaction->Currency() != currency) {
        Log::Log(Vorlin::Tools::LogSource::Shop, "The money answer holds no balance of " +
                                                     CurrencyName(currency) +
                                                     "; the local balance stays");
        return false;
    }
    // SetWalletBalance throws for a negative balance; testing first turns that case into a warning
    // and false. A balance of 0 is applied.
    if (transaction->Balance() < 0) {
        Log::LogWarning(Vorlin::Tools::LogSource::Shop,
                        "The money answer's balance of " + CurrencyName(currency) +
                            " is negative; the local balance stays");
        return false;
    }
    (void)SetWalletBalance(currency, transaction->Balance());
    return true;
}

}  // namespace Vorlin::Services::Shop
