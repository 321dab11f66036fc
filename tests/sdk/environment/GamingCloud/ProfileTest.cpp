// The player's own profile on the device: wallets, their persistence, the local profile's
// updates, and dates that read the same whatever the system language.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "../EnvironmentTest.h"
#include "sdk/environment/GamingCloud/Account.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/GamingCloud/User.h"

namespace {

using namespace Vorlin::Services::GamingCloud;
using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Libs::JSON::JSONObjectRef;
using Vorlin::Services::DevTools::Cache::DataCache;
using Vorlin::Services::Shop::BalanceOverflowError;
using Vorlin::Services::Shop::NotEnoughMoneyError;

// Parses the text and casts its root to an object; the tests pass it object literals only.
JSONObjectRef Object(std::string_view text) {
    return JSON::Parse(text).As<JSONObject>();
}

class ProfileTest : public EnvironmentTests::EnvironmentTest {
  protected:
    // A stored session, as an earlier run with an open account would have left it.
    void StoreOpenSession(const std::string& id) {
        // The entry has to be written before Reset(): the next Session::Instance() is built from
        // what the cache holds, so the order decides whether the new session comes up open with
        // this id.
        DataCache::CacheJSONObject(Session::CACHE_KEY,
                                   Object(R"({"id":")" + id + R"(","token":"t"})"), -1,
                                   Vorlin::Services::DevTools::Cache::TIME_UNIT::Hours);
        Session::Reset();
    }
    // The raw stored text of one profile. Each id has its own key, CACHE_KEY followed by the id,
    // so "LOCAL" and "p-1" never share an entry.
    static std::string StoredProfile(const std::string& id) {
        return Stored(DataCache::GetCacheKey(std::string(User::CACHE_KEY) + id));
    }
};

TEST_F(ProfileTest, ThreeWalletsPersistAcrossARestart) {
    SelfUserRef me = Account::GetMyLocalProfile();
    ASSERT_EQ(me->Id, "LOCAL");
    ASSERT_EQ(me->GetWallets().size(), 3U);
    // Both calls return the new balance. AddToWallet() is relative, 0 + 12 = 12, while
    // SetWalletBalance() is absolute and also accepts a negative amount such as -10.
    EXPECT_EQ(me->AddToWallet(CURRENCY::COINS, 12), 12);
    EXPECT_EQ(me->SetWalletBalance(CURRENCY::PREMIUM, 5), 5);
    EXPECT_EQ(me->SetWalletBalance(CURRENCY::SOFT, -10), -10);

    Restart();
    SelfUserRef again = Account::GetMyLocalProfile();
    // The first profile is still held by "me", so its address cannot be reused: a different
    // pointer proves that the profile was built anew from the store.
    ASSERT_NE(again.get(), me.get());
    const auto wallets = again->GetWallets();
    ASSERT_EQ(wallets.size(), 3U);
    EXPECT_EQ(wallets.at(CURRENCY::COINS), WalletView(CURRENCY::COINS, 12));
    EXPECT_EQ(wallets.at(CURRENCY::PREMIUM), WalletView(CURRENCY::PREMIUM, 5));
    EXPECT_EQ(wallets.at(CURRENCY::SOFT), WalletView(CURRENCY::SOFT, -10));
    // IAP is a currency without a wallet. Asking for it throws instead of creating a fourth one.
    EXPECT_THROW((void)again->GetWallet(CURRENCY::IAP), std::out_of_range);
}

TEST_F(ProfileTest, ARefusedWalletChangeKeepsBalanceAndStore) {
    SelfUserRef me = Account::GetMyLocalProfile();
    me->SetWalletBalance(CURRENCY::COINS, 3);
    // Leaves room for exactly one more unit, so that adding 2 overflows and adding 1 does not.
    me->SetWalletBalance(CURRENCY::SOFT, INT_MAX - 1);
    // A step runs before each reading of the store, here and at the end, so a write that waits for
    // the next step is already in the text compared.
    Step();
    const std::string before = StoredProfile("LOCAL");

    try {
        // 3 - 5 would be -2. A spend may not take the balance below zero, although
        // SetWalletBalance() can store a negative one.
        me->AddToWallet(CURRENCY::COINS, -5);
        FAIL() << "no refusal";
    } catch (const NotEnoughMoneyError& error) {
        EXPECT_STREQ(error.what(), "You don't have enough COINS");
    }
    // Above the 32-bit range: its own error, never a wrapped negative balance.
    EXPECT_THROW(me->AddToWallet(CURRENCY::SOFT, 2), BalanceOverflowError);
    EXPECT_THROW(me->AddToWallet(CURRENCY::SOFT, INT_MAX), BalanceOverflowError);
    // The limit itself is allowed: INT_MAX - 1 + 1 is INT_MAX. It also shows that the two refused
    // additions left nothing behind.
    EXPECT_EQ(me->AddToWallet(CURRENCY::SOFT, 1), INT_MAX);
    // Puts back the balance of the snapshot; without this the accepted addition above would make
    // the stored texts differ.
    me->SetWalletBalance(CURRENCY::SOFT, INT_MAX - 1);
    Step();

    EXPECT_EQ(me->GetWallet(CURRENCY::COINS).Amount, 3);
    EXPECT_EQ(me->GetWallet(CURRENCY::SOFT).Amount, INT_MAX - 1);
    EXPECT_EQ(StoredProfile("LOCAL"), before);
}

TEST_F(ProfileTest, AnExpiredProfileEntryStillAnswers) {
    Account::GetMyLocalProfile()->AddToWallet(CURRENCY::COINS, 4);
    Restart();
    // The clock moves after the restart and before the first read, so the new run meets an entry
    // that is already three hours old. The balance must come from it all the same, not start again
    // at 0.
    wallClock().Advance(std::chrono::hours(3));
    EXPECT_EQ(Account::GetMyLocalProfile()->GetWallet(CURRENCY::COINS).Amount, 4);
}

TEST_F(ProfileTest, TheLocalProfileCanBeUpdatedWithoutASession) {
    // A separate object that only shares the id with the device's profile. Its values reach that
    // profile through UpdateUserData(), not because the two are the same instance.
    auto edited = std::make_shared<SelfUser>(std::string("LOCAL"));
    edited->UserName = "digger";
    edited->SetWalletBalance(CURRENCY::PREMIUM, 9);
    (void)Account::GetMyLocalProfile();

    bool done = false;
    Account::UpdateUserData(edited).Done([&](const SelfUserRef& profile) {
        done = true;
        EXPECT_EQ(profile->UserName, "digger");
    });
    // Checked without a step in between: the update without a session settles at once, and the
    // callback runs inside Done().
    ASSERT_TRUE(done);
    Restart();
    EXPECT_EQ(Account::GetMyLocalProfile()->UserName, "digger");
    // The wallet travels with the update too: the 9 set on the edited copy is read back from the
    // store after the restart.
    EXPECT_EQ(Account::GetMyLocalProfile()->GetWallet(CURRENCY::PREMIUM).Amount, 9);

    // Any other id is refused, and so is "LOCAL" once a session is open.
    auto other = std::make_shared<SelfUser>(std::string("someone"));
    StoreOpenSession("p-1");
    for (const SelfUserRef& profile : {SelfUserRef(other), SelfUserRef(edited)}) {
        // Declared inside the loop so that each profile starts with an empty text. An update that
        // was accepted by mistake would leave it empty and fail the comparison.
        std::string message;
        Account::UpdateUserData(profile).Done([](const SelfUserRef&) {},
                                              [&](const std::exception_ptr& error) {
                                                  try {
                                                      // The rejection arrives as an exception_ptr, whose
                                                      // text can be read only by rethrowing and catching
                                                      // it.
                                                      std::rethrow_exception(error);
                                                  } catch (const std::exception& e) {
                                                      message = e.what();
                                                  }
                                              });
        EXPECT_EQ(message, "Cannot update another user than yourself");
    }
    auto mine = std::make_shared<SelfUser>(std::string("p-1"));
    mine->SetWalletBalance(CURRENCY::COINS, 1);
    bool saved = false;
    Account::UpdateUserData(mine).Done([&](const SelfUserRef& p) { saved = p->Id == "p-1"; });
    EXPECT_TRUE(saved);
    // With the session open the own profile is the one of "p-1". The balance of 1 can only come
    // from the update just made, since the "LOCAL" profile was given no coins.
    EXPECT_EQ(Account::GetMyLocalProfile()->GetWallet(CURRENCY::COINS).Amount, 1);
}

TEST_F(ProfileTest, DatesAreStoredInOneFormAndReadLeniently) {
    using Vorlin::Services::CustomUserData::DateTimeKind;
    SelfUserRef me = Account::GetMyLocalProfile();
    const DateTime start = DateTime::FromParts(2026, 1, 2, 15, 4, 5, DateTimeKind::Utc);
    me->SetDailyRewardStrikeStart(start);
    me->Save();
    // The stored form is ISO 8601 with a "Z" for the UTC kind, and the restart below reads the
    // same moment back from it.
    EXPECT_EQ(me->ToJSON()["daily_reward_strike_start"].ToText(), "2026-01-02T15:04:05Z");
    Restart();
    EXPECT_EQ(Account::GetMyLocalProfile()->DailyRewardStrikeStart, start);

    // None of the readable texts names a time zone, so the kind expected is Unspecified, unlike
    // the UTC start above.
    const DateTime expected = DateTime::FromParts(2026, 1, 2, 15, 4, 5, DateTimeKind::Unspecified);
    struct Case {
        const char* text;
        bool readable;
    };
    // Both slash forms mean 2 January at 15:04:05. "1/2/2026 3:04:05 PM" is read month first
    // because of its PM clock, "02/01/2026 15:04:05" day first. "31/31/2026" fits neither order,
    // as there is no month 31.
    const Case cases[] = {
        {"1/2/2026 3:04:05 PM", true},  // month first with a 12-hour clock
        {"02/01/2026 15:04:05", true},  // day first
        {"02.01.2026 15:04:05", true}, {"2026-01-02T15:04:05", true},
        {"Friday, 2 January", false},  {"31/31/2026 10:00:00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The id is needed: a record without one is refused with std::invalid_argument, as the
        // backend form test shows, and the date would never be read.
        auto json = Object(R"({"id":"x"})");
        json->Add("last_checkin", std::string(c.text));
        SelfUser profile(json);  // never throws: an unreadable date becomes the earliest one
        EXPECT_EQ(profile.LastCheckin, c.readable ? expected : DateTime{});
    }
}

TEST_F(ProfileTest, ProfileRecordsReadTheBackendForm) {
    SelfUser named(Object(R"({"id":"1","first_name":"Ada","last_name":"Stone","coins":0})"));
    EXPECT_EQ(named.FirstName, "Ada");
    // The name is joined from the first name, a blank and the last name. The blank stays when the
    // last name is absent, hence "Ada " in the next check.
    EXPECT_EQ(named.ToJSON()["name"].ToText(), "Ada Stone");
    SelfUser first(Object(R"({"id":"1","first_name":"Ada"})"));
    EXPECT_EQ(first.ToJSON()["name"].ToText(), "Ada ");

    // A wallet member sets the balance, 0 included; an absent one leaves it.
    SelfUser wallets(std::string("w"));
    wallets.SetWalletBalance(CURRENCY::COINS, 7);
    wallets.SetWalletBalance(CURRENCY::SOFT, 7);
    // Init() runs on a profile that already has balances: coins go from 7 to the 0 of the record,
    // while the soft currency keeps its 7 because the record does not mention it.
    wallets.Init(Object(R"({"id":"w","coins":0})"));
    EXPECT_EQ(wallets.GetWallet(CURRENCY::COINS).Amount, 0);
    EXPECT_EQ(wallets.GetWallet(CURRENCY::SOFT).Amount, 7);

    // Only another own profile updates one.
    auto plain = std::make_shared<User>(Object(R"({"id":"w","username":"u"})"));
    // The record has the same id, but a plain User carries no own-profile data. Update() answers
    // false and must not have copied the user name on the way.
    EXPECT_FALSE(wallets.Update(plain));
    EXPECT_FALSE(wallets.UserName.has_value());
    EXPECT_THROW(User(Object(R"({"gender":"male"})")), std::invalid_argument);
}

TEST_F(ProfileTest, TheFirstSessionIsKnownForTheWholeRun) {
    EXPECT_TRUE(UserDataInfos::Instance().IsFirstSession);
    // Read twice on purpose: the first read must not use the answer up. Only a restart turns it to
    // false.
    EXPECT_TRUE(UserDataInfos::Instance().IsFirstSession);
    Restart();
    EXPECT_FALSE(UserDataInfos::Instance().IsFirstSession);
}

TEST_F(ProfileTest, SessionStartsFromItsStoredEntry) {
    const SessionRef& fresh = Session::Instance();
    EXPECT_FALSE(fresh->IsOpen());
    EXPECT_TRUE(fresh->IsAnonymous);
    EXPECT_EQ(fresh->DeviceId, Engine::SystemInfo::deviceUniqueIdentifier());
    // Merely creating the default session writes nothing; the entry appears only once there is a
    // session to store.
    EXPECT_FALSE(StoredKeyExists(DataCache::GetCacheKey(Session::CACHE_KEY)));

    StoreOpenSession("p-7");
    const SessionRef& open = Session::Instance();
    EXPECT_TRUE(open->IsOpen());
    EXPECT_FALSE(open->IsAnonymous);
    // The stored token is "t", yet the text shows three asterisks, so a logged session does not
    // give it away.
    EXPECT_EQ(open->ToString(), "[Session: DeviceId=" + open->DeviceId +
                                    ", Id=p-7, Token=***, Now=, IsAnonymous=False, IsOpen=True]");
    // A copy of the text, since "open" only refers to the session held by Session, which the
    // logout and the restart change or replace.
    const std::string device = open->DeviceId;
    Account::Logout();
    Restart();
    EXPECT_FALSE(Session::Instance()->IsOpen());
    // Logging out must reach the store as well; otherwise the restart would bring the id and token
    // back. The device id is not part of the login and stays.
    EXPECT_FALSE(Session::Instance()->Token.has_value());
    EXPECT_EQ(Session::Instance()->DeviceId, device);
}

}  // namespace
