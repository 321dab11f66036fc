// The money service: local-first changes of the profile's wallets with their events, and the
// backend's answer correcting the balance. Offline as shipped, then against the local backend
// in the online account mode with an open session.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "sdk/environment/Backend/BackendTest.h"
#include "sdk/environment/GamingCloud/Account.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/SDK/AccountMode.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/shop/Backend/MoneyRoutes.h"
#include "sdk/shop/MoneyController.h"
#include "sdk/toolkit/Events/EventDispatcher.h"
#include "sdk/toolkit/Events/ListenerRef.h"

namespace {

using BackendTests::BackendTest;
using BackendTests::MoneyRoutes;
using BackendTests::TestBackend;
using Vorlin::Services::DevTools::AccountMode;
using Vorlin::Services::DevTools::DataLoader;
using Vorlin::Services::GamingCloud::Account;
using Vorlin::Services::GamingCloud::Session;
using Vorlin::Services::GamingCloud::WorkspaceSettings;
using Vorlin::Services::Shop::CURRENCY;
using Vorlin::Services::Shop::MoneyController;
using Vorlin::Services::Shop::NoWalletError;
using Vorlin::Services::Shop::TransactionSource;
using Vorlin::Services::Shop::WalletView;
using Vorlin::Tools::EventDispatcher;
using Vorlin::Tools::ListenerRef;

// Serves both as the session id and as the key for the test backend's balances. MoneyRoutes takes
// the player from the request's "id", so the two have to agree.
constexpr const char* kPlayer = "player-1";

// Fixture that puts the money routes behind the test backend and records wallet events. It starts
// offline with empty wallets; a test that wants requests calls GoOnline first, and Give sets a
// starting balance directly in the profile.
class MoneyControllerTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        money_.Install(backend());
        Listen();
    }

    // Records every wallet event of the three wallets, in order.
    void Listen() {
        listener_ = std::make_shared<ListenerRef>();
        for (const CURRENCY currency : {CURRENCY::COINS, CURRENCY::PREMIUM, CURRENCY::SOFT}) {
            EventDispatcher::Listen<WalletView>(
                listener_, MoneyController::WalletChangedEvent(currency),
                [this](WalletView view) { events_.push_back(view); });
        }
    }

    static int Balance(CURRENCY currency) {
        // Reads the profile itself and not the service's answer, so a test can compare the two.
        return Account::GetMyLocalProfile()->GetWallet(currency).Amount;
    }
    static void Give(CURRENCY currency, int amount) {
        // Goes around MoneyController, and the tests expect no wallet event from it: after Give
        // and one payment, the recorded list holds the payment alone.
        Account::GetMyLocalProfile()->SetWalletBalance(currency, amount);
    }

    // The online account mode, with the player's session open.
    void GoOnline() {
        // Both parts matter: the mode allows requests, and the session supplies the id under which
        // the backend keeps the balances.
        AccountMode::SetOffline(false);
        Session::Instance()->Id = kPlayer;
        Session::Instance()->Token = "token-1";
    }

    MoneyRoutes money_;
    std::vector<WalletView> events_;

  private:
    std::shared_ptr<ListenerRef> listener_;
};

TEST_F(MoneyControllerTest, PayResolvesWithTheNewBalanceAndRefusesWhatIsShort) {
    // The payment equals the whole balance, which is still allowed: 100 - 100 leaves 0. The next
    // payment, of 1, is the smallest that falls short.
    Give(CURRENCY::COINS, 100);
    const auto paid =
        Settle(MoneyController::Pay(CURRENCY::COINS, 100, TransactionSource::PAYMENT));
    ASSERT_TRUE(paid.value) << paid.message();
    EXPECT_EQ(*paid.value, WalletView(CURRENCY::COINS, 0));
    EXPECT_EQ(events_, std::vector<WalletView>{WalletView(CURRENCY::COINS, 0)});

    const auto refused =
        Settle(MoneyController::Pay(CURRENCY::COINS, 1, TransactionSource::PAYMENT));
    EXPECT_EQ(refused.message(), "You don't have enough COINS");
    // Still the single event of the first payment: a refused one announces nothing.
    EXPECT_EQ(events_.size(), 1U);
    EXPECT_EQ(Balance(CURRENCY::COINS), 0);
}

