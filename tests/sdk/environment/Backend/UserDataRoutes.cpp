/*
 * Stores posted containers as JSON text per player and joins the requested ones into an answer,
 * with one mutex around the store that both handlers and the test's look-up share.
 */
#include "UserDataRoutes.h"

#include "sdk/toolkit/JSON/JSON.h"

namespace BackendTests {

namespace {

using namespace Vorlin::Libs::JSON;

// An empty session id counts as absent. What was saved under a device id stays there when the same
// player later sends a session id.
std::string PlayerOf(const TestBackend::Received& received) {
    const std::string id = TestBackend::Field(received, "id");
    return id.empty() ? TestBackend::Field(received, "deviceId") : id;
}

// The field's JSON, or null when it is not JSON of that kind.
template <class T>
JSONRef<T> ParseField(const TestBackend::Received& received, const std::string& key) {
    try {
        return JSON::Parse(TestBackend::Field(received, key)).As<T>();
    } catch (const JSONException&) {
        return {};
    }
}

}  // namespace

void UserDataRoutes::Install(TestBackend& backend) {
    backend.Route(kSend, [this](const TestBackend::Received& received) { return Send(received); });
    backend.Route(kGet, [this](const TestBackend::Received& received) { return Get(received); });
}

std::map<std::string, std::string> UserDataRoutes::Saved(const std::string& player) const {
    const std::lock_guard lock(mutex_);
    const auto found = saved_.find(player);
    return found == saved_.end() ? std::map<std::string, std::string>() : found->second;
}

TestBackend::Reply UserDataRoutes::Send(const TestBackend::Received& received) {
    const JSONObjectRef data = ParseField<JSONObject>(received, "custom_user_data");
    if (!data) {
        return {200, TestBackend::Refusal(400, "custom_user_data is not an object")};
    }
    const std::lock_guard lock(mutex_);
    auto& saved = saved_[PlayerOf(received)];
    // Merges by name: containers missing from this post keep their earlier text, and a null value
    // is stored as the text "null" so that Get can paste it into its answer.
    for (const auto& [name, value] : data->Members()) {
        saved.insert_or_assign(name, value ? value->ToString() : std::string("null"));
    }
    return {200, TestBackend::Envelope(1, "{}")};
}

TestBackend::Reply UserDataRoutes::Get(const TestBackend::Received& received) {
    const JSONArrayRef names = ParseField<JSONArray>(received, "containers_id");
    if (!names) {
        return {200, TestBackend::Refusal(400, "containers_id is not an array")};
    }
    std::string members;
    {
        const std::lock_guard lock(mutex_);
        // Indexing adds an empty store for an unknown player, who then gets an empty object and no
        // refusal.
        const auto& saved = saved_[PlayerOf(received)];
        for (const JSONNodeRef& name : names->Elements()) {
            const auto found = saved.find(name.ToText());
            if (found != saved.end()) {
                // Only the first member goes without a leading comma. Members follow the order of
                // the requested names, and names never saved are left out.
                members += (members.empty() ? "\"" : ",\"") + found->first + "\":" + found->second;
            }
        }
    }
    return {200, TestBackend::Envelope(1, R"({"custom_user_data":{)" + members + "}}")};
}

}  // namespace BackendTests
