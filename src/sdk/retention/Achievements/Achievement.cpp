/*
 * Reads, merges, queries and caches an achievement together with its list of steps. The Create and
 * Init overloads funnel into the three-argument Init, which builds the list, and both it and
 * Update finish with AdoptThresholds, so that the steps read their progress from this record's
 * UserValue. Adoption needs a shared owner, which is why Create makes the shared handle first and
 * calls Init afterwards. The step queries walk the list in held order and do not sort it
 * themselves.
 */
#include "sdk/retention/Achievements/Achievement.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/retention/Achievements/AchievementThreshold.h"
#include "sdk/retention/Achievements/AchievementsCatalogue.h"
#include "sdk/shop/ShopRecordFields.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Achievements {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONBasedClass;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Libs::JSON::JSONRef;
using Tools::LogSource;
using Tools::ShellLog;
namespace ShopFields = Shop::ShopFields;

AchievementPtr Achievement::Create(const JSONObjectRef& json) {
    auto achievement = std::make_shared<Achievement>();
    achievement->Init(json);
    return achievement;
}

AchievementPtr Achievement::Create(const JSONObjectRef& json, std::string_view id,
                                   bool sortThresholds) {
    auto achievement = std::make_shared<Achievement>();
    // The id is passed on as a set value even when it is empty, so an empty id here yields an
    // empty Id and does not fall back to the JSON. The two-argument Init does fall back.
    achievement->Init(json ? json : JSONObject::Create(), std::string(id), sortThresholds);
    return achievement;
}

void Achievement::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    Init(json, ShopFields::Text(json, "id"), true);
}

void Achievement::Init(const JSONObjectRef& json, std::string_view id) {
    std::optional<std::string> given;
    if (!id.empty()) {
        given = std::string(id);
    }
    // A null json becomes an empty object, because the three-argument Init would otherwise return
    // before storing the id.
    Init(json ? json : JSONObject::Create(), given, true);
}

void Achievement::Init(const JSONObjectRef& json, const std::optional<std::string>& id,
                       bool sortThresholds) {
    if (!json) {
        return;
    }
    if (id) {
        Id = id;
    } else if (auto text = ShopFields::Text(json, "id")) {
        Id = std::move(text);
    }
    if (auto name = ShopFields::Text(json, "name")) {
        Name = std::move(name);
    }
    if (auto description = ShopFields::Text(json, "description")) {
        Description = std::move(description);
    }
    if (ShopFields::Member(json, "user_value") != nullptr) {
        UserValue = ShopFields::Integer(json, "user_value");
    }
    // Without this member the held steps stay as they are, so a partial JSON can refresh the texts
    // or the user value alone.
    if (!json->Has("thresholds")) {
        return;
    }
    ThresholdList thresholds;
    if (const auto array = ShopFields::Array(json, "thresholds")) {
        for (const JSONNodeRef& element : array->Children()) {
            // Each array element yields a step, even one that is no object: Create then returns a
            // step with its defaults, not null. The comparison below relies on this when it
            // dereferences both handles.
            thresholds.push_back(AchievementThreshold::Create(element.As<JSONObject>()));
        }
    }
    if (sortThresholds) {
        // The stable sort keeps steps of equal value in their JSON order. Values 50, 10, 10 become
        // 10, 10, 50, with the two tens in the order they were read.
        std::stable_sort(thresholds.begin(), thresholds.end(),
                         [](const AchievementThresholdPtr& a, const AchievementThresholdPtr& b) {
                             return a->CompareTo(*b) < 0;
                         });
    }
    Thresholds = std::move(thresholds);
    AdoptThresholds();
}

JSONObjectRef Achievement::ToJSON() const {
    auto json = JSONObject::Create();
    ShopFields::Add(json, "id", Id);
    ShopFields::Add(json, "name", Name);
    ShopFields::Add(json, "description", Description);
    json->Add("user_value", UserValue);
    auto thresholds = JSONArray::Create();
    if (Thresholds) {
        for (const AchievementThresholdPtr& threshold : *Thresholds) {
            if (threshold) {
                thresholds->Add(threshold->ToJSON());
            }
        }
    }
    json->Add("thresholds", thresholds);
    return json;
}

bool Achievement::Update(const JSONRef<JSONBasedClass>& other) {
    return Update(other, false);
}

namespace {

// Copies a set text; tells whether it did.
bool Take(std::optional<std::string>& target, const std::optional<std::string>& source) {
    if (!source) {
        return false;
    }
    target = source;
    return true;
}

}  // namespace

