/*
 * Plays the backend's side of earning and paying. Both routes end in Answer, which parses the
 * request, checks the signature over amount and timestamp, and only then takes the lock and
 * changes the balance. The balances sit in a state shared with the installed handlers, and tests
 * preset or read them under the same lock.
 */
#include "sdk/shop/Backend/MoneyRoutes.h"

#include <charconv>
#include <optional>
#include <set>

#include "sdk/environment/Signature/Encryption.h"

namespace BackendTests {

namespace {

// The whole text must be one integer: "50" and "-5" parse, while an empty text, "12a" (characters
// left over) and a number too large for long long give nullopt.
std::optional<long long> WholeNumber(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

MoneyRoutes::MoneyRoutes() : state_(std::make_shared<State>()) {}

void MoneyRoutes::Install(TestBackend& backend) const {
    auto state = state_;
    backend.Route("/money_transaction/earn", [state](const TestBackend::Received& received) {
        return Answer(*state, received, true);
    });
    backend.Route("/money_transaction/pay", [state](const TestBackend::Received& received) {
        return Answer(*state, received, false);
    });
}

void MoneyRoutes::SetBalance(const std::string& player, const std::string& currencyKey,
                             int balance) {
    const std::lock_guard lock(state_->mutex);
    state_->balances[player][currencyKey] = balance;
}

int MoneyRoutes::Balance(const std::string& player, const std::string& currencyKey) const {
    const std::lock_guard lock(state_->mutex);
    // Looked up with find, so asking about an unknown player or currency gives 0 without adding an
    // entry.
    const auto found = state_->balances.find(player);
    if (found == state_->balances.end()) {
        return 0;
    }
    const auto balance = found->second.find(currencyKey);
    return balance == found->second.end() ? 0 : static_cast<int>(balance->second);
}

TestBackend::Reply MoneyRoutes::Answer(State& state, const TestBackend::Received& received,
                                       bool earn) {
    static const std::set<std::string> kKeys{"coins", "premium_currency", "soft_currency"};
    const auto amount = WholeNumber(TestBackend::Field(received, "amount"));
    const auto timestamp = WholeNumber(TestBackend::Field(received, "timestamp"));
    const auto source = WholeNumber(TestBackend::Field(received, "source"));
    const std::string currency = TestBackend::Field(received, "currency");
    // The upper bound, 2147483647, keeps the cast to 32 bits below exact. The lower bound stops 0
    // and negative amounts, so a payment of -5 cannot raise a balance.
    if (!amount || *amount < 1 || *amount > 0x7fffffff || !timestamp || !source ||
        !kKeys.contains(currency)) {
        return {200, TestBackend::Refusal(BAD_REQUEST, "Bad money request")};
    }
    if (!Vorlin::Services::DevTools::Encryption::CheckEncryption(
            static_cast<std::int32_t>(*amount), TestBackend::Field(received, "amountKey"),
            static_cast<double>(*timestamp))) {
        return {200, TestBackend::Refusal(CRYPTO_FAILED, "Crypto failed")};
    }
    const std::lock_guard lock(state.mutex);
    // An unknown player or currency starts at 0 here, so a first payment is refused as beyond the
    // balance.
    long long& balance = state.balances[TestBackend::Field(received, "id")][currency];
    if (!earn && balance < *amount) {
        return {200, TestBackend::Refusal(NOT_ENOUGH, "Not enough money")};
    }
    balance += earn ? *amount : -*amount;
    // The movement carries a sign: paying 30 reports -30, while the balance beside it is the total
    // after the change. The key "amout" is spelled as the answer format has it.
    const std::string movement = R"({"amout":)" + std::to_string(earn ? *amount : -*amount) +
                                 R"(,"source":)" + std::to_string(*source) + R"(,"date":)" +
                                 std::to_string(*timestamp / 1000) + "}";
    return {200, TestBackend::Envelope(1, R"({"transaction":{")" + currency + R"(":)" +
                                              std::to_string(balance) + R"(,"coins_transaction":)" +
                                              movement + "}}")};
}

}  // namespace BackendTests
