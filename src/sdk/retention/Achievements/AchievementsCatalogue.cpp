/*
 * Finds an achievements catalogue for the caller and keeps the stored copies in step with it. Get
 * tries the instance in memory, then the cache, and falls back on the backend and the file; two
 * flags steer it, IsEmpty (nothing was read) and IsOutDated (read, but with parts missing or
 * expired). Init turns JSON from any of these sources into achievements, and Save writes the
 * result back so that the next start finds it. The catalogue in use is process-wide state,
 * replaced as a whole through SetInstance, so a pointer taken earlier can differ from what
 * Instance returns later.
 */
#include "sdk/retention/Achievements/AchievementsCatalogue.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/retention/Achievements/Achievement.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Achievements {

using DevTools::DataLoader;
using DevTools::Cache::CachedDataRef;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONArrayRef;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Platform::Promise;
using Tools::LogSource;
using Tools::ShellLog;
using Tools::Runtime::StreamingAssets;

namespace {

// The catalogue in use.
struct CatalogueInUse {
    AchievementsCataloguePtr instance;
};
using InUse = Tools::ProcessState<CatalogueInUse>;

}  // namespace

AchievementsCataloguePtr AchievementsCatalogue::Create(const JSONObjectRef& json,
                                                       bool sortThresholds) {
    auto catalogue = std::make_shared<AchievementsCatalogue>();
    // Nothing is held yet, so there are no player counts to keep.
    catalogue->Init(json, sortThresholds, false);
    return catalogue;
}

void AchievementsCatalogue::Init(const JSONObjectRef& json) {
    Init(json, true, false);
}

// Merging rests on the lookup by key: a held achievement is updated in place, so pointers to it
// stay good, while a new id is appended. With "digs" held and a json of "digs" and "wins",
// keepUserData updates "digs" and adds "wins"; without it the map is emptied first and both
// entries are new objects.
void AchievementsCatalogue::Init(const JSONObjectRef& json, bool sortThresholds,
                                 bool keepUserData) {
    // A null json leaves both the map and IsEmpty untouched; Get relies on this when there is no
    // file to merge.
    if (!json) {
        return;
    }
    if (!keepUserData) {
        Achievements.Clear();
    }
    for (const auto& [key, value] : json->Members()) {
        const auto object = value.As<JSONObject>();
        if (!object) {
            continue;
        }
        // This changes the caller's json: each object member gains an "id", so the achievement can
        // be read from its object alone.
        object->Add("id", JSONNodeRef(key));
        AchievementPtr fresh = Achievement::Create(object, key, sortThresholds);
        // A key can be present with a null achievement; it is then filled like a missing one
        // instead of being dereferenced.
        if (AchievementPtr* held = Achievements.Find(key); held && *held) {
            (*held)->Update(fresh, keepUserData);
        } else {
            Achievements.Set(key, std::move(fresh));
        }
    }
    // Set even when the json had no usable member: the flag says that a source was read, not that
    // the map has entries.
    IsEmpty = false;
}

JSONObjectRef AchievementsCatalogue::ToJSON() const {
    auto json = JSONObject::Create();
    for (const auto& [key, achievement] : Achievements) {
        if (achievement) {
            // The achievement's own Id wins over the map key, which serves only when no Id was
            // set.
            json->Add(achievement->Id.value_or(key), achievement->ToJSON());
        }
    }
    return json;
}

void AchievementsCatalogue::RegisterActionToken(const std::string& achievementId,
                                                const std::string& actionId,
                                                const std::string& actionToken,
                                                int thresholdIndex) {
    // Lookup yields null for an unknown id, and the token is then dropped after the log line.
    const AchievementPtr achievement = GetAchievement(achievementId);
    if (!achievement) {
        ShellLog::Log(LogSource::Achievements, NOT_FOUND, achievementId);
        return;
    }
    achievement->RegisterActionToken(actionId, actionToken, thresholdIndex);
}

AchievementPtr AchievementsCatalogue::GetAchievement(std::string_view achievementId) const {
    return Achievements.Get(achievementId);
}

AchievementsCataloguePtr AchievementsCatalogue::Instance() {
    return InUse::Get().instance;
}

