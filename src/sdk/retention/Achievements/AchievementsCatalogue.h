#pragma once
// AchievementsCatalogue: every achievement of the application by id, in the order read, with the
// player's counts and pending claims. One catalogue is in use (Instance), loaded from memory,
// the cache, the backend or the shipped file by Get and kept in the cache by Save.
//
// Stored form: the ids of the last saved catalogue under KEYS_CACHE_KEY (ADMIN_KEYS_CACHE_KEY
// for the administrative one) and one entry per achievement (Achievement::Save); an older
// release kept the whole catalogue as one entry under CACHE_KEY / ADMIN_CACHE_KEY, which Get
// still reads and stores again in the new form.
//
//   AchievementsCatalogue::Get(false, false, true).Then([](const AchievementsCataloguePtr& c) {
//       for (const auto& [id, achievement] : c->Achievements) { ... }
//   });
#include <string>
#include <string_view>

#include "platform/promise/Promise.h"
#include "sdk/retention/Achievements/AchievementRefs.h"
#include "sdk/shop/InsertionMap.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Achievements {

class AchievementsCatalogue final : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr const char* KEYS_CACHE_KEY = "ACHIEVEMENT_KEYS";
    // The administrator's own id list: an administrative save never replaces the player's.
    static constexpr const char* ADMIN_KEYS_CACHE_KEY = "ACHIEVEMENT_ADMIN_KEYS";
    static constexpr const char* CACHE_KEY = "ACHIEVEMENTS";
    static constexpr const char* ADMIN_CACHE_KEY = "ACHIEVEMENTS_ADMIN";
    static constexpr const char* FILE_PATH = "achievements.json";
    static constexpr const char* ROUTE = "/achievements/get";
    static constexpr const char* ADMIN_ROUTE = "/admin/achievements/get";
    static constexpr const char* DATA_KEY = "achievements";
    static constexpr const char* NOT_FOUND = "Achievement not found with id :";
    static constexpr const char* OLD_FORMAT_FAILED = "Could not load old achievement data format";

    AchievementsCatalogue() = default;
    // A new catalogue read from json (null: an empty one).
    [[nodiscard]] static AchievementsCataloguePtr Create(const Libs::JSON::JSONObjectRef& json,
                                                         bool sortThresholds = true);

    // --- record operations ---
    using JSONBasedClass::Init;
    // = Init(json, sorted, without keeping user data).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // Reads one achievement per object member, named by the member (the name is written into
    // the member's object as "id"); other members are skipped. Without keepUserData the map is
    // emptied first; an id already held is merged into the held achievement
    // (Achievement::Update with keepUserData). Nothing for a null json; else no longer empty.
    void Init(const Libs::JSON::JSONObjectRef& json, bool sortThresholds, bool keepUserData);
    // One member per achievement, named by its Id.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // Gives the step at that index of that achievement the claim's token; an unknown id is
    // logged and changes nothing.
    void RegisterActionToken(const std::string& achievementId, const std::string& actionId,
                             const std::string& actionToken, int thresholdIndex);

    // The achievement under that id, or null.
    [[nodiscard]] AchievementPtr GetAchievement(std::string_view achievementId) const;

    // --- loading and storing ---
    // The catalogue in use; null until a load sets it.
    [[nodiscard]] static AchievementsCataloguePtr Instance();
    static void SetInstance(AchievementsCataloguePtr catalogue);
    // Resolves Instance at once unless forceReset. Otherwise reads the per-achievement entries
    // (else the older one-entry form); asks the backend, not awaited, when that gave nothing or
    // an entry was missing or expired; and reads the shipped file when the cache gave nothing or
    // at start-up (isInit), merging it into the stored achievements keeping the player's counts.
    // Rejects only when neither cache nor file gave a catalogue and the backend fails.
    [[nodiscard]] static Platform::Promise<AchievementsCataloguePtr> Get(bool isAdmin,
                                                                         bool forceReset,
                                                                         bool isInit);
    // Stores every achievement and the id list (for ever, wiped on logout).
    void Save(bool isAdmin);
    // The id list's cache key.
    [[nodiscard]] static const char* KeysCacheKey(bool isAdmin) {
        return isAdmin ? ADMIN_KEYS_CACHE_KEY : KEYS_CACHE_KEY;
    }

    Shop::InsertionMap<AchievementPtr> Achievements;
    bool IsEmpty = true;
    // Some stored part was missing or expired when the catalogue was read from the cache.
    bool IsOutDated = false;
};

}  // namespace Vorlin::Services::Achievements
