#include "sdk/environment/Request/APIResponse.h"

#include <utility>
#include <vector>

namespace Vorlin::Services::DevTools::Request {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

APIResponse::~APIResponse() {
    std::vector<JSONNodeRef> pending;
    TakeChildren(pending);
    ReleaseAll(pending);
}

void APIResponse::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    JSONNodeRef data = std::move(Data);
    JSONNodeRef errors = std::move(Errors);
    CollectOwned(data, aOut);
    CollectOwned(errors, aOut);
}

void APIResponse::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    Status = json["status"].ToInt() == 1 ? VORLIN_STATUS::SUCCESS : VORLIN_STATUS::ERROR;
    const JSONNodeRef data = json->Get("data");
    Data = data.IsNullLike() ? JSONObject::Create() : data.As<JSONObject>();
    auto errors = json->Get("errors").As<JSONArray>();
    Errors = errors ? errors : JSONArray::Create();
}

JSONObjectRef APIResponse::ToJSON() const {
    auto json = JSONObject::Create();
    if (Data) {
        json->Set("data", Data);
    }
    json->Set("status", JSONNodeRef(static_cast<int>(Status)));
    json->Set("errors", Errors ? JSONNodeRef(Errors) : JSONNodeRef(JSONArray::Create()));
    return json;
}

}  // namespace Vorlin::Services::DevTools::Request
