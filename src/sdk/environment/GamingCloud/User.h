#pragma once
// User: a player's public profile as the backend describes it. SelfUser: the player's own
// profile, a User with exactly three wallets (COINS, PREMIUM, SOFT), friends count, language
// settings and the dates of the daily-reward streak. Both store themselves in the cache under
// "UserAccount_" + id. UserDataInfos tells whether this run is the installation's first.
//
//   SelfUserRef me = Account::GetMyLocalProfile();
//   me->AddToWallet(CURRENCY::COINS, 10);   // saved at once
//
// Dates are stored in ISO 8601 form ("2026-01-01T10:30:00Z"), which reads the same under any
// system language; older general date texts are still read.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/graphics/Sprite.h"
#include "platform/promise/Promise.h"
#include "sdk/environment/GamingCloud/Wallet.h"
#include "sdk/environment/Save/DateTime.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

using Shop::CURRENCY;
using Shop::Wallet;
using Shop::WalletView;
using DateTime = CustomUserData::DateTime;

class User;
class SelfUser;
using UserRef = Libs::JSON::JSONRef<User>;
using SelfUserRef = Libs::JSON::JSONRef<SelfUser>;

class User : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr const char* CACHE_KEY = "UserAccount_";

    User() = default;
    explicit User(const Libs::JSON::JSONObjectRef& json) { User::Init(json); }

    using JSONBasedClass::Init;
    // Throws std::invalid_argument for a "gender" text that is not a decimal integer.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // The page index text read from "page_index" (the key is ignored).
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;

    // Update(other, true).
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;
    // Copies the public properties of a SelfUser; false for anything else.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other, bool doSave);

    // Stores the record under "UserAccount_" + Id for 2 hours (readable after that by the local
    // profile). A record without an id is not stored.
    virtual void Save();

    [[nodiscard]] bool IsFacebook() const { return FacebookId.has_value(); }

    // The player's picture: from PictureUrl when set, else the social network's picture of
    // FacebookId; rejected with FORBIDDEN_ACTION "Can't find url." when there is neither.
    [[nodiscard]] Platform::Promise<std::shared_ptr<Engine::Sprite>> ProfilePicture() const;

    std::optional<std::string> Id;
    std::optional<std::string> FirstName;
    std::optional<std::string> LastName;
    std::optional<std::string> Slug;
    std::optional<std::string> FacebookId;
    std::optional<std::string> Birthdate;
    int Gender = 0;
    bool UpdatedUserName = false;
    std::optional<std::string> UserName;
    bool IsFacebookOpponent = false;
    std::optional<std::string> PictureUrl;

  protected:
    std::optional<std::string> m_PageIndex;
    std::optional<std::string> m_GenderText;
    std::optional<std::string> m_Name;
};

class SelfUser final : public User {
  public:
    using Wallets = std::map<CURRENCY, Wallet>;

    SelfUser();
    explicit SelfUser(std::string id);
    explicit SelfUser(const Libs::JSON::JSONObjectRef& json);

    using User::Init;
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // Copies the public properties, the friends, language and notification values and the
    // wallet amounts of another SelfUser, then saves; false (nothing saved) for anything else.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;
    void Save() override;

    // Adds a signed amount to the currency's wallet, saves and returns the new balance. Throws
    // (nothing saved) when the result is below 0 or beyond the 32-bit range, and
    // std::out_of_range for a currency the profile has no wallet for.
    int AddToWallet(CURRENCY currency, int amount);
    // Sets the balance without any check, saves and returns amount.
    int SetWalletBalance(CURRENCY currency, int amount);
    [[nodiscard]] WalletView GetWallet(CURRENCY currency) const;
    [[nodiscard]] std::map<CURRENCY, WalletView> GetWallets() const;
    [[nodiscard]] const Wallets& GetWalletsTable() const { return m_Wallets; }

    // Set the date and return it; they do not save.
    DateTime SetDailyRewardStrikeStart(DateTime value);
    DateTime SetLastCheckIn(DateTime value);

    // The general forms accepted when reading a stored date: ISO 8601 first, then the
    // month/day/year and day.month.year texts of older stores. Nothing for other text.
    [[nodiscard]] static std::optional<DateTime> ParseStoredDate(std::string_view text);

    int NbFriends = 0;
    bool IsAnonymous = false;
    std::optional<std::string> Language;
    bool HardLanguage = false;
    int NotificationUnseen = 0;
    DateTime DailyRewardStrikeStart{};
    DateTime LastCheckin{};
    int MaxStrike = 0;

  private:
    Wallets m_Wallets;
};

// Whether this run is the first one of the installation.
class UserDataInfos {
  public:
    static constexpr const char* FIRST_VERSION_PLAYED = "FIRST_VERSION_PLAYED_BY_USER";

    // Made on first read: a first session when the cache lacks FIRST_VERSION_PLAYED, which is
    // then stored with the application's version.
    [[nodiscard]] static UserDataInfos& Instance();
    // Forgets the instance (a simulated restart).
    static void Reset();

    bool IsFirstSession = false;
};

}  // namespace Vorlin::Services::GamingCloud
