/*
 * Answers account calls from what the device holds and refuses those such as sign-up, login and
 * renaming. The player's own profile lives in the data cache under a key built from the open
 * session's id, or from "LOCAL" without one; it is created on first need, and UpdateUserData
 * changes it in place. Profiles asked for by user id go through SDK::Init and the data loader
 * instead. Opening or closing a session therefore also changes which local profile is used.
 */
#include "sdk/environment/GamingCloud/Account.h"

#include <stdexcept>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/Request/LoginResponse.h"
#include "sdk/environment/SDK/SDK.h"

namespace Vorlin::Services::GamingCloud {

namespace {

using DevTools::DataLoader;
using DevTools::Cache::CachedDataRef;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONObject;

// Serves the calls that are refused outright; they leave their parameters unnamed, as none is
// read, and touch neither the session nor the cache.
template <class T>
Platform::Promise<T> Refused() {
    return Platform::Promise<T>::Rejected(std::runtime_error(Account::OFFLINE_SELECTED));
}

template <class T>
Platform::Promise<T> Rejected(const char* message) {
    return Platform::Promise<T>::Rejected(std::runtime_error(message));
}

// The id of the profile kept on the device: the open session's, else "LOCAL".
std::string LocalProfileId() {
    const SessionRef& session = Session::Instance();
    return session->IsOpen() ? *session->Id : std::string(Account::LOCAL_PROFILE_ID);
}

}  // namespace

Platform::Promise<Account::LoginResponseRef> Account::Create(const std::string&, const std::string&,
                                                             const std::string&, const std::string&,
                                                             const std::string&) {
    return Refused<LoginResponseRef>();
}

Platform::Promise<Account::LoginResponseRef> Account::CreateAnonymous(
    const Libs::JSON::JSONObjectRef&) {
    return Refused<LoginResponseRef>();
}

Platform::Promise<Account::LoginResponseRef> Account::Login(const std::string&,
                                                            const std::string&) {
    return Refused<LoginResponseRef>();
}

Platform::Promise<Account::LoginResponseRef> Account::LoginWithFacebook(
    const Libs::JSON::JSONObjectRef&) {
    return Refused<LoginResponseRef>();
}

Platform::Promise<Account::LoginResponseRef> Account::LoginWithFacebook(
    const std::string&, const std::string&, const std::string&, const std::string&, int,
    const std::string&, const std::string&, const std::string&, const std::string&) {
    return Refused<LoginResponseRef>();
}

Platform::Promise<Account::APIResponseRef> Account::Authentify() {
    return Refused<APIResponseRef>();
}

Platform::Promise<Account::APIResponseRef> Account::AskForgottenPassword(const std::string&) {
    return Refused<APIResponseRef>();
}

// Rejects instead of resolving false, so a caller can tell a slug that was not checked from one
// that is taken.
Platform::Promise<bool> Account::CheckSlugAvailable(const std::string&) {
    return Refused<bool>();
}

Platform::Promise<Account::APIResponseRef> Account::Resume() {
    return Refused<APIResponseRef>();
}

Platform::Promise<SelfUserRef> Account::UpdateUserName(const std::string&) {
    return Refused<SelfUserRef>();
}

void Account::Logout() {
    Session::Instance()->Close();
    SDK::ClearCache();
}

Platform::Promise<SelfUserRef> Account::ReloadMyself(bool isSDKInit) {
    // Only with isSDKInit set does a closed session reject here; otherwise SDK::Init runs first
    // and its failure is what the caller sees.
    if (isSDKInit && !Session::Instance()->IsOpen()) {
        return Rejected<SelfUserRef>(NOT_LOGGED_IN);
    }
    return SDK::Init(true, false, isSDKInit).Then([](const LoginResponseRef&) {
        return GetProfile(false, false);
    });
}

Platform::Promise<SelfUserRef> Account::GetProfile(bool /*forceReset*/, bool /*isSDKInit*/) {
    return Platform::Promise<SelfUserRef>::Resolved(GetMyLocalProfile());
}

// The key has the same form as in the GetProfile that takes a user id, so both use one cache key
// for the player's own id.
SelfUserRef Account::GetMyLocalProfile() {
    const std::string id = LocalProfileId();
    const std::string key = std::string(User::CACHE_KEY) + id;
    CachedDataRef entry;
    (void)DataCache::GetJSONArray(key, entry);
    if (entry) {
        // An entry whose lifetime has passed still answers: it is the only copy.
        if (SelfUserRef stored = entry->Extract<SelfUser>({})) {
            return stored;
        }
    }
    // Reached with no entry, or with one that yields no SelfUser. The fresh profile is cached at
    // once so that later calls can find it.
    SelfUserRef profile(std::make_shared<SelfUser>(id));
    DataCache::CacheOne(key, profile, -1, TIME_UNIT::Milliseconds, false);
    return profile;
}

Platform::Promise<UserRef> Account::GetProfile(const std::string& userId, bool forceReset,
                                               bool isSDKInit) {
    return SDK::Init(true, false, isSDKInit)
        .Then([userId, forceReset, isSDKInit](const LoginResponseRef&) {
            auto parameters = JSONObject::Create();
            parameters->Add("user_id", userId);
            const std::string key = std::string(User::CACHE_KEY) + userId;
            // Read inside the callback, so it is the session as it stands after SDK::Init.
            const SessionRef& session = Session::Instance();
            if (session->Id && *session->Id == userId) {
                // The player's own profile is loaded as SelfUser, the type GetMyLocalProfile
                // extracts from this key, and handed on as a UserRef to match the other branch.
                return DataLoader::GetOne<SelfUser>("/user/get/profile", "profile", parameters, key,
                                                    true, std::nullopt, false, false, forceReset,
                                                    !isSDKInit, nullptr, 3, TIME_UNIT::Hours)
                    .Then([](const SelfUserRef& profile) { return UserRef(profile); });
            }
            return DataLoader::GetOne<User>("/user/get/profile", "profile", parameters, key, true,
                                            std::nullopt, false, false, forceReset, !isSDKInit,
                                            nullptr, 3, TIME_UNIT::Hours);
        });
}

Platform::Promise<SelfUserRef> Account::UpdateUserData(const SelfUserRef& userData) {
    if (!userData) {
        return Platform::Promise<SelfUserRef>::Rejected(
            std::invalid_argument("UpdateUserData needs a profile"));
    }
    // The profile kept on the device may always be updated: the open session's, or "LOCAL"
    // while no session is open.
    if (!userData->Id || *userData->Id != LocalProfileId()) {
        // With session 42 open, a profile with id 42 passes, while one with id 7, "LOCAL" or no id
        // is rejected. Without an open session only "LOCAL" passes.
        return Rejected<SelfUserRef>(CANNOT_UPDATE_OTHER);
    }
    // The change is applied to the profile held on the device, and that one is returned, not the
    // object passed in.
    return GetProfile(false, false).Then([userData](const SelfUserRef& profile) {
        (void)profile->Update(userData);
        return profile;
    });
}

}  // namespace Vorlin::Services::GamingCloud