void AchievementsCatalogue::SetInstance(AchievementsCataloguePtr catalogue) {
    InUse::Get().instance = std::move(catalogue);
}

// Works in three parts: each achievement stores its own entry, the id list records which entries
// to look for, and the whole catalogue goes out as one object under the path Get reads.
// ReadStoredAchievements can find only what the id list names.
void AchievementsCatalogue::Save(bool isAdmin) {
    auto keys = Libs::JSON::JSONArray::Create();
    for (const auto& [key, achievement] : Achievements) {
        // Ids go in map order, so a catalogue rebuilt from this list has the same order.
        keys->Add(JSONNodeRef(key));
        if (achievement) {
            achievement->Save(isAdmin);
        }
    }
    DataCache::CacheJSONArray(KeysCacheKey(isAdmin), keys, -1, TIME_UNIT::Milliseconds, false);
    StreamingAssets::SaveObject(FILE_PATH, ToJSON());
}

namespace {

// The stored achievements of the id list into catalogue, expired ones included; a missing or
// expired entry marks it out of date.
void ReadStoredAchievements(AchievementsCatalogue& catalogue, bool isAdmin) {
    // Example: the list names a, b and c, where a is valid, b expired and c missing. The catalogue
    // then holds a and b, IsEmpty is false and IsOutDated is true, so Get can answer from it while
    // also asking the backend.
    CachedDataRef keysEntry;
    (void)DataCache::GetJSONArray(AchievementsCatalogue::KeysCacheKey(isAdmin), keysEntry);
    const JSONArrayRef keys = keysEntry ? keysEntry->GetJSONArray() : JSONArrayRef();
    // Without an id list the catalogue stays empty, which sends Get on to the older form.
    if (!keys) {
        return;
    }
    for (const JSONNodeRef& element : keys->Children()) {
        const std::string id = element.ToText();
        CachedDataRef entry;
        (void)DataCache::GetOne<Achievement>(Achievement::CacheKey(id, isAdmin), entry);
        if (!entry) {
            catalogue.IsOutDated = true;
            continue;
        }
        // An expired entry is still extracted below: old counts are better than none until the
        // backend answers.
        if (!entry->IsValid()) {
            catalogue.IsOutDated = true;
        }
        if (AchievementPtr achievement = entry->Extract<Achievement>(id)) {
            catalogue.Achievements.Set(id, std::move(achievement));
            catalogue.IsEmpty = false;
        }
    }
}

// The whole catalogue as an older release stored it, stored again in the per-achievement form;
// null when there is none.
AchievementsCataloguePtr ReadOldFormat(bool isAdmin) {
    // Failing to read the older form must not stop the load: an exception is logged and counts as
    // nothing stored, so Get goes on to the backend and the file.
    try {
        CachedDataRef entry;
        (void)DataCache::GetOne<AchievementsCatalogue>(
            isAdmin ? AchievementsCatalogue::ADMIN_CACHE_KEY : AchievementsCatalogue::CACHE_KEY,
            entry);
        if (!entry || !entry->Data()) {
            return {};
        }
        AchievementsCataloguePtr old = entry->Extract<AchievementsCatalogue>({});
        if (!old) {
            return {};
        }
        old->IsEmpty = false;
        // Writes the id list and the separate entries, so the next load succeeds in
        // ReadStoredAchievements and does not come here.
        old->Save(isAdmin);
        // An expired entry still supplies the catalogue, but makes Get send a backend request as
        // well.
        old->IsOutDated = !entry->IsValid();
        return old;
    } catch (const std::exception&) {
        ShellLog::LogWarning(LogSource::Achievements, AchievementsCatalogue::OLD_FORMAT_FAILED);
        return {};
    }
}

// The backend's catalogue, which becomes the one in use and is stored.
Promise<AchievementsCataloguePtr> RequestCatalogue(bool isAdmin) {
    return DataLoader::GetOne<AchievementsCatalogue>(
               isAdmin ? AchievementsCatalogue::ADMIN_ROUTE : AchievementsCatalogue::ROUTE,
               std::string(AchievementsCatalogue::DATA_KEY), nullptr, std::nullopt, true,
               std::nullopt, isAdmin, false, false, true, nullptr, 3, TIME_UNIT::Hours)
        .Then([isAdmin](const AchievementsCataloguePtr& fresh) {
            // An empty answer is turned into a failure, so that Get's error handlers see it and a
            // null catalogue never becomes the one in use.
            if (!fresh) {
                throw std::runtime_error("The backend sent no achievements catalogue");
            }
            // Runs even if Get has already resolved with the cached catalogue. The backend's
            // answer replaces that one without a merge, and is in use and saved before handlers
            // chained on this promise run.
            AchievementsCatalogue::SetInstance(fresh);
            fresh->Save(isAdmin);
            return fresh;
        });
}

}  // namespace

