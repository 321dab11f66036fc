#pragma once
// Achievement: something the player's actions count (the user value), with the steps at which
// the count earns a prize. Its steps are held in ascending order of value (unless read with
// sorting off) and each knows its achievement.
//
//   {"id": "digs", "name": "Digger", "description": "Dig sites", "user_value": 12,
//    "thresholds": [{"value": 10, ...}, {"value": 50, ...}]}
//
// Held through a shared handle (std::make_shared), so that its steps can reach it and it can be
// cached as the one shared record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/retention/Achievements/AchievementRefs.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Achievements {

class Achievement final : public Libs::JSON::JSONBasedClass {
  public:
    using ThresholdList = std::vector<AchievementThresholdPtr>;

    static constexpr const char* THRESHOLD_NOT_FOUND =
        "Got action token for a threshold that does not exist :";

    Achievement() = default;
    // A new achievement read from json; with an id, that id wins over the JSON's "id".
    [[nodiscard]] static AchievementPtr Create(const Libs::JSON::JSONObjectRef& json);
    [[nodiscard]] static AchievementPtr Create(const Libs::JSON::JSONObjectRef& json,
                                               std::string_view id, bool sortThresholds = true);

    // --- record operations ---
    // = Init(json, its "id", sorted); nothing for a null json.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // = Init(json or an empty object, id, sorted). An empty id (as list conversions pass) reads
    // the JSON's "id".
    void Init(const Libs::JSON::JSONObjectRef& json, std::string_view id) override;
    // Reads the members present; "thresholds", when present, replaces the step list (sorted by
    // value when asked) and every step is given this achievement.
    void Init(const Libs::JSON::JSONObjectRef& json, const std::optional<std::string>& id,
              bool sortThresholds);
    // "id", "name", "description", "user_value", "thresholds" (empty array when there is none).
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // = Update(other, false).
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other) override;
    // Takes other's set texts and (unless keepUserData) its user value, and its step list, the
    // steps then belonging to this achievement. With keepUserData, a step of other without a
    // token takes the pending token of this achievement's step of equal value, so that a fresh
    // definition never drops a claim the player has not made yet. True when a property was
    // copied; false (nothing changed) when other is no achievement.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other, bool keepUserData);

    // --- steps ---
    // The step to show: the first holding a token, else the first not reached yet, else the
    // last; null without steps.
    [[nodiscard]] AchievementThresholdPtr GetNextThreshold() const;
    // The steps, in order, that hold a token or are reached.
    [[nodiscard]] ThresholdList GetUnlockedThresholds() const;
    // Gives the step at that index (in held order) the claim's token. An index outside the list
    // is logged and changes nothing.
    void RegisterActionToken(const std::string& actionId, const std::string& actionToken,
                             int thresholdIndex);

    // Caches the achievement under "ACHIEVEMENTS_" + id ("ACHIEVEMENTS_ADMIN_" + id for the
    // administrative catalogue), for ever, wiped on logout.
    void Save(bool isAdmin);
    // The cache key of an achievement.
    [[nodiscard]] static std::string CacheKey(std::string_view id, bool isAdmin);

    std::optional<std::string> Id;
    std::optional<std::string> Name;
    std::optional<std::string> Description;
    int UserValue = 0;
    // None until a "thresholds" member is read.
    std::optional<ThresholdList> Thresholds;

  private:
    // Gives every step this achievement (when it is held through a shared handle).
    void AdoptThresholds();
};

}  // namespace Vorlin::Services::Achievements
