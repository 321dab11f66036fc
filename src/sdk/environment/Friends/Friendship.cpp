/*
 * Searches the backend's players by a prefix and copies the player's Facebook friends into the
 * backend's friend list. An import runs in two steps: the graph call yields the friends' ids, and
 * these then go to the backend in one post. Searches and additions share one Post helper, which
 * prefers a route set for the process over the request layer; the graph call does not pass through
 * it.
 */
#include "sdk/environment/Friends/Friendship.h"

#include <stdexcept>
#include <utility>

#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/Request/VorlinError.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/Social/FbWraper.h"

namespace Vorlin::Services::GamingCloud {

using DevTools::Request::APIResponse;
using DevTools::Request::ERROR_STATUS;
using DevTools::Request::RequestHandler;
using DevTools::Request::VorlinError;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

struct RouteState {
    Friendship::BackendRoute route;
};
using Routes = Tools::ProcessState<RouteState>;

Platform::Promise<APIResponseRef> Post(const std::string& route, const JSONObjectRef& parameters) {
    if (const Friendship::BackendRoute& custom = Routes::Get().route) {
        return custom(route, parameters);
    }
    return RequestHandler::Post(route, parameters, true);
}

// The element as an object; a type error for anything else.
JSONObjectRef ElementObject(const JSONNodeRef& element, const char* what) {
    auto object = element.As<JSONObject>();
    if (!object) {
        throw std::invalid_argument(std::string("An element of \"") + what + "\" is not an object");
    }
    return object;
}

}  // namespace

void Friendship::SetBackendRoute(BackendRoute route) {
    Routes::Get().route = std::move(route);
}

void Friendship::ResetBackendRoute() {
    Routes::Get().route = nullptr;
}

Platform::Promise<std::vector<UserRef>> Friendship::SearchVorlinUser(const std::string& prefix) {
    using Result = Platform::Promise<std::vector<UserRef>>;
    if (!Session::Instance()->Id) {
        return Result::Rejected(VorlinError(ERROR_STATUS::NOT_LOGGED_IN, NotLoggedInMessage));
    }
    auto parameters = JSONObject::Create();
    parameters->Add("prefix", prefix);
    return Post(SearchRoute, parameters).Then([](const APIResponseRef& reply) {
        std::vector<UserRef> users;
        // A reply without data is read as an empty object, so it ends as an empty list just like
        // one without "users".
        const JSONObjectRef data = reply->Data ? reply->Data : JSONObject::Create();
        const JSONNodeRef member = data->Get("users");
        if (member.IsNullLike()) {
            return users;
        }
        const auto array = member.As<JSONArray>();
        if (!array) {
            throw VorlinError(ERROR_STATUS::UNKNOWN_ERROR, UnparsableMessage);
        }
        users.reserve(static_cast<std::size_t>(array->Count()));
        for (const JSONNodeRef& element : array->Children()) {
            // One element of the wrong type rejects the whole search, since the throw discards the
            // users gathered so far.
            users.push_back(std::make_shared<User>(ElementObject(element, "users")));
        }
        return users;
    });
}

Platform::Promise<JSONArrayRef> Friendship::FetchAllFacebookriends() {
    Tools::Facebook::FBDelegate graph(FriendsGraphRoute);
    graph.StartCall();
    return graph.ResultPromise().Then([](const JSONObjectRef& reply) {
        auto ids = JSONArray::Create();
        // A missing reply or a "data" member that is not an array gives an empty list, not an
        // error; an import then ends in the success reply of AddFacebookFriends with nothing
        // posted.
        const auto friends = reply ? reply->Get("data").As<JSONArray>() : JSONArrayRef();
        if (friends) {
            for (const JSONNodeRef& element : friends->Children()) {
                ids->Add(ElementObject(element, "data")->Get("id").ToText());
            }
        }
        return ids;
    });
}

Platform::Promise<APIResponseRef> Friendship::AddFacebookFriends(const JSONArrayRef& facebookIds,
                                                                 bool forceAdd) {
    if (!facebookIds || facebookIds->Count() == 0) {
        return Platform::Promise<APIResponseRef>::Resolved(APIResponse::SuccessResponse());
    }
    auto parameters = JSONObject::Create();
    // The ids travel as one string, not as a nested array: ids 7 and 9 become the text ["7","9"].
    parameters->Add("facebook_ids", facebookIds->ToString());
    return Post(forceAdd ? ForceAddRoute : AddRoute, parameters);
}

// Wraps the id in a list of one. An empty id still counts as an element, so it is posted and not
// caught by the empty-list shortcut.
Platform::Promise<APIResponseRef> Friendship::AddFacebookFriend(const std::string& facebookId,
                                                                bool forceAdd) {
    auto ids = JSONArray::Create();
    ids->Add(facebookId);
    return AddFacebookFriends(ids, forceAdd);
}

Platform::Promise<APIResponseRef> Friendship::ImportAllFacebookFriends(bool forceAdd) {
    // forceAdd is captured by value because the callback may run after this method has returned. A
    // rejected fetch skips the callback, so nothing is posted.
    return FetchAllFacebookriends().Then(
        [forceAdd](const JSONArrayRef& ids) { return AddFacebookFriends(ids, forceAdd); });
}

}  // namespace Vorlin::Services::GamingCloud
