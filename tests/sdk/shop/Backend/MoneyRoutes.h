#pragma once
// The money routes of the local test backend: a balance per player and currency key, changed by
// "/money_transaction/earn" and "/money_transaction/pay" and answered as the game backend does,
// {"transaction": {<currency key>: balance, "coins_transaction": {"amout", "source", "date"}}}.
//
// A request is refused (status 0) when its "amountKey" is not the signature of its "amount" and
// "timestamp" (713), when the amount is not a positive integer or the currency key is unknown
// (400), and a payment beyond the balance (402). The player is the request's session "id".
//
//   MoneyRoutes money;
//   money.Install(backend());
//   money.SetBalance("player-1", "coins", 500);
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "sdk/environment/Backend/TestBackend.h"

namespace BackendTests {

class MoneyRoutes {
  public:
    static constexpr int CRYPTO_FAILED = 713;
    static constexpr int BAD_REQUEST = 400;
    static constexpr int NOT_ENOUGH = 402;

    MoneyRoutes();

    // Installs the two routes; the backend may outlive this object (the routes share its state).
    void Install(TestBackend& backend) const;

    void SetBalance(const std::string& player, const std::string& currencyKey, int balance);
    [[nodiscard]] int Balance(const std::string& player, const std::string& currencyKey) const;

  private:
    struct State {
        mutable std::mutex mutex;
        std::map<std::string, std::map<std::string, long long>> balances;
    };
    static TestBackend::Reply Answer(State& state, const TestBackend::Received& received,
                                     bool earn);
    std::shared_ptr<State> state_;
};

}  // namespace BackendTests