// The test goes online on purpose, so that the empty request list at the end shows that refusals
// stop before sending, and not merely that the mode is offline.
TEST_F(MoneyControllerTest, RefusedChangesLeaveWalletsAndBackendAlone) {
    GoOnline();
    Give(CURRENCY::SOFT, 10);
    // Five below the largest int, 2147483642, so earning 6 passes the limit by exactly one.
    Give(CURRENCY::COINS, std::numeric_limits<int>::max() - 5);
    struct Case {
        const char* name;
        std::function<MoneyController::ViewPromise()> call;
        std::string message;
    };
    const Case cases[] = {
        {"earn IAP",
         [] { return MoneyController::Earn(CURRENCY::IAP, 10, TransactionSource::NONE); },
         "There is no wallet for IAP"},
        {"pay NONE",
         [] { return MoneyController::Pay(CURRENCY::NONE, 1, TransactionSource::NONE); },
         "There is no wallet for NONE"},
        {"earn 0", [] { return MoneyController::Earn(CURRENCY::SOFT, 0, TransactionSource::GIFT); },
         "A money transaction needs a positive amount, not 0"},
        {"earn negative",
         [] { return MoneyController::Earn(CURRENCY::SOFT, -5, TransactionSource::GIFT); },
         "A money transaction needs a positive amount, not -5"},
        {"pay negative",
         [] { return MoneyController::Pay(CURRENCY::SOFT, -5, TransactionSource::PAYMENT); },
         "A money transaction needs a positive amount, not -5"},
        {"pay short",
         [] { return MoneyController::Pay(CURRENCY::SOFT, 11, TransactionSource::PAYMENT); },
         "You don't have enough SOFT"},
        {"earn past the 32-bit balance",
         [] { return MoneyController::Earn(CURRENCY::COINS, 6, TransactionSource::GIFT); },
         "The balance of COINS cannot exceed 2147483647"},
        {"mock payment of the lowest integer",
         [] {
             // The amount without its sign is 2147483648, one more than an int can hold, so the
             // refusal has to be worked out in a wider type.
             return MoneyController::MockPayment(CURRENCY::SOFT, std::numeric_limits<int>::min());
         },
         "The amount 2147483648 does not fit a 32-bit balance"},
        {"mock earning IAP", [] { return MoneyController::MockEarning(CURRENCY::IAP, 1); },
         "There is no wallet for IAP"},
    };
    // The cases share the same wallets without a reset in between, which works because a refusal
    // must change nothing. The balances are compared once after the loop.
    for (const auto& c : cases) {
        EXPECT_EQ(Settle(c.call()).message(), c.message) << c.name;
    }
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(Balance(CURRENCY::SOFT), 10);
    EXPECT_EQ(Balance(CURRENCY::COINS), std::numeric_limits<int>::max() - 5);
    EXPECT_TRUE(backend().Requests().empty());
}

TEST_F(MoneyControllerTest, LocalOperationsAndReads) {
    GoOnline();
    // The mock calls change the wallet as real ones do, 0 + 7 = 7 and then 7 - 5 = 2, and raise
    // events, but even online they send no request.
    const auto mocked = Settle(MoneyController::MockEarning(CURRENCY::SOFT, 7));
    ASSERT_TRUE(mocked.value) << mocked.message();
    EXPECT_EQ(Settle(MoneyController::MockPayment(CURRENCY::SOFT, 5)).value,
              WalletView(CURRENCY::SOFT, 2));
    EXPECT_EQ(Settle(MoneyController::SetWalletBalance(CURRENCY::PREMIUM, 40)).value,
              WalletView(CURRENCY::PREMIUM, 40));
    EXPECT_EQ(events_,
              (std::vector<WalletView>{WalletView(CURRENCY::SOFT, 7), WalletView(CURRENCY::SOFT, 2),
                                       WalletView(CURRENCY::PREMIUM, 40)}));
    EXPECT_EQ(Settle(MoneyController::GetWallet(CURRENCY::PREMIUM)).value,
              WalletView(CURRENCY::PREMIUM, 40));
    const auto wallets = Settle(MoneyController::GetWallets());
    ASSERT_TRUE(wallets.value);
    EXPECT_EQ(*wallets.value, (MoneyController::Views{{CURRENCY::PREMIUM, {CURRENCY::PREMIUM, 40}},
                                                      {CURRENCY::SOFT, {CURRENCY::SOFT, 2}},
                                                      {CURRENCY::COINS, {CURRENCY::COINS, 0}}}));

    // Callers pass wallet currencies and balances only: anything else fails at once.
    EXPECT_THROW((void)MoneyController::GetWallet(CURRENCY::NONE), NoWalletError);
    // The exception leaves the call itself. A refused Earn or Pay instead returns a promise that
    // carries the message.
    EXPECT_THROW((void)MoneyController::SetWalletBalance(CURRENCY::IAP, 1), NoWalletError);
    EXPECT_THROW((void)MoneyController::SetWalletBalance(CURRENCY::COINS, -1),
                 std::invalid_argument);
    // The three events of the successful changes and no more: the calls that threw raised none.
    EXPECT_EQ(events_.size(), 3U);
    // None of these tells the backend.
    EXPECT_TRUE(backend().Requests().empty());
}

