/*
 * Reads single values out of the selected application's live-ops object and hands them back as
 * promises. Each typed getter passes a small reader to WithMember, which waits for GetAll, looks
 * the key up and calls the reader with the member or an empty reference. GetAll in turn waits for
 * the application selection, so a rejection there skips the readers and reaches the caller. The
 * defaults therefore cover missing values, not a failed selection.
 */
#include "sdk/environment/LiveOps/LiveOps.h"

#include "sdk/environment/GamingCloud/ApplicationController.h"

namespace Vorlin::Services::GamingCloud {

namespace {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

// The member of the live-ops object, or nothing when it is absent or null-like (nothing is
// added to the object either way).
template <class F>
auto WithMember(const std::string& key, F&& read) {
    // The key is copied into the callback because the promise can settle after the caller's string
    // is gone; the getters copy their defaults for the same reason.
    return LiveOps::GetAll().Then([key, read = std::forward<F>(read)](const JSONObjectRef& all) {
        JSONNodeRef member;
        if (all) {
            member = all->Get(key);
        }
        return read(member == nullptr ? JSONNodeRef() : member);
    });
}

}  // namespace

Platform::Promise<JSONObjectRef> LiveOps::GetAll() {
    return ApplicationController::GetSelectedApplication(false).Then(
        [](const ApplicationRef& application) {
            // The empty object is stored on the record, not just returned, so later calls for that
            // record get the same object instead of a new one each time.
            if (!application->LiveOps) {
                application->LiveOps = JSONObject::Create();
            }
            return application->LiveOps;
        });
}

Platform::Promise<int> LiveOps::GetInt(const std::string& key, int defaultValue) {
    return WithMember(key, [defaultValue](const JSONNodeRef& member) {
        // The default replaces only an absent or null-like member. A present one goes through
        // AsInt whatever its kind, and the float and bool getters follow the same rule.
        return member ? member->AsInt() : defaultValue;
    });
}

Platform::Promise<float> LiveOps::GetFloat(const std::string& key, float defaultValue) {
    return WithMember(key, [defaultValue](const JSONNodeRef& member) {
        return member ? member->AsFloat() : defaultValue;
    });
}

Platform::Promise<bool> LiveOps::GetBool(const std::string& key, bool defaultValue) {
    return WithMember(key, [defaultValue](const JSONNodeRef& member) {
        return member ? member->AsBool() : defaultValue;
    });
}

Platform::Promise<std::string> LiveOps::GetString(const std::string& key,
                                                  const std::string& defaultValue) {
    return WithMember(key, [defaultValue](const JSONNodeRef& member) {
        return member ? member->Value() : defaultValue;
    });
}

Platform::Promise<JSONObjectRef> LiveOps::GetJsonObject(const std::string& key,
                                                        const JSONObjectRef& defaultValue) {
    return WithMember(key, [defaultValue](const JSONNodeRef& member) {
        // As gives an empty reference for a member of another kind, so a number stored under the
        // key yields the default here, unlike in the scalar getters.
        const JSONObjectRef object = member.As<JSONObject>();
        return object ? object : defaultValue;
    });
}

Platform::Promise<JSONArrayRef> LiveOps::GetJsonArray(const std::string& key,
                                                      const JSONArrayRef& defaultValue) {
    return WithMember(key, [defaultValue](const JSONNodeRef& member) {
        const JSONArrayRef array = member.As<JSONArray>();
        return array ? array : defaultValue;
    });
}

}  // namespace Vorlin::Services::GamingCloud
