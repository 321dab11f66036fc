#pragma once
// ABTesting: puts the player into one group of each configured test, once, and keeps it on the
// device (the cache entry "AB_GROUP_" + test name). New players are drawn by the groups' weights;
// returning players can be put into a fixed group; a finished test keeps everybody's group or
// moves everybody to one. An assignment is sent to analytics as "ab <test> <group>", and every
// answer of a running test is handed to the ad-mediation network as the user segment
// "ab" + test + group (blanks removed). A persistent scene component singleton whose tests are
// scene data.
//
//   const auto group = ABTesting::Instance()->GetGroup("shop layout");   // "A", "B", ... or none
//
// Configuration faults are written to the error log at the component's first frame and, at use,
// give no group with an error line (never an exception). Group indices in the configuration count
// from 1. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/toolkit/Services/SceneSingleton.h"

namespace Vorlin::PKM::ABTesting {

class ABTestingConfig {
  public:
    class FinishedConfig {
      public:
        bool isABTestFinished = false;
        // The group for everybody once finished, from 1.
        std::int32_t indexKeepedGroup = 0;
        // Once finished, players keep the group they had.
        bool keepTheirGroups = false;
    };

    class Group {
      public:
        Group() = default;
        // Named after its index: GetGroupKey(abTestingConfigGroupsIndex).
        Group(std::int32_t abTestingConfigGroupsIndex, std::int32_t probability);

        std::string groupName;
        // A relative weight, 0 or more (a negative one counts as 0).
        std::int32_t probability = 0;
    };

    // "A" to "Z" for 0 to 25 (a negative index counts as 0), "OTHER" from 26.
    [[nodiscard]] static std::string GetGroupKey(std::int32_t index);

    std::string ABTestName;
    std::vector<Group> groups;
    // Returning players (not on their first run) go to group indexOldUserGroup (from 1).
    bool forceGroupToOldUser = false;
    std::int32_t indexOldUserGroup = 0;
    FinishedConfig finishedConfig;
};

class ABTesting final : public Tools::SceneSingleton<ABTesting> {
  public:
    static constexpr const char* AB_GROUP_PREFIX = "AB_GROUP_";

    // The player's group in that test; none for an unknown test or a configuration that gives
    // none (logged).
    [[nodiscard]] std::optional<std::string> GetGroup(const std::string& abTestName);
    // Stores the named group as the test's and returns it. An unknown test: none, nothing stored.
    // A group the test lacks: the stored group is removed and none is returned.
    std::optional<ABTestingConfig::Group> SetMyGroup(const std::string& abTestName,
                                                     const std::string& groupName);
    [[nodiscard]] static std::string GetABDataCacheKey(const std::string& abTestName);
    // The stored group; empty when none.
    [[nodiscard]] static std::string GetABGroupDataCache(const std::string& abTestName);
    // With a group, the mediation segment "ab" + test + group (blanks removed); without one, a
    // warning that the test's weights give no group.
    static void SetIronSourceSegment(const std::string& abTestName,
                                     const std::optional<std::string>& groupName);

    // Writes the configuration's faults to the error log.
    void Start() override;

    std::vector<ABTestingConfig> ABTestingConfigs;

  private:
    [[nodiscard]] const ABTestingConfig* Find(const std::string& abTestName) const;
    // The group a running test without a stored group gives this player; none (logged) when it
    // gives none.
    [[nodiscard]] static std::optional<std::string> Draw(const ABTestingConfig& test);
};

// Registers the component and its records with the engine's type registry (idempotent).
void RegisterABTestingTypes();

}  // namespace Vorlin::PKM::ABTesting
