/*
 * Builds user profiles from JSON, merges newer data into them and stores them in the cache under
 * their id. SelfUser extends User: its Init, ToJSON and Update run the User part first and then
 * handle wallets, counters and dates. Both store through StoreProfile, which needs an id. Dates go
 * through two parsers, ISO first and then a general day and month form. The last part keeps one
 * process-wide object that records whether this is the first session on the device.
 */
#include "sdk/environment/GamingCloud/User.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "platform/engine/Application.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/RecordFields.h"
#include "sdk/environment/Media/Media.h"
#include "sdk/environment/Request/VorlinError.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::GamingCloud {

namespace {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

// Two hours: 2 * 60 * 60 * 1000.
constexpr std::int64_t PROFILE_LIFETIME_MS = 7200000;

// The JSON member of each wallet, in the order the profile writes them.
constexpr std::array<std::pair<const char*, CURRENCY>, 3> WALLET_MEMBERS{{
    {"coins", CURRENCY::COINS},
    {"premium_currency", CURRENCY::PREMIUM},
    {"soft_currency", CURRENCY::SOFT},
}};

// The whole text must be a number: "1" gives 1, while "1.5", " 1" and an empty text throw, which
// ends the Init that called this.
int ParseGender(const std::string& text) {
    if (const auto value = Fields::Integer(text)) {
        return *value;
    }
    throw std::invalid_argument("The gender \"" + text + "\" is not a decimal integer");
}

// An unset source leaves the target alone, so a partial profile cannot erase known values. The
// flag means that something was assigned, not that the value differs.
template <class T>
void CopyWhenSet(std::optional<T>& target, const std::optional<T>& source, bool& changed) {
    if (source) {
        target = source;
        changed = true;
    }
}

// For fields with no unset state: the source value is taken even when it is only a default, and
// the flag is raised each time.
template <class T>
void Copy(T& target, const T& source, bool& changed) {
    target = source;
    changed = true;
}

// A record held by a shared handle, or a copy of it when it is not.
template <class T>
Libs::JSON::JSONRef<T> Handle(const T& record) {
    // shared_from_this throws when no shared pointer owns the record, such as one on the stack.
    // The record is then rebuilt from its JSON, and later changes to the original do not reach
    // that copy.
    try {
        return Libs::JSON::JSONRef<T>(std::static_pointer_cast<T>(
            std::const_pointer_cast<Libs::JSON::JSONNode>(record.shared_from_this())));
    } catch (const std::bad_weak_ptr&) {
        auto copy = std::make_shared<T>();
        copy->Init(record.ToJSON());
        return Libs::JSON::JSONRef<T>(std::move(copy));
    }
}

// Stores the profile under "UserAccount_" + its id; a profile without an id is not stored.
template <class T>
void StoreProfile(const T& profile) {
    // The id completes the cache key; without it, different profiles would share the bare prefix.
    if (!profile.Id) {
        Tools::ShellLog::LogWarning("A profile without an id is not stored");
        return;
    }
    DataCache::CacheOne(std::string(User::CACHE_KEY) + *profile.Id, Handle(profile),
                        PROFILE_LIFETIME_MS, TIME_UNIT::Milliseconds, false);
}

// Reads up to `count` digits at text[pos], moving pos on; nothing when no digit is there.
std::optional<int> Digits(std::string_view text, std::size_t& pos, std::size_t maxCount) {
    int value = 0;
    std::size_t count = 0;
    // Stops at the limit even if more digits follow: "2024" with a limit of 2 gives 20 and leaves
    // pos at the second "2". The limits used here are at most 4, so the value cannot overflow.
    while (pos < text.size() && count < maxCount && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    if (count == 0) {
        return std::nullopt;
    }
    return value;
}

// Moves pos only on a match, which lets the parser test for optional parts without losing its
// place.
bool Skip(std::string_view text, std::size_t& pos, char c) {
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

bool ValidParts(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31 &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

// "a/b/yyyy h:mm[:ss][ AM|PM]" or with "." or "-" between the date parts.
std::optional<DateTime> ParseGeneralDate(std::string_view text) {
    std::size_t pos = 0;
    const auto first = Digits(text, pos, 2);
    if (!first || pos >= text.size()) {
        return std::nullopt;
    }
    // The separator is remembered because the second one has to match it: "1/2/2024" passes,
    // "1/2.2024" does not.
    const char separator = text[pos];
    if (separator != '/' && separator != '.' && separator != '-') {
        return std::nullopt;
    }
    ++pos;
    const auto second = Digits(text, pos, 2);
    if (!second || !Skip(text, pos, separator)) {
        return std::nullopt;
    }
    // The year is taken as written, so "24" means year 24 and no century is added.
    const auto year = Digits(text, pos, 4);
    if (!year) {
        return std::nullopt;
    }
    int hour = 0;
    int minute = 0;
    int sec = 0;
    bool meridian = false;
    bool pm = false;
    // The time is optional; a date alone keeps midnight.
    if (Skip(text, pos, ' ')) {
        const auto h = Digits(text, pos, 2);
        if (!h || !Skip(text, pos, ':')) {
            return std::nullopt;
        }
        const auto m = Digits(text, pos, 2);
        if (!m) {
            return std::nullopt;
        }
        hour = *h;
        minute = *m;
        if (Skip(text, pos, ':')) {
            const auto s = Digits(text, pos, 2);
            if (!s) {
                return std::nullopt;
            }
            sec = *s;
        }
        if (Skip(text, pos, ' ')) {
            // The marker must be all that remains and in one case throughout, so "Pm" or a
            // trailing space rejects the text.
            const std::string_view rest = text.substr(pos);
            if (rest == "AM" || rest == "am") {
                meridian = true;
            } else if (rest == "PM" || rest == "pm") {
                meridian = pm = true;
            } else {
                return std::nullopt;
            }
            pos = text.size();
        }
    }
    // Leftover characters reject the whole text, so a date followed by anything unknown is not
    // half accepted.
    if (pos != text.size()) {
        return std::nullopt;
    }
    if (meridian) {
        if (hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 1 PM gives 13.
        hour = (hour % 12) + (pm ? 12 : 0);
    }
    // Month first with a 12-hour clock or when the second part cannot be a month; day first
    // otherwise, as most cultures write it.
    const bool monthFirst = (meridian && *second <= 31 && *first <= 12) || *second > 12;
    // "3/4/2024 5:00 PM" is 4 March, "3/4/2024 17:00" is 3 April, and "3/25/2024" is 25 March.
    // "25/3/2024 5:00 PM" stays day first because 25 cannot be a month.
    const int month = monthFirst ? *first : *second;
    const int day = monthFirst ? *second : *first;
    // Catches what the ordering cannot settle: "13/13/2024" is read month first and fails on month
    // 13.
    if (!ValidParts(*year, month, day, hour, minute, sec)) {
        return std::nullopt;
    }
    return DateTime::FromParts(*year, month, day, hour, minute, sec,
                               CustomUserData::DateTimeKind::Unspecified);
}

DateTime ReadDate(const JSONObjectRef& json, std::string_view key) {
    if (!json->Has(key)) {
        return DateTime{};
    }
    const std::string text = json[key].ToText();
    // An unreadable date is logged and replaced by the default date instead of thrown, so one bad
    // date does not stop the rest of the profile from loading.
    if (auto date = SelfUser::ParseStoredDate(text)) {
        return *date;
    }
    Tools::ShellLog::LogWarning(Tools::LogSource::Shell, "Unreadable date in the profile's", key,
                                ":", text);
    return DateTime{};
}

}  // namespace

// --- User ---

void User::Init(const JSONObjectRef& json) {
    const JSONObjectRef source = json ? json : JSONObject::Create();
    Id = Fields::Text(source, "id");
    Slug = Fields::Text(source, "slug");
    FacebookId = Fields::Text(source, "facebook_id");
    Birthdate = Fields::Text(source, "birthdate");
    m_GenderText = Fields::Text(source, "gender");
    m_PageIndex = Fields::Text(source, "page_index");
    // The original text is kept beside the number because ToJSON writes the text back; a missing
    // gender counts as 0.
    Gender = m_GenderText ? ParseGender(*m_GenderText) : 0;
    // Two spellings are accepted and the one without the underscore wins when both are present.
    // ToJSON writes only that one.
    FirstName = source->Has("firstname") ? Fields::Text(source, "firstname")
                                         : Fields::Text(source, "first_name");
    LastName = source->Has("lastname") ? Fields::Text(source, "lastname")
                                       : Fields::Text(source, "last_name");
    IsFacebookOpponent = source["isFacebook"].AsBool();
    UpdatedUserName = source["updated_username"].AsBool();
    UserName = Fields::Text(source, "username");
    m_Name = Fields::Text(source, "name");
    // A missing name is put together from the parts, "Anna" and "Berg" giving "Anna Berg". With
    // neither part it becomes an empty text, not an unset one.
    if (!m_Name) {
        std::string name;
        if (FirstName && !FirstName->empty()) {
            name += *FirstName + " ";
        }
        if (LastName && !LastName->empty()) {
            name += *LastName;
        }
        m_Name = name;
    }
    if (source->Has("photo")) {
        const JSONNodeRef photo = source->Get("photo");
        // Thrown after the fields above were replaced, so a caller that catches this holds a
        // partly updated record.
        if (!photo.Is<JSONObject>()) {
            throw std::invalid_argument("The profile's \"photo\" is not an object");
        }
        PictureUrl = Fields::Text(photo.As<JSONObject>(), "url");
    }
}

JSONObjectRef User::ToJSON() const {
    auto json = JSONObject::Create();
    Fields::Add(json, "id", Id);
    Fields::Add(json, "firstname", FirstName);
    Fields::Add(json, "lastname", LastName);
    Fields::Add(json, "username", UserName);
    Fields::Add(json, "slug", Slug);
    Fields::Add(json, "name", m_Name);
    Fields::Add(json, "page_index", m_PageIndex);
    Fields::Add(json, "birthdate", Birthdate);
    Fields::Add(json, "gender", m_GenderText);
    Fields::Add(json, "facebook_id", FacebookId);
    json->Add("isFacebook", IsFacebookOpponent);
    json->Add("updated_username", UpdatedUserName);
    // Nested under "photo" because Init looks for the address there.
    if (PictureUrl && !PictureUrl->empty()) {
        auto photo = JSONObject::Create();
        photo->Add("url", *PictureUrl);
        json->Add("photo", photo);
    }
    return json;
}

std::string User::GetPageIndex(std::string_view /*pageIndexKey*/) const {
    return m_PageIndex.value_or("");
}

bool User::Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) {
    return Update(other, true);
}

bool User::Update(const Libs::JSON::JSONRef<JSONBasedClass>& other, bool doSave) {
    const auto source = other.As<SelfUser>();
    // Without a SelfUser to copy from, the record stays as it was and nothing is saved.
    if (!source) {
        return false;
    }
    bool changed = false;
    CopyWhenSet(FirstName, source->FirstName, changed);
    CopyWhenSet(LastName, source->LastName, changed);
    CopyWhenSet(FacebookId, source->FacebookId, changed);
    CopyWhenSet(Slug, source->Slug, changed);
    CopyWhenSet(Birthdate, source->Birthdate, changed);
    // Gender and the two flags are copied unconditionally, so with a valid source this method
    // reports a change even when the values are equal.
    Copy(Gender, source->Gender, changed);
    Copy(UpdatedUserName, source->UpdatedUserName, changed);
    CopyWhenSet(UserName, source->UserName, changed);
    Copy(IsFacebookOpponent, source->IsFacebookOpponent, changed);
    CopyWhenSet(PictureUrl, source->PictureUrl, changed);
    // SelfUser::Update passes false to store the profile once, after its own fields have been
    // merged too.
    if (changed && doSave) {
        Save();
    }
    return changed;
}

Platform::Promise<std::shared_ptr<Engine::Sprite>> User::ProfilePicture() const {
    // The profile's own picture address comes first, the Facebook picture is the fallback, and
    // with neither the promise is rejected without a download.
    if (PictureUrl) {
        return Medias::Media::DownloadProfilePicture(*PictureUrl);
    }
    if (FacebookId) {
        return Medias::Media::DownloadProfilePictureFacebook(*FacebookId);
    }
    return Platform::Promise<std::shared_ptr<Engine::Sprite>>::Rejected(
        DevTools::Request::VorlinError(DevTools::Request::ERROR_STATUS::FORBIDDEN_ACTION,
                                       "Can't find url."));
}

void User::Save() {
    StoreProfile(*this);
}

// --- SelfUser ---

SelfUser::SelfUser() {
    // Each listed currency gets a wallet here, which the at() calls in Init and ToJSON depend on;
    // at() throws for a missing key.
    for (const auto& [member, currency] : WALLET_MEMBERS) {
        (void)member;
        m_Wallets.emplace(currency, Wallet(currency, 0));
    }
}

SelfUser::SelfUser(std::string id) : SelfUser() {
    Id = std::move(id);
}

// Delegating first creates the wallets, which Init needs in place before it can set their amounts.
SelfUser::SelfUser(const JSONObjectRef& json) : SelfUser() {
    SelfUser::Init(json);
}

void SelfUser::Init(const JSONObjectRef& json) {
    const JSONObjectRef source = json ? json : JSONObject::Create();
    User::Init(source);
    NbFriends = source->Get("friendship_friends").ToInt();
    IsAnonymous = source->Get("isAnonymous").ToBool();
    Language = Fields::Text(source, "language");
    HardLanguage = source->Get("hard_language").ToBool();
    NotificationUnseen = source->Get("not_seen").ToInt();
    for (const auto& [member, currency] : WALLET_MEMBERS) {
        const JSONNodeRef value = source->Get(member);
        // An absent, null or false member leaves the wallet's amount alone, while a number,
        // including 0, replaces it. The null test has to come first because the next one
        // dereferences the node.
        const bool present = !(value == nullptr) && !(value.get()->IsBoolean() && !value.ToBool());
        if (present) {
            m_Wallets.at(currency).SetAmount(value.ToInt());
        }
    }
    DailyRewardStrikeStart = ReadDate(source, "daily_reward_strike_start");
    LastCheckin = ReadDate(source, "last_checkin");
    MaxStrike = source->Get("max_strike").ToInt();
}

JSONObjectRef SelfUser::ToJSON() const {
    JSONObjectRef json = User::ToJSON();
    json->Add("friendship_friends", NbFriends);
    json->Add("isAnonymous", IsAnonymous);
    for (const auto& [member, currency] : WALLET_MEMBERS) {
        json->Add(member, m_Wallets.at(currency).Amount());
    }
    Fields::Add(json, "language", Language);
    json->Add("hard_language", HardLanguage);
    json->Add("not_seen", NotificationUnseen);
    // Written as ISO text, the form ParseStoredDate tries first when the profile is read again.
    json->Add("daily_reward_strike_start", DailyRewardStrikeStart.ToIsoText());
    json->Add("last_checkin", LastCheckin.ToIsoText());
    json->Add("max_strike", MaxStrike);
    return json;
}

bool SelfUser::Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) {
    const auto source = other.As<SelfUser>();
    if (!source) {
        return false;
    }
    // Saving is held back here so that the cache does not get a profile with only the User part
    // merged.
    bool changed = User::Update(other, false);
    Copy(NbFriends, source->NbFriends, changed);
    Copy(IsAnonymous, source->IsAnonymous, changed);
    CopyWhenSet(Language, source->Language, changed);
    Copy(HardLanguage, source->HardLanguage, changed);
    Copy(NotificationUnseen, source->NotificationUnseen, changed);
    for (const auto& [currency, wallet] : source->m_Wallets) {
        const auto mine = m_Wallets.find(currency);
        if (mine != m_Wallets.end()) {
            // The amount is replaced, not added: 50 here and 80 in the source give 80. A currency
            // without a wallet in this profile is skipped.
            mine->second.SetAmount(wallet.Amount());
            changed = true;
        }
    }
    if (changed) {
        Save();
    }
    return changed;
}

void SelfUser::Save() {
    StoreProfile(*this);
}

int SelfUser::AddToWallet(CURRENCY currency, int amount) {
    // A currency without a wallet throws here, before anything is saved. The save comes after the
    // addition so that the stored profile holds the new balance.
    const int balance = m_Wallets.at(currency).AddAmount(amount);
    Save();
    return balance;
}

int SelfUser::SetWalletBalance(CURRENCY currency, int amount) {
    m_Wallets.at(currency).SetAmount(amount);
    Save();
    // Returns the amount asked for, without reading it back from the wallet.
    return amount;
}

WalletView SelfUser::GetWallet(CURRENCY currency) const {
    return m_Wallets.at(currency).GetView();
}

std::map<CURRENCY, WalletView> SelfUser::GetWallets() const {
    std::map<CURRENCY, WalletView> views;
    for (const auto& [currency, wallet] : m_Wallets) {
        views.emplace(currency, wallet.GetView());
    }
    return views;
}

DateTime SelfUser::SetDailyRewardStrikeStart(DateTime value) {
    // Changes memory only, unlike the wallet methods; the new date reaches the cache with the next
    // Save. SetLastCheckIn works the same way.
    DailyRewardStrikeStart = value;
    return value;
}

DateTime SelfUser::SetLastCheckIn(DateTime value) {
    LastCheckin = value;
    return value;
}

std::optional<DateTime> SelfUser::ParseStoredDate(std::string_view text) {
    // The general parser cannot read ISO dates: for "2024-03-05" it takes "20" as the first part
    // and then finds "2" where a separator must be.
    if (auto iso = DateTime::ParseIso(text)) {
        return iso;
    }
    return ParseGeneralDate(text);
}

// --- UserDataInfos ---

namespace {
std::unique_ptr<UserDataInfos>& InfosSlot() {
    return Tools::ProcessState<std::unique_ptr<UserDataInfos>, &UserDataInfos::Reset,
                               Tools::ResetStage::Instances>::Get();
}
}  // namespace

UserDataInfos& UserDataInfos::Instance() {
    auto& slot = InfosSlot();
    if (!slot) {
        slot = std::make_unique<UserDataInfos>();
        // A missing entry marks the first session. Writing the version at once means that later
        // runs find the entry, while this object keeps its flag until Reset.
        if (!DataCache::HasDataKey(FIRST_VERSION_PLAYED)) {
            slot->IsFirstSession = true;
            DataCache::CacheValueText(FIRST_VERSION_PLAYED, Engine::Application::version(), -1,
                                      TIME_UNIT::Milliseconds, false);
        }
    }
    return *slot;
}

void UserDataInfos::Reset() {
    // Destroys the object, so a reference kept from Instance() must not be used after this.
    InfosSlot().reset();
}

}  // namespace Vorlin::Services::GamingCloud
