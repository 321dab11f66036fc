#pragma once
// The SDK's door to the social-network SDK (Platform::SocialNetwork). FbWraper is the process-wide
// wrapper: made on first use, it initialises the social-network SDK once, reports the app's
// activation, pauses the game while the SDK's overlay covers it, and logs the player in with read
// permissions, answering with the player's profile and access token. FBDelegate turns one graph
// GET into a promise of a JSON object; its request always leaves from the main thread.
//
//   FbWraper::Init();                                     // the Facebook analytics adapter
//   FbWraper::Instance().LogIn().Then([](const JSONObjectRef& profile) { ... });
//
// While a log-in is in progress, LogIn answers the promise already in flight. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/promise/Promise.h"
#include "platform/vendors/SocialNetwork.h"
#include "sdk/toolkit/JSON/JSONObject.h"

namespace Vorlin::Tools::Facebook {

class FbWraper {
  public:
    // The read permissions asked at log-in, in this order.
    static constexpr const char* ReadPermissions[] = {
        "public_profile", "email", "user_friends", "user_birthday", "user_location", "user_gender"};
    static constexpr const char* ProfileRoute =
        "me?fields=id, first_name, last_name, gender, email, birthday, location";

    FbWraper(const FbWraper&) = delete;
    FbWraper& operator=(const FbWraper&) = delete;
    ~FbWraper();

    // The wrapper, made (and the social-network SDK initialised) on first use.
    [[nodiscard]] static FbWraper& Instance();
    // Makes the wrapper, so that the SDK is initialised once.
    static void Init();

    // The player's profile (the profile request's members plus "access_token"). Rejects with
    // "User cancelled login" when nobody logs in, or with the profile request's error.
    [[nodiscard]] Platform::Promise<Libs::JSON::JSONObjectRef> LogIn();
    void Logout();

    // Forgets the wrapper (the next Instance() makes a new one). For tests; part of the
    // process-wide reset (Tools::ResetServiceState).
    static void Reset();

  private:
    struct Shared;
    FbWraper();

    std::shared_ptr<Shared> shared_;
    std::optional<Platform::Promise<Libs::JSON::JSONObjectRef>> logInPromise;
};

class FBDelegate {
  public:
    // "Route : <route> Error: <error> result : <raw reply>" is the rejection's message.
    explicit FBDelegate(std::string route, std::map<std::string, std::string> parameters = {});

    // Queues the graph GET for the main thread's next frame pass.
    void StartCall();
    [[nodiscard]] const Platform::Promise<Libs::JSON::JSONObjectRef>& ResultPromise() const {
        return resultPromise;
    }
    // The graph call's completion handler: settles the promise once.
    void Deleg(const Platform::SocialGraphResult& result) const;

  private:
    Platform::Promise<Libs::JSON::JSONObjectRef> resultPromise;
    std::string route;
    std::map<std::string, std::string> parameters;
};

}  // namespace Vorlin::Tools::Facebook