Promise<AchievementsCataloguePtr> AchievementsCatalogue::Get(bool isAdmin, bool forceReset,
                                                             bool isInit) {
    // With a catalogue in memory isInit has no effect: the file is not merged again.
    if (AchievementsCataloguePtr current = Instance(); current && !forceReset) {
        return Promise<AchievementsCataloguePtr>::Resolved(current);
    }

    // Built apart from the catalogue in use, which stays in place until SetInstance below. A
    // forced reset skips memory but not the cache: if the stored entries are complete and valid,
    // they answer and no request is sent.
    AchievementsCataloguePtr catalogue = std::make_shared<AchievementsCatalogue>();
    ReadStoredAchievements(*catalogue, isAdmin);
    if (catalogue->IsEmpty) {
        if (AchievementsCataloguePtr old = ReadOldFormat(isAdmin)) {
            catalogue = std::move(old);
        }
    }

    std::optional<Promise<AchievementsCataloguePtr>> request;
    // An empty catalogue always gets a request, which the file step below can fall back on.
    if (catalogue->IsEmpty || catalogue->IsOutDated) {
        request = RequestCatalogue(isAdmin);
        // A failure after the cache or the file answered reaches nobody but the log.
        request->Done([](const AchievementsCataloguePtr&) {},
                      [](const std::exception_ptr& error) {
                          ShellLog::Log(LogSource::Achievements,
                                        "The achievements catalogue was not refreshed:",
                                        Engine::ExceptionMessage(error));
                      });
    }

    if (!catalogue->IsEmpty) {
        // Published before the file is read, so Instance already answers during the rest of the
        // start-up load.
        SetInstance(catalogue);
        if (!isInit) {
            return Promise<AchievementsCataloguePtr>::Resolved(catalogue);
        }
    }

    // Returned while still pending; the copies captured below settle the same promise once the
    // file has been read or has failed.
    Promise<AchievementsCataloguePtr> result;
    // Holds the catalogue by shared pointer, since it runs after Get has returned.
    auto finish = [result, catalogue, request, isAdmin, isInit](const JSONObjectRef& file) {
        // With neither cache nor file the caller gets the backend's outcome, good or bad. With no
        // file but a stored catalogue, the code goes on: Init does nothing for null, and the
        // stored achievements are saved and returned.
        if (!file && catalogue->IsEmpty && request) {
            request->Done(
                [result](const AchievementsCataloguePtr& fresh) { result.Resolve(fresh); },
                [result](const std::exception_ptr& error) { result.Reject(error); });
            return;
        }
        try {
            // isInit doubles as keepUserData. Outside start-up this point is reached only with an
            // empty catalogue, so the clearing in Init loses nothing.
            catalogue->Init(file, true, isInit);
            SetInstance(catalogue);
            catalogue->Save(isAdmin);
        } catch (...) {
            // Anything thrown while merging or saving rejects the promise; otherwise the caller
            // would wait for ever.
            result.Reject(std::current_exception());
            return;
        }
        result.Resolve(catalogue);
    };
    StreamingAssets::GetObject(FILE_PATH).Done(
        [finish](const JSONObjectRef& file) { finish(file); },
        [finish](const std::exception_ptr& error) {
            ShellLog::Log(LogSource::Achievements, Engine::ExceptionMessage(error));
            // A file that cannot be read is handled as an absent one.
            finish(nullptr);
        });
    return result;
}

}  // namespace Vorlin::Services::Achievements
