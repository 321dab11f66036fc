/*
 * Converts the backend's reply envelope to a status, a payload and typed errors, and back to JSON
 * or to readable text. Data may be null after Init, when the reply's payload was not an object, so
 * code that uses it has to test it first, as ToJSON and ToString do.
 */
#include "sdk/environment/Request/APIResponse.h"

#include <utility>
#include <vector>

namespace Vorlin::Services::DevTools::Request {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

APIResponseRef Built(int status) {
    auto json = JSONObject::Create();
    json->Set("status", JSONNodeRef(status));
    return std::make_shared<APIResponse>(json);
}

}  // namespace

APIResponse::~APIResponse() {
    std::vector<JSONNodeRef> pending;
    TakeChildren(pending);
    ReleaseAll(pending);
}

void APIResponse::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    JSONNodeRef data = std::move(Data);
    CollectOwned(data, aOut);
}

const APIResponseRef& APIResponse::SuccessResponse() {
    // Built on the first call and then shared: a change made through this reference is seen by
    // every later caller.
    static const APIResponseRef response = Built(1);
    return response;
}

const APIResponseRef& APIResponse::FailResponse() {
    static const APIResponseRef response = Built(0);
    return response;
}

void APIResponse::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    // Only 1 means success; 0, 2 or another number gives ERROR.
    Status = json["status"].ToInt() == 1 ? VORLIN_STATUS::SUCCESS : VORLIN_STATUS::ERROR;
    const JSONNodeRef data = json->Get("data");
    Data = data.IsNullLike() ? JSONObject::Create() : data.As<JSONObject>();
    // Init may run on a response that is already filled; without this the old errors would stay in
    // front of the new ones.
    Errors.clear();
    if (const auto errors = json->Get("errors").As<JSONArray>()) {
        for (const JSONNodeRef& error : errors->Elements()) {
            if (const auto object = error.As<JSONObject>()) {
                Errors.emplace_back(object);
            }
        }
    }
}

JSONObjectRef APIResponse::ToJSON() const {
    auto json = JSONObject::Create();
    // A null Data is left out, and Init reads a missing "data" as an empty object, so a round trip
    // turns no payload into an empty one.
    if (Data) {
        json->Set("data", Data);
    }
    json->Set("status", JSONNodeRef(static_cast<int>(Status)));
    auto errors = JSONArray::Create();
    for (const VorlinError& error : Errors) {
        auto item = JSONObject::Create();
        // The code goes out as its number: WRONG_TOKEN becomes 601.
        item->Set("code", JSONNodeRef(static_cast<int>(error.Code())));
        item->Set("message", JSONNodeRef(std::string(error.what())));
        errors->Add(item);
    }
    json->Set("errors", errors);
    return json;
}

std::string APIResponse::ToString() const {
    std::string text = "Status : ";
    text += Status == VORLIN_STATUS::SUCCESS ? "SUCCESS" : "ERROR";
    text += "\n";
    if (Data) {
        text += "Data : " + Data->ToString() + "\n";
    }
    if (!Errors.empty()) {
        text += "Errors : [";
        for (const VorlinError& error : Errors) {
            // Here the code is written by name, unlike in ToJSON.
            text += "\tCode : " + ErrorStatusName(error.Code()) + "\n";
            text += "\tMessage : " + std::string(error.what()) + "\n";
        }
        text += "]";
    }
    return text;
}

}  // namespace Vorlin::Services::DevTools::Request