TEST_F(MoneyControllerTest, OfflineTheBalanceIsLocalAndSurvivesARestart) {
    Give(CURRENCY::PREMIUM, 5);
    // The wallet goes from 5 to 25 with the gift and to 22 with the payment.
    EXPECT_EQ(Settle(MoneyController::Earn(CURRENCY::PREMIUM, 20, TransactionSource::GIFT)).value,
              WalletView(CURRENCY::PREMIUM, 25));
    EXPECT_EQ(Settle(MoneyController::Pay(CURRENCY::PREMIUM, 3, TransactionSource::PAYMENT)).value,
              WalletView(CURRENCY::PREMIUM, 22));
    // Ten frames give a request the chance to leave, so the empty lists below mean more than that
    // it was too early to look.
    for (int frame = 0; frame < 10; ++frame) {
        Step();
    }
    EXPECT_TRUE(backend().Requests().empty());
    // The pool holds requests waiting to be sent again. It must be empty too: offline changes are
    // not queued for a later session.
    EXPECT_TRUE(DataLoader::REQUESTS_POOL().Requests().empty());

    // After the restart the balance has to come from stored data, and it must be the last one, 22.
    RestartProcess();
    EXPECT_EQ(Balance(CURRENCY::PREMIUM), 22);
}

TEST_F(MoneyControllerTest, EarnResolvesBeforeTheReplyWhichCorrectsTheBalance) {
    GoOnline();
    Give(CURRENCY::COINS, 100);
    // The backend's balance differs from the local 100 on purpose. The local sum is 150 and the
    // backend's is 450 + 50 = 500, so the figure shows which side it came from.
    money_.SetBalance(kPlayer, "coins", 450);
    events_.clear();

    const auto earned = Watch(MoneyController::Earn(CURRENCY::COINS, 50, TransactionSource::GIFT));
    // Resolved within the call, from the local wallet.
    ASSERT_TRUE(earned->value);
    EXPECT_EQ(*earned->value, WalletView(CURRENCY::COINS, 150));
    EXPECT_EQ(events_, std::vector<WalletView>{WalletView(CURRENCY::COINS, 150)});

    // The second event comes from the reply, whose balance replaces the local one and is not added
    // to it.
    ASSERT_TRUE(StepUntil([&] { return events_.size() == 2; }));
    EXPECT_EQ(events_[1], WalletView(CURRENCY::COINS, 500));
    EXPECT_EQ(Balance(CURRENCY::COINS), 500);

    const auto sent = backend().Requests(MoneyController::EARN_ROUTE);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(TestBackend::Field(sent[0], "amount"), "50");
    // The source travels as a number: "1" for a gift here, and "2" for a payment in the test
    // below.
    EXPECT_EQ(TestBackend::Field(sent[0], "source"), "1");
    EXPECT_EQ(TestBackend::Field(sent[0], "currency"), "coins");
    EXPECT_FALSE(TestBackend::Field(sent[0], "amountKey").empty());
    EXPECT_EQ(TestBackend::Field(sent[0], "id"), kPlayer);
}

TEST_F(MoneyControllerTest, PaySendsThePositiveAmountAndTakesTheBackendsBalance) {
    GoOnline();
    Give(CURRENCY::SOFT, 100);
    // Locally 100 - 30 gives 70, while the backend has 80 - 30 = 50. The wallet must end on 50.
    money_.SetBalance(kPlayer, "soft_currency", 80);
    events_.clear();

    EXPECT_EQ(Watch(MoneyController::Pay(CURRENCY::SOFT, 30, TransactionSource::PAYMENT))->value,
              WalletView(CURRENCY::SOFT, 70));
    ASSERT_TRUE(StepUntil([&] { return events_.size() == 2; }));
    EXPECT_EQ(Balance(CURRENCY::SOFT), 50);
    EXPECT_EQ(money_.Balance(kPlayer, "soft_currency"), 50);
    const auto sent = backend().Requests(MoneyController::PAY_ROUTE);
    ASSERT_EQ(sent.size(), 1U);
    // The amount is sent without a sign; the route alone says that it is a payment. MoneyRoutes
    // refuses amounts below 1.
    EXPECT_EQ(TestBackend::Field(sent[0], "amount"), "30");
    EXPECT_EQ(TestBackend::Field(sent[0], "source"), "2");
}

