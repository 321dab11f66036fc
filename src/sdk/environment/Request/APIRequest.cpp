/*
 * Holds a request's route, parameters and slug flag, and converts them to and from JSON so that
 * the request can be stored and rebuilt. The constructor and Init both replace missing parameters
 * with an empty object.
 */
#include "sdk/environment/Request/APIRequest.h"

#include <utility>
#include <vector>

namespace Vorlin::Services::DevTools::Request {

using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

APIRequest::APIRequest(std::string route, JSONObjectRef parameters, bool useAppSlug)
    : Route(std::move(route)),
      Parameters(parameters ? std::move(parameters) : JSONObject::Create()),
      UseAppSlug(useAppSlug) {}

APIRequest::~APIRequest() {
    std::vector<JSONNodeRef> pending;
    // Moves the parameters out into the list first, so that ReleaseAll frees them rather than the
    // member's own destructor.
    TakeChildren(pending);
    ReleaseAll(pending);
}

void APIRequest::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    JSONNodeRef parameters = std::move(Parameters);
    CollectOwned(parameters, aOut);
}

void APIRequest::Init(const JSONObjectRef& json) {
    if (!json) {
        // A null object leaves the request as it was.
        return;
    }
    Route = json["route"].ToText();
    auto parameters = json->Get("parameters").As<JSONObject>();
    Parameters = parameters ? parameters : JSONObject::Create();
    UseAppSlug = json["useAppSlug"].ToBool();
}

JSONObjectRef APIRequest::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("route", JSONNodeRef(Route));
    json->Set("parameters",
              Parameters ? JSONNodeRef(Parameters) : JSONNodeRef(JSONObject::Create()));
    // Written under the same key that Init reads, so the flag survives a round trip.
    json->Set("useAppSlug", JSONNodeRef(UseAppSlug));
    return json;
}

bool APIRequest::UseAdmin() const {
    // The search is case-sensitive and matches anywhere in the route.
    return Route.find("admin") != std::string::npos || Route.find("master") != std::string::npos;
}

}  // namespace Vorlin::Services::DevTools::Request
