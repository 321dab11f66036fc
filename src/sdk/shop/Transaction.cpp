/*
 * Turns backend answers into a transaction record and back into JSON. Reading picks the currency
 * by which balance key is present, then takes amount, source and date from a nested object. Both
 * directions convert between whole seconds and 100 ns ticks, and numbers outside the 32-bit range
 * are dropped on reading but clamped on writing.
 */
#include "sdk/shop/Transaction.h"

#include <cmath>
#include <limits>
#include <optional>

namespace Vorlin::Services::Shop {

namespace {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

// 100 ns ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t EPOCH_TICKS = 621355968000000000;
constexpr std::int64_t TICKS_PER_SECOND = 10000000;

// The member as a 32-bit integer: none when absent, null, not a number or out of range.
std::optional<int> Integer(const JSONObjectRef& json, std::string_view key) {
    if (!json) {
        return std::nullopt;
    }
    const JSONNodeRef node = json->Get(key);
    if (node.IsNullLike()) {
        return std::nullopt;
    }
    const double value = node.ToDouble();
    // The range test must come before the cast, because converting a double that does not fit an
    // int is undefined. A fraction is cut toward zero, so 12.9 reads as 12.
    if (!std::isfinite(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::int32_t ClampToInt32(std::int64_t value) {
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value < std::numeric_limits<std::int32_t>::min()) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

Transaction::Transaction(CURRENCY currency, int amount, Shop::TransactionSource transactionSource)
    : m_Currency(currency),
      m_Amount(amount),
      m_Source(transactionSource),
      m_Date(DateTime::Now()) {}

void Transaction::Init(const JSONObjectRef& json) {
    // Cleared before the null check, so a null answer reports no balance while the other fields
    // keep their values.
    m_HasBalance = false;
    if (!json) {
        return;
    }
    // The order decides when an answer carries several balances: with both COINS and SOFT present,
    // COINS wins and the loop stops.
    for (const CURRENCY currency : {CURRENCY::COINS, CURRENCY::PREMIUM, CURRENCY::SOFT}) {
        if (const auto balance = Integer(json, CURRENCY_METHODS::GetString(currency))) {
            m_Currency = currency;
            m_Balance = *balance;
            m_HasBalance = true;
            break;
        }
    }
    const JSONObjectRef movement = json->Get("coins_transaction").As<JSONObject>();
    // Amount and source fall back to 0 when missing, whereas a missing date leaves m_Date as it
    // was.
    m_Amount = Integer(movement, "amout").value_or(0);
    m_Source = static_cast<Shop::TransactionSource>(Integer(movement, "source").value_or(0));
    if (const auto seconds = Integer(movement, "date")) {
        // For example, 86400 seconds gives 621355968000000000 + 864000000000 = 621356832000000000
        // ticks, the start of 1970-01-02.
        m_Date = DateTime{EPOCH_TICKS + static_cast<std::int64_t>(*seconds) * TICKS_PER_SECOND,
                          CustomUserData::DateTimeKind::Utc};
    }
}

JSONObjectRef Transaction::ToJSON() const {
    auto movement = JSONObject::Create();
    movement->Add("amount", m_Amount);
    movement->Add("source", static_cast<std::int32_t>(m_Source));
    // Plain clock-face values: no time-zone conversion on either side.
    movement->Add("date", ClampToInt32((m_Date.ticks - EPOCH_TICKS) / TICKS_PER_SECOND));
    auto json = JSONObject::Create();
    json->Add("coin_transactions", movement);
    if (HasWallet(m_Currency)) {
        json->Add(CURRENCY_METHODS::GetString(m_Currency), m_Balance);
    }
    return json;
}

}  // namespace Vorlin::Services::Shop