TEST_F(MoneyControllerTest, AnAnswerWithoutTheRequestedBalanceLeavesTheWalletAlone) {
    GoOnline();
    // Four replies that hold no usable coins balance: another currency's balance, a movement
    // without a balance, a negative balance, and a refusal.
    const std::string answers[] = {
        TestBackend::Envelope(1, R"({"transaction":{"soft_currency":999}})"),
        TestBackend::Envelope(1, R"({"transaction":{"coins_transaction":{"amout":5}}})"),
        TestBackend::Envelope(1, R"({"transaction":{"coins":-4}})"),
        TestBackend::Refusal(MoneyRoutes::NOT_ENOUGH, "Not enough money"),
    };
    int expected = 0;
    for (const auto& answer : answers) {
        backend().SetReply(MoneyController::EARN_ROUTE, {200, answer});
        // The count is taken before the call, so the wait below ends with this round's request and
        // not with an earlier one.
        const int hits = backend().Hits(MoneyController::EARN_ROUTE);
        events_.clear();
        // The local gain stays although the answer is ignored, so the rounds add up to 5, 10, 15
        // and 20.
        expected += 5;
        ASSERT_TRUE(
            Settle(MoneyController::Earn(CURRENCY::COINS, 5, TransactionSource::GIFT)).value);
        ASSERT_TRUE(StepUntil([&] { return backend().Hits(MoneyController::EARN_ROUTE) > hits; }));
        // The answer's continuation has its frames to run in.
        for (int frame = 0; frame < 5; ++frame) {
            Step();
        }
        EXPECT_EQ(Balance(CURRENCY::COINS), expected) << answer;
        // The 999 sent for soft currency must not reach that wallet either, since the request was
        // about coins.
        EXPECT_EQ(Balance(CURRENCY::SOFT), 0) << answer;
        // One event for the local change; a second would mean that the answer was applied.
        EXPECT_EQ(events_.size(), 1U) << answer;
    }
}

TEST_F(MoneyControllerTest, AnUnsentRequestWaitsAndIsReplayedWithTheNextOne) {
    GoOnline();
    money_.SetBalance(kPlayer, "coins", 1000);
    // The host cannot be reached from here on, so the first request fails to send and has to wait
    // in the pool.
    TestBackend::Unreachable(transport(), WorkspaceSettings::StageHost());
    EXPECT_EQ(Settle(MoneyController::Earn(CURRENCY::COINS, 10, TransactionSource::GIFT)).value,
              WalletView(CURRENCY::COINS, 10));
    ASSERT_TRUE(StepUntil([] { return DataLoader::REQUESTS_POOL().Requests().size() == 1; }));
    EXPECT_EQ(Balance(CURRENCY::COINS), 10);

    // Reconnecting does not have to send the waiting request by itself; the next Earn is what
    // carries it along.
    backend().Attach(transport());
    EXPECT_EQ(Settle(MoneyController::Earn(CURRENCY::COINS, 20, TransactionSource::GIFT)).value,
              WalletView(CURRENCY::COINS, 30));
    // The sum shows that both requests arrived: 1000 + 10 + 20 = 1030. The new one alone would
    // give 1020, and the local wallet alone 30.
    ASSERT_TRUE(StepUntil([&] { return Balance(CURRENCY::COINS) == 1030; }));
    // Two hits show that the waiting request was replayed once and not repeated, and the empty
    // pool that it was then removed.
    EXPECT_EQ(backend().Hits(MoneyController::EARN_ROUTE), 2);
    EXPECT_TRUE(DataLoader::REQUESTS_POOL().Requests().empty());
    EXPECT_EQ(money_.Balance(kPlayer, "coins"), 1030);
}

TEST_F(MoneyControllerTest, WithoutSignatureSettingsTheChangeStaysLocal) {
    GoOnline();
    // Without these settings the amount cannot be signed, so the request is given up, while the
    // earning itself still resolves with the local balance of 8.
    Vorlin::Services::DevTools::Encryption::Reset();
    EXPECT_EQ(Settle(MoneyController::Earn(CURRENCY::COINS, 8, TransactionSource::GIFT)).value,
              WalletView(CURRENCY::COINS, 8));
    for (int frame = 0; frame < 10; ++frame) {
        Step();
    }
    EXPECT_TRUE(backend().Requests().empty());
    // The change succeeds for the caller, so the log is where the unsent request shows up.
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "The money request is not sent"));
}

}  // namespace
