// The currencies' backend keys, the checked money arithmetic, and the transaction record's two
// key sets: the backend's answer form read by Init and the form ToJSON writes.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "sdk/shop/Currency.h"
#include "sdk/shop/Transaction.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace {

using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Libs::JSON::JSONObjectRef;
using Vorlin::Services::CustomUserData::DateTime;
using Vorlin::Services::CustomUserData::DateTimeKind;
using Vorlin::Services::Shop::BalanceOverflowError;
using Vorlin::Services::Shop::CURRENCY;
using Vorlin::Services::Shop::CURRENCY_METHODS;
using Vorlin::Services::Shop::Transaction;
using Vorlin::Services::Shop::TransactionSource;
namespace Money = Vorlin::Services::Shop::Money;

JSONObjectRef Object(const std::string& text) {
    return JSON::Parse(text).As<JSONObject>();
}

TEST(CurrencyTest, BackendKeys) {
    // The last two rows are the fallback: NONE and a value outside the enumeration both give
    // "coins" instead of failing.
    const std::pair<CURRENCY, const char*> cases[] = {
        {CURRENCY::PREMIUM, "premium_currency"},
        {CURRENCY::SOFT, "soft_currency"},
        {CURRENCY::COINS, "coins"},
        {CURRENCY::IAP, "IAP"},
        {CURRENCY::NONE, "coins"},
        {static_cast<CURRENCY>(9), "coins"},
    };
    for (const auto& [currency, key] : cases) {
        EXPECT_EQ(CURRENCY_METHODS::GetString(currency), key) << static_cast<int>(currency);
    }
}

TEST(CurrencyTest, ArithmeticRefusesResultsBeyondA32BitBalance) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // 46340 is the largest number whose square fits: 46341 * 46341 is 2147488281, above the limit
    // of 2147483647.
    EXPECT_EQ(Money::CheckedProduct(46340, 46340), 2147395600);
    EXPECT_EQ(Money::CheckedSum(kMax - 1, 1), kMax);
    EXPECT_EQ(Money::CheckedNegation(kMax), -kMax);
    // The product is 2147483648, exactly one more than the largest balance.
    EXPECT_THROW((void)Money::CheckedProduct(65536, 32768), BalanceOverflowError);
    // The product is -4294967296, whose low 32 bits are all zero. A check that looked at the
    // wrapped result would see a harmless 0.
    EXPECT_THROW((void)Money::CheckedProduct(-65536, 65536), BalanceOverflowError);
    EXPECT_THROW((void)Money::CheckedSum(kMax, 1), BalanceOverflowError);
    // The negative range reaches one further than the positive one, so the smallest value has no
    // counterpart, while the largest negates without trouble.
    EXPECT_THROW((void)Money::CheckedNegation(kMin), BalanceOverflowError);
}

// The order in which the keys are tried is the reader's own, not that of the JSON: in the second
// case premium wins although soft is written first. A null is passed over, but a 0 counts as
// present, which is why HasBalance is needed to tell a balance of 0 from none.
TEST(TransactionTest, ReadsTheFirstPresentBalanceKey) {
    struct Case {
        const char* json;
        CURRENCY currency;
        int balance;
        bool hasBalance;
    };
    const Case cases[] = {
        {R"({"coins": 12, "soft_currency": 40})", CURRENCY::COINS, 12, true},
        {R"({"soft_currency": 40, "premium_currency": 3})", CURRENCY::PREMIUM, 3, true},
        {R"({"coins": null, "soft_currency": 40})", CURRENCY::SOFT, 40, true},
        {R"({"coins": 0})", CURRENCY::COINS, 0, true},
        // None present: the fresh record's PREMIUM and 0 stay.
        {R"({"coins_transaction": {"amout": 5}})", CURRENCY::PREMIUM, 0, false},
        // A balance no 32-bit wallet can hold counts as absent.
        {R"({"coins": 5000000000, "soft_currency": 7})", CURRENCY::SOFT, 7, true},
        {R"({"coins": 5000000000})", CURRENCY::PREMIUM, 0, false},
    };
    for (const auto& c : cases) {
        const Transaction transaction(Object(c.json));
        EXPECT_EQ(transaction.Currency(), c.currency) << c.json;
        EXPECT_EQ(transaction.Balance(), c.balance) << c.json;
        EXPECT_EQ(transaction.HasBalance(), c.hasBalance) << c.json;
    }
}

