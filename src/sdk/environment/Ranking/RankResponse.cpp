/*
 * Converts one leaderboard page between JSON and rank entries. Init lets the base class read the
 * envelope and then rebuilds Ranks and MyRank from the same object, while ToJSON adds both to the
 * object the base class produces.
 */
#include "sdk/environment/Ranking/RankResponse.h"

#include <memory>

namespace Vorlin::Services::GamingCloud {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

void RankResponse::Init(const JSONObjectRef& json) {
    APIResponse::Init(json);
    const JSONObjectRef source = json ? json : JSONObject::Create();
    // Clearing first keeps a second Init from appending to the earlier page, and leaves the list
    // empty when "ranks" is not an array.
    Ranks.clear();
    if (const auto ranks = source->Get("ranks").As<JSONArray>()) {
        Ranks.reserve(static_cast<std::size_t>(ranks->Count()));
        for (const JSONNodeRef& element : ranks->Children()) {
            Ranks.push_back(std::make_shared<UserRank>(element.As<JSONObject>()));
        }
    }
    auto mine = source->Get("my_rank").As<JSONObject>();
    MyRank = std::make_shared<UserRank>(mine ? mine : JSONObject::Create());
}

JSONObjectRef RankResponse::ToJSON() const {
    JSONObjectRef json = APIResponse::ToJSON();
    auto ranks = JSONArray::Create();
    for (const UserRankRef& entry : Ranks) {
        // A null entry becomes an empty object, so the array keeps its length and order.
        ranks->Add(entry ? JSONNodeRef(entry->ToJSON()) : JSONNodeRef(JSONObject::Create()));
    }
    json->Add("ranks", ranks);
    json->Add("my_rank", MyRank ? MyRank->ToJSON() : JSONObject::Create());
    return json;
}

std::string RankResponse::GetPageIndex(std::string_view pageIndexKey) const {
    return JSONBasedClass::GetPageIndex(pageIndexKey);
}

}  // namespace Vorlin::Services::GamingCloud
