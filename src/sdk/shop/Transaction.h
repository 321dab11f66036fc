#pragma once
// Transaction: one money transaction as the backend reports it in its earn and pay answers, and
// as a money compensation is reported. TransactionSource: the cause sent with a money request.
//
// The record reads and writes two deliberately different key sets, both part of the format:
// answers are read from "coins_transaction" {"amout", "source", "date"} beside the balance key of
// the currency; ToJSON writes "coin_transactions" {"amount", "source", "date"} and then the
// balance key. A record written and read back therefore keeps its currency and balance only.
//
//   Transaction answer(json);        // {"coins": 500, "coins_transaction": {"amout": 50}}
//   if (answer.HasBalance()) use(answer.Currency(), answer.Balance());
#include <cstdint>

#include "sdk/environment/Save/DateTime.h"
#include "sdk/shop/Currency.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

enum class TransactionSource : std::int32_t { NONE = 0, GIFT = 1, PAYMENT = 2 };

class Transaction;
using TransactionRef = Libs::JSON::JSONRef<Transaction>;

class Transaction : public Libs::JSON::JSONBasedClass {
  public:
    using DateTime = CustomUserData::DateTime;

    // PREMIUM, balance 0, amount 0, cause NONE, no date.
    Transaction() = default;
    explicit Transaction(const Libs::JSON::JSONObjectRef& json) { Transaction::Init(json); }
    // Those three, dated now (local time); the balance stays 0.
    Transaction(CURRENCY currency, int amount, Shop::TransactionSource transactionSource);

    using JSONBasedClass::Init;
    // Reads a backend answer: the first present balance key of "coins", "premium_currency",
    // "soft_currency" sets Currency and Balance (none present: both kept); "coins_transaction"
    // gives Amount ("amout"), TransactionSource ("source") and Date ("date", seconds since
    // 1970). Missing keys keep the defaults; reading never fails. A balance beyond the 32-bit
    // range counts as absent.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // {"coin_transactions": {"amount", "source", "date" (whole seconds since 1970)}, then the
    // balance under the currency's key (none for IAP and NONE)}.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    [[nodiscard]] CURRENCY Currency() const { return m_Currency; }
    void SetCurrency(CURRENCY currency) { m_Currency = currency; }
    [[nodiscard]] int Balance() const { return m_Balance; }
    void SetBalance(int balance) { m_Balance = balance; }
    [[nodiscard]] int Amount() const { return m_Amount; }
    void SetAmount(int amount) { m_Amount = amount; }
    [[nodiscard]] Shop::TransactionSource TransactionSource() const { return m_Source; }
    void SetTransactionSource(Shop::TransactionSource source) { m_Source = source; }
    [[nodiscard]] DateTime Date() const { return m_Date; }
    void SetDate(DateTime date) { m_Date = date; }

    // Whether the last Init found a balance key (so Currency and Balance come from the answer).
    [[nodiscard]] bool HasBalance() const { return m_HasBalance; }

  private:
    CURRENCY m_Currency = CURRENCY::PREMIUM;
    int m_Balance = 0;
    int m_Amount = 0;
    Shop::TransactionSource m_Source = Shop::TransactionSource::NONE;
    DateTime m_Date{};
    bool m_HasBalance = false;
};

}  // namespace Vorlin::Services::Shop
