#pragma once
// Account: the operations on the player's account. This build runs in offline account mode:
// every operation that would log in, create or change an account on the backend is refused at
// once with "OFFLINE SELECTED", without a request. What works is local: log-out and the player's
// own profile, which lives in the cache under the open session's id, or "LOCAL" without one.
//
//   SelfUserRef me = Account::GetMyLocalProfile();
//   Account::UpdateUserData(edited).Then([](const SelfUserRef& saved) { ... });
#include <string>

#include "platform/promise/Promise.h"
#include "sdk/environment/GamingCloud/User.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::DevTools::Request {
class APIResponse;
class LoginResponse;
using APIResponseRef = Libs::JSON::JSONRef<APIResponse>;
using LoginResponseRef = Libs::JSON::JSONRef<LoginResponse>;
}  // namespace Vorlin::Services::DevTools::Request

namespace Vorlin::Services::GamingCloud {

class Account {
  public:
    Account() = delete;

    using APIResponseRef = DevTools::Request::APIResponseRef;
    using LoginResponseRef = DevTools::Request::LoginResponseRef;

    static constexpr const char* OFFLINE_SELECTED = "OFFLINE SELECTED";
    static constexpr const char* LOCAL_PROFILE_ID = "LOCAL";
    static constexpr const char* NOT_LOGGED_IN = "You are not logged in";
    static constexpr const char* CANNOT_UPDATE_OTHER = "Cannot update another user than yourself";

    // --- refused in offline account mode ---
    [[nodiscard]] static Platform::Promise<LoginResponseRef> Create(const std::string& mail,
                                                                    const std::string& password,
                                                                    const std::string& firstName,
                                                                    const std::string& lastName,
                                                                    const std::string& slug);
    [[nodiscard]] static Platform::Promise<LoginResponseRef> CreateAnonymous(
        const Libs::JSON::JSONObjectRef& parameters);
    [[nodiscard]] static Platform::Promise<LoginResponseRef> Login(const std::string& mail,
                                                                   const std::string& password);
    [[nodiscard]] static Platform::Promise<LoginResponseRef> LoginWithFacebook(
        const Libs::JSON::JSONObjectRef& json);
    [[nodiscard]] static Platform::Promise<LoginResponseRef> LoginWithFacebook(
        const std::string& mail, const std::string& facebookId, const std::string& firstName,
        const std::string& lastName, int gender, const std::string& birthdate,
        const std::string& locationId, const std::string& locationName,
        const std::string& accessToken);
    [[nodiscard]] static Platform::Promise<APIResponseRef> Authentify();
    [[nodiscard]] static Platform::Promise<APIResponseRef> AskForgottenPassword(
        const std::string& mail);
    [[nodiscard]] static Platform::Promise<bool> CheckSlugAvailable(const std::string& slug);
    [[nodiscard]] static Platform::Promise<APIResponseRef> Resume();
    [[nodiscard]] static Platform::Promise<SelfUserRef> UpdateUserName(const std::string& name);

    // --- local ---
    // Closes and stores the session; no other cache entry is touched.
    static void Logout();
    // Rejects with "You are not logged in" for isSDKInit without an open session; otherwise
    // awaits the start-up with the account, then the local profile.
    [[nodiscard]] static Platform::Promise<SelfUserRef> ReloadMyself(bool isSDKInit);
    // The local profile, resolved at once; both arguments are ignored.
    [[nodiscard]] static Platform::Promise<SelfUserRef> GetProfile(bool forceReset, bool isSDKInit);
    // The profile stored under the open session's id (or "LOCAL"), made with three empty
    // wallets and stored when there is none. An expired entry still answers.
    [[nodiscard]] static SelfUserRef GetMyLocalProfile();
    // A profile by id through the data loader, after the start-up with the account.
    [[nodiscard]] static Platform::Promise<UserRef> GetProfile(const std::string& userId,
                                                               bool forceReset, bool isSDKInit);
    // Copies the values of userData into the local profile and saves it. Accepted for the open
    // session's id, or for "LOCAL" while no session is open; any other id rejects with
    // "Cannot update another user than yourself".
    [[nodiscard]] static Platform::Promise<SelfUserRef> UpdateUserData(const SelfUserRef& userData);
};

}  // namespace Vorlin::Services::GamingCloud
