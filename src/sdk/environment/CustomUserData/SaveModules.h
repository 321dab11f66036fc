#pragma once
// The save modules the user-data saver offers:
// - GlobalSaveModule: a free-form object of named values (never expires);
// - IapSaveModule: the no-ads purchase flag;
// - ScoreSaveModule: the current score and the best score per ranking;
// - ShopSaveModule: the unlocked shop elements and the active one.
// Only ScoreSaveModule::SetScore writes itself to the cache; the others are cached when the saver
// is asked to (Save, Cache, Push, a pull).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/environment/CustomUserData/DataSaveModule.h"

namespace Vorlin::Services::CustomUserData {

class GlobalSaveModule final : public DataSaveModule {
  public:
    GlobalSaveModule();

    using DataSaveModule::Init;
    // Keeps the given object itself as its content (null: an empty object).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // The content object itself, not a copy.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    void Reset() override;

    // Adds or replaces the member; a null-like value is ignored. (The value is taken by value:
    // the record's own node Set is final, and this one hides it.)
    void Set(std::string_view key, Libs::JSON::JSONNodeRef value);
    // The member when there is one, else defaultValue.
    [[nodiscard]] Libs::JSON::JSONNodeRef Get(std::string_view key,
                                              const Libs::JSON::JSONNodeRef& defaultValue) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    Libs::JSON::JSONObjectRef obj;
};

class IapSaveModule final : public DataSaveModule {
  public:
    IapSaveModule();

    using DataSaveModule::Init;
    // "noads" (absent: false).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // {"noads": NoAds}.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    void Reset() override;

    bool NoAds = false;
};

class ScoreSaveModule final : public DataSaveModule {
  public:
    ScoreSaveModule();

    using DataSaveModule::Init;
    // "score" (absent: 0) and the objects of "BestScores"; an element without a "rankId" text
    // is skipped, and of two elements with one rank id the later wins.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // {"score": score, "BestScores": [{"rankId": id, "score": best}, ...]}, the rankings in the
    // order they first got a score.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    void Reset() override;

    [[nodiscard]] int Score() const { return _score; }
    // Stores the score and caches the module.
    void SetScore(int score);
    // Replaces the ranking's best score, without caching.
    void SetBestScore(int score, const std::string& rankId);
    // 0 for a ranking without a score.
    [[nodiscard]] int GetBestScore(const std::string& rankId) const;

  private:
    int _score = 0;
    // By rank id, in the order the rankings first got a score.
    std::vector<std::pair<std::string, int>> bestScores;
};

class ShopSaveModule final : public DataSaveModule {
  public:
    ShopSaveModule();

    using DataSaveModule::Init;
    // "active_element" (absent: none) and the texts of "unlocked_elements".
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "active_element" only while one is active, "unlocked_elements" only when not empty.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    void Reset() override;

    // The active element's id, or none.
    [[nodiscard]] const std::optional<std::string>& Activated() const { return activeElement; }
    [[nodiscard]] bool IsActive(std::string_view id) const;
    [[nodiscard]] bool IsUnlocked(std::string_view id) const;
    // Appends the id when it is not unlocked yet.
    void Unlock(const std::string& id);
    // Makes the id active, only when it is unlocked.
    void Activate(const std::string& id);
    [[nodiscard]] const std::vector<std::string>& UnlockedElements() const {
        return unlockedElements;
    }

  private:
    std::optional<std::string> activeElement;
    std::vector<std::string> unlockedElements;
};

using GlobalSaveModuleRef = Libs::JSON::JSONRef<GlobalSaveModule>;

}  // namespace Vorlin::Services::CustomUserData