bool Achievement::Update(const JSONRef<JSONBasedClass>& other, bool keepUserData) {
    const auto fresh = other.As<Achievement>();
    if (!fresh) {
        return false;
    }
    bool copied = Take(Id, fresh->Id);
    // Take stands before the "||" so that it runs even when an earlier text was already copied;
    // the other way round, short-circuiting would skip the copy.
    copied = Take(Name, fresh->Name) || copied;
    copied = Take(Description, fresh->Description) || copied;
    if (!keepUserData) {
        UserValue = fresh->UserValue;
        copied = true;
    }
    // Pending tokens must be carried over before the list is replaced below, which drops this
    // record's hold on the old steps. If the held step of value 10 has a token and the fresh one
    // has none, the fresh step takes it; a fresh step with its own token keeps that one. A token
    // whose value has no equal in the fresh list is not carried over.
    if (keepUserData && Thresholds && fresh->Thresholds) {
        for (const AchievementThresholdPtr& step : *fresh->Thresholds) {
            if (!step || step->HasActionToken()) {
                continue;
            }
            for (const AchievementThresholdPtr& held : *Thresholds) {
                if (held && held->ThresholdValue == step->ThresholdValue && held->ActionId &&
                    held->ActionToken) {
                    step->RegisterActionToken(*held->ActionId, *held->ActionToken);
                    break;
                }
            }
        }
    }
    // This copies handles, not steps: both records then list the same step objects, and adoption
    // points them at this one.
    Thresholds = fresh->Thresholds;
    AdoptThresholds();
    return copied;
}

void Achievement::AdoptThresholds() {
    if (!Thresholds) {
        return;
    }
    // Locking the weak handle gives null for a record without a shared owner, where
    // shared_from_this would throw. The steps are then given a null achievement.
    const auto self = std::static_pointer_cast<Achievement>(weak_from_this().lock());
    for (const AchievementThresholdPtr& threshold : *Thresholds) {
        if (threshold) {
            threshold->SetAchievement(self);
        }
    }
}

AchievementThresholdPtr Achievement::GetNextThreshold() const {
    if (!Thresholds || Thresholds->empty()) {
        return {};
    }
    for (const AchievementThresholdPtr& threshold : *Thresholds) {
        // The first match in list order wins, so "next" relies on ascending values. With steps 10,
        // 50 and 100 and a user value of 12, the answer is 50; if step 10 still holds a token it
        // is 10; at 200 without tokens the loop finds nothing and the last step, 100, is returned.
        if (threshold && (threshold->HasActionToken() || threshold->ThresholdValue > UserValue)) {
            return threshold;
        }
    }
    return Thresholds->back();
}

Achievement::ThresholdList Achievement::GetUnlockedThresholds() const {
    ThresholdList unlocked;
    if (Thresholds) {
        for (const AchievementThresholdPtr& threshold : *Thresholds) {
            if (threshold &&
                (threshold->HasActionToken() || threshold->ThresholdValue <= UserValue)) {
                unlocked.push_back(threshold);
            }
        }
    }
    return unlocked;
}

void Achievement::RegisterActionToken(const std::string& actionId, const std::string& actionToken,
                                      int thresholdIndex) {
    const std::size_t count = Thresholds ? Thresholds->size() : 0;
    // The sign is tested before the cast to an unsigned type. With two steps, indexes 0 and 1
    // pass, while -1 and 2 are logged.
    if (thresholdIndex < 0 || static_cast<std::size_t>(thresholdIndex) >= count) {
        ShellLog::Log(LogSource::Achievements, THRESHOLD_NOT_FOUND, thresholdIndex);
        return;
    }
    const AchievementThresholdPtr& threshold =
        (*Thresholds)[static_cast<std::size_t>(thresholdIndex)];
    if (threshold) {
        threshold->RegisterActionToken(actionId, actionToken);
    }
}

std::string Achievement::CacheKey(std::string_view id, bool isAdmin) {
    std::string key =
        isAdmin ? AchievementsCatalogue::ADMIN_CACHE_KEY : AchievementsCatalogue::CACHE_KEY;
    key += '_';
    key += id;
    return key;
}

void Achievement::Save(bool isAdmin) {
    // Records without an id share one key, the prefix followed by the underscore, so saving one
    // replaces another.
    const std::string key = CacheKey(Id.value_or(""), isAdmin);
    // The cached entry is this very record, so the catalogue and the cache share it.
    if (auto self = std::static_pointer_cast<Achievement>(weak_from_this().lock())) {
        DataCache::CacheOne<Achievement>(key, AchievementPtr(self), -1, TIME_UNIT::Milliseconds,
                                         false);
        return;
    }
    // Without a shared owner a JSON snapshot is cached instead, and later changes to this record
    // do not reach it.
    DataCache::CacheJSONObject(key, ToJSON(), -1, TIME_UNIT::Milliseconds, false);
}

}  // namespace Vorlin::Services::Achievements
