/*
 * Holds one JSON object as a record's whole content and gives it up through a pending list on
 * teardown.
 */
#include "sdk/toolkit/JSON/JSONObjectClass.h"

namespace Vorlin::Libs::JSON {

JSONObjectClass::~JSONObjectClass() {
    if (!Data) {
        return;
    }
    std::vector<JSONNodeRef> pending;
    // The handle leaves the record before the release starts, the same way TakeChildren hands it
    // over.
    JSONNodeRef data = std::move(Data);
    CollectOwned(data, pending);
    ReleaseAll(pending);
}

void JSONObjectClass::TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept {
    JSONNodeRef data = std::move(Data);
    CollectOwned(data, aOut);
}

void JSONObjectClass::Init(const JSONObjectRef& json) {
    Data = json ? json : JSONObject::Create();
}

std::string JSONObjectClass::GetPageIndex(std::string_view) const {
    return Data ? Data->ToString() : std::string();
}

}  // namespace Vorlin::Libs::JSON
