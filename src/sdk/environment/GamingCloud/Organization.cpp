/*
 * Reads an organisation from JSON and writes it back under the same member names, handing the
 * nested applications to the list helpers in both directions.
 */
#include "sdk/environment/GamingCloud/Organization.h"

#include "sdk/environment/GamingCloud/RecordFields.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

namespace Vorlin::Services::GamingCloud {

using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

void Organization::Init(const JSONObjectRef& json) {
    // The list read below dereferences the object without a null check, so null is replaced by an
    // empty object first.
    const JSONObjectRef source = json ? json : JSONObject::Create();
    Name = Fields::Text(source, "name");
    Slug = Fields::Text(source, "slug");
    IconURL = Fields::Text(source, "icon_url");
    Applications =
        Tools::Extensions::JSONExtensions::ConvertIntoList<Application>(source->Get("applications"))
            .value_or(std::vector<ApplicationRef>{});
}

JSONObjectRef Organization::ToJSON() const {
    auto json = JSONObject::Create();
    Fields::Add(json, "name", Name);
    Fields::Add(json, "slug", Slug);
    Fields::Add(json, "icon_url", IconURL);
    json->Add("applications", Tools::Extensions::JSONExtensions::SetIntoJSONArray(Applications));
    return json;
}

std::string Organization::GetPageIndex(std::string_view /*pageIndexKey*/) const {
    // An organisation without a slug gives an empty index.
    return Slug.value_or("");
}

}  // namespace Vorlin::Services::GamingCloud
