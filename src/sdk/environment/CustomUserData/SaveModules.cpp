/*
 * Turns four small pieces of user state into JSON objects and back, so that the base class can
 * cache and restore them. Each constructor ends in its own Reset, which gives a usable empty state
 * before any Init. Init accepts a null object and falls back to defaults for missing members,
 * while ToJSON builds a new object, except in the free-form module, which shares its content
 * object directly. Setters change memory only, apart from SetScore, which also saves.
 */
#include "sdk/environment/CustomUserData/SaveModules.h"

#include <algorithm>

namespace Vorlin::Services::CustomUserData {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

namespace {

// The member of a possibly null object; null when absent.
JSONNodeRef Member(const JSONObjectRef& json, std::string_view key) {
    // Testing json first lets callers pass the result of a failed cast; they get a null node,
    // which the conversions below turn into false, 0 or no array.
    return json && json->Has(key) ? json->Get(key) : JSONNodeRef();
}

}  // namespace

// --- GlobalSaveModule ---

GlobalSaveModule::GlobalSaveModule() : DataSaveModule(-1, TIME_UNIT::Milliseconds, false) {
    // Set, Get, HasKey and DeleteKey dereference obj without a check, so it must exist from
    // construction on.
    GlobalSaveModule::Reset();
}

void GlobalSaveModule::Init(const JSONObjectRef& json) {
    obj = json ? json : JSONObject::Create();
}

JSONObjectRef GlobalSaveModule::ToJSON() const {
    return obj;
}

void GlobalSaveModule::Reset() {
    // A new object replaces the old one instead of emptying it, because the old one may also be
    // held by the cache or by a caller of ToJSON.
    obj = JSONObject::Create();
}

void GlobalSaveModule::Set(std::string_view key, JSONNodeRef value) {
    if (value.IsNullLike()) {
        return;
    }
    obj->Set(key, value);
}

JSONNodeRef GlobalSaveModule::Get(std::string_view key, const JSONNodeRef& defaultValue) const {
    return obj->Has(key) ? obj->Get(key) : defaultValue;
}

bool GlobalSaveModule::HasKey(std::string_view key) const {
    return obj->Has(key);
}

void GlobalSaveModule::DeleteKey(std::string_view key) {
    (void)obj->Remove(key);
}

// --- IapSaveModule ---

IapSaveModule::IapSaveModule() : DataSaveModule(-1, TIME_UNIT::Seconds, false) {
    IapSaveModule::Reset();
}

void IapSaveModule::Init(const JSONObjectRef& json) {
    NoAds = Member(json, "noads").ToBool();
}

JSONObjectRef IapSaveModule::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("noads", JSONNodeRef(NoAds));
    return json;
}

void IapSaveModule::Reset() {
    NoAds = false;
}

// --- ScoreSaveModule ---

ScoreSaveModule::ScoreSaveModule() : DataSaveModule(-1, TIME_UNIT::Seconds, false) {
    ScoreSaveModule::Reset();
}

void ScoreSaveModule::Init(const JSONObjectRef& json) {
    _score = Member(json, "score").ToInt();
    bestScores.clear();
    const JSONArrayRef list = Member(json, "BestScores").As<JSONArray>();
    if (!list) {
        return;
    }
    for (const JSONNodeRef& element : list->Elements()) {
        const JSONObjectRef best = element.As<JSONObject>();
        // Reading from a null best is harmless here, as Member returns a null node; the next check
        // then skips elements that are not objects.
        const JSONNodeRef rankId = Member(best, "rankId");
        if (!best || rankId.IsNullLike()) {
            continue;
        }
        // Going through SetBestScore merges repeated ranks: "a" with 3 and then "a" with 5 leaves
        // one entry holding 5, in the first one's place. It does not save, so loading causes no
        // cache write.
        SetBestScore(Member(best, "score").ToInt(), rankId.ToText());
    }
}

JSONObjectRef ScoreSaveModule::ToJSON() const {
    auto json = JSONObject::Create();
    json->Set("score", JSONNodeRef(_score));
    auto list = JSONArray::Create();
    for (const auto& [rankId, best] : bestScores) {
        auto element = JSONObject::Create();
        element->Set("rankId", JSONNodeRef(rankId));
        element->Set("score", JSONNodeRef(best));
        list->Add(element);
    }
    json->Set("BestScores", list);
    return json;
}

void ScoreSaveModule::Reset() {
    _score = 0;
    bestScores.clear();
}

void ScoreSaveModule::SetScore(int score) {
    _score = score;
    Save();
}

void ScoreSaveModule::SetBestScore(int score, const std::string& rankId) {
    const auto found = std::find_if(bestScores.begin(), bestScores.end(),
                                    [&rankId](const auto& best) { return best.first == rankId; });
    if (found == bestScores.end()) {
        bestScores.emplace_back(rankId, score);
    } else {
        // The scores are not compared: after 50, a call with 30 leaves 30. Keeping the highest is
        // up to the caller.
        found->second = score;
    }
}

int ScoreSaveModule::GetBestScore(const std::string& rankId) const {
    const auto found = std::find_if(bestScores.begin(), bestScores.end(),
                                    [&rankId](const auto& best) { return best.first == rankId; });
    return found == bestScores.end() ? 0 : found->second;
}

// --- ShopSaveModule ---

ShopSaveModule::ShopSaveModule() : DataSaveModule(-1, TIME_UNIT::Milliseconds, false) {
    ShopSaveModule::Reset();
}

// Texts are appended to the unlocked list without clearing it, so Reset must run first on a module
// already in use, as Restore does.
void ShopSaveModule::Init(const JSONObjectRef& json) {
    const JSONNodeRef active = Member(json, "active_element");
    activeElement = active.IsNullLike() ? std::nullopt : std::optional(active.ToText());
    if (const JSONArrayRef unlocked = Member(json, "unlocked_elements").As<JSONArray>()) {
        for (const JSONNodeRef& element : unlocked->Elements()) {
            unlockedElements.push_back(element.ToText());
        }
    }
}

// An empty module gives {}; after unlocking and activating "hat" it gives {"active_element":
// "hat", "unlocked_elements": ["hat"]}. Init reads an absent member as none, so both forms load
// back unchanged.
JSONObjectRef ShopSaveModule::ToJSON() const {
    auto json = JSONObject::Create();
    if (activeElement) {
        json->Set("active_element", JSONNodeRef(*activeElement));
    }
    if (!unlockedElements.empty()) {
        auto list = JSONArray::Create();
        for (const std::string& id : unlockedElements) {
            list->Add(JSONNodeRef(id));
        }
        json->Set("unlocked_elements", list);
    }
    return json;
}

void ShopSaveModule::Reset() {
    activeElement.reset();
    unlockedElements.clear();
}

bool ShopSaveModule::IsActive(std::string_view id) const {
    return activeElement && *activeElement == id;
}

bool ShopSaveModule::IsUnlocked(std::string_view id) const {
    return std::find(unlockedElements.begin(), unlockedElements.end(), id) !=
           unlockedElements.end();
}

void ShopSaveModule::Unlock(const std::string& id) {
    if (!IsUnlocked(id)) {
        unlockedElements.push_back(id);
    }
}

void ShopSaveModule::Activate(const std::string& id) {
    // A locked id is ignored and the previously active element stays, so Unlock has to come before
    // Activate.
    if (IsUnlocked(id)) {
        activeElement = id;
    }
}

}  // namespace Vorlin::Services::CustomUserData
