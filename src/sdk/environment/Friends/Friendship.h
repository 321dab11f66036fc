#pragma once
// Friendship: the player's friends on the game backend. It searches the backend's players by the
// start of their handle (which needs an open player session) and imports the player's friends of
// the social network into the backend's friend list.
//
//   Friendship::SearchVorlinUser("ana").Then([](const std::vector<UserRef>& users) { ... });
//   Friendship::ImportAllFacebookFriends(false);   // graph "/me/friends?fields=id", then the
//   backend
//
// Every request goes through the request layer with the player's account; in the offline account
// mode the SDK start-up with the account fails, so each one is refused with its error. Main
// thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/environment/GamingCloud/User.h"
#include "sdk/environment/Request/APIResponse.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::GamingCloud {

using DevTools::Request::APIResponseRef;

class Friendship {
  public:
    static constexpr const char* SearchRoute = "/friendship/search";
    static constexpr const char* AddRoute = "/friendship/add/facebook";
    static constexpr const char* ForceAddRoute = "/friendship/add/facebook/friends";
    static constexpr const char* FriendsGraphRoute = "/me/friends?fields=id";
    static constexpr const char* NotLoggedInMessage = "You are not logged in.";
    static constexpr const char* UnparsableMessage = "Could not parse JSONObject.";

    Friendship() = delete;

    // The players whose handle starts with prefix, in reply order. Refused with NOT_LOGGED_IN
    // before any request without an open session; a "users" member that is not an array
    // rejects with UNKNOWN_ERROR "Could not parse JSONObject.", an element that is not an object
    // with std::invalid_argument. A reply without "users" gives an empty list.
    [[nodiscard]] static Platform::Promise<std::vector<UserRef>> SearchVorlinUser(
        const std::string& prefix);
    // The social network's friends of the player, then AddFacebookFriends of their ids.
    [[nodiscard]] static Platform::Promise<APIResponseRef> ImportAllFacebookFriends(bool forceAdd);
    // The ids of the player's friends on the social network, in graph order (each element's
    // "id" as text). A graph failure rejects with the wrapper's error; an element that is not an
    // object with std::invalid_argument.
    [[nodiscard]] static Platform::Promise<Libs::JSON::JSONArrayRef> FetchAllFacebookriends();
    // Posts {"facebook_ids": the ids' compact JSON text} to ForceAddRoute (forceAdd) or AddRoute.
    // No ids: the shared success reply at once, nothing sent.
    [[nodiscard]] static Platform::Promise<APIResponseRef> AddFacebookFriends(
        const Libs::JSON::JSONArrayRef& facebookIds, bool forceAdd);
    [[nodiscard]] static Platform::Promise<APIResponseRef> AddFacebookFriend(
        const std::string& facebookId, bool forceAdd);

    // The road of the service's requests: route and parameters in, the reply out. By default
    // (and after ResetBackendRoute) the request layer with the player's account; tests set their
    // own.
    using BackendRoute = std::function<Platform::Promise<APIResponseRef>(
        const std::string& route, const Libs::JSON::JSONObjectRef& parameters)>;
    static void SetBackendRoute(BackendRoute route);
    static void ResetBackendRoute();
};

}  // namespace Vorlin::Services::GamingCloud