TEST(TransactionTest, ReadsTheMovementOfTheAnswer) {
    const Transaction full(Object(
        R"({"coins": 500, "coins_transaction": {"amout": -50, "source": 2, "date": 86400}})"));
    EXPECT_EQ(full.Amount(), -50);
    EXPECT_EQ(full.TransactionSource(), TransactionSource::PAYMENT);
    // 86400 seconds are one day, so the date is the second of January 1970 in UTC.
    EXPECT_EQ(full.Date(), DateTime::FromParts(1970, 1, 2, 0, 0, 0, DateTimeKind::Utc));

    // The written keys are not the read ones: "amount" is no amount of an answer.
    const Transaction missing(Object(R"({"coins_transaction": {"amount": 9}})"));
    EXPECT_EQ(missing.Amount(), 0);
    EXPECT_EQ(missing.TransactionSource(), TransactionSource::NONE);
    // A null answer is accepted and leaves the record at its defaults.
    const Transaction none(nullptr);
    EXPECT_EQ(none.Currency(), CURRENCY::PREMIUM);
    EXPECT_FALSE(none.HasBalance());
}

TEST(TransactionTest, WritesTheMovementThenTheBalanceKey) {
    Transaction soft(CURRENCY::SOFT, 25, TransactionSource::GIFT);
    soft.SetBalance(125);
    soft.SetDate(DateTime::FromParts(2026, 1, 1, 0, 0, 30, DateTimeKind::Local));
    // The seconds are midnight UTC of that day, 1767225600, plus 30: no zone offset is expected,
    // although the date is marked as Local.
    EXPECT_EQ(soft.ToJSON()->ToString(),
              R"({"coin_transactions":{"amount":25,"source":1,"date":1767225630},)"
              R"("soft_currency":125})");

    // No wallet, no balance key.
    Transaction iap(CURRENCY::IAP, 3, TransactionSource::PAYMENT);
    iap.SetDate(DateTime::FromParts(1970, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(iap.ToJSON()->ToString(),
              R"({"coin_transactions":{"amount":3,"source":2,"date":0}})");

    // Dates beyond the 32-bit seconds are held at its ends, not wrapped around.
    iap.SetDate(DateTime::FromParts(2100, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    // The year 2100 starts at second 4102444800, beyond the 2147483647 that is written.
    EXPECT_EQ(iap.ToJSON()->Get("coin_transactions")->Get("date").ToLong(),
              std::numeric_limits<std::int32_t>::max());
}

TEST(TransactionTest, AWrittenRecordReadBackKeepsOnlyCurrencyAndBalance) {
    // IAP is left out because it writes no balance key, so there would be nothing to recognise the
    // currency by.
    for (const CURRENCY currency : {CURRENCY::COINS, CURRENCY::PREMIUM, CURRENCY::SOFT}) {
        Transaction written(currency, 40, TransactionSource::PAYMENT);
        written.SetBalance(70);
        const Transaction read(written.ToJSON());
        EXPECT_EQ(read.Currency(), currency);
        EXPECT_EQ(read.Balance(), 70);
        // The movement is written under "coin_transactions", which the reader does not look for,
        // so amount and source fall back to their defaults. A written record cannot serve as a
        // stored copy of the movement.
        EXPECT_EQ(read.Amount(), 0);
        EXPECT_EQ(read.TransactionSource(), TransactionSource::NONE);
    }
}

}  // namespace
