/*
 * Assigns the player to a group of a named test and keeps the choice in the data cache, so that
 * later calls give the same answer. GetGroup finds the test, reads the stored group and applies
 * the finished settings if the test is over; otherwise it draws a group when none is stored, and
 * passes the result on as an ad segment. SetMyGroup overrides the stored choice by name. An empty
 * stored text stands for no group throughout. Start changes nothing and reports settings that
 * would leave players without a group.
 */
#include "sdk/services/ABTesting/ABTesting.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/vendors/AdMediationNetwork.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/GamingCloud/User.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::PKM::ABTesting {
namespace {

using Services::DevTools::Cache::DataCache;
using Services::DevTools::Cache::TIME_UNIT;
using Tools::LogSource;
using Tools::ShellLog;

std::string WithoutBlanks(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        // The cast matters because std::isspace is undefined for negative values, which a plain
        // char can hold for bytes outside ASCII.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) {
            result.push_back(c);
        }
    }
    return result;
}

void Store(const std::string& abTestName, const std::string& groupName) {
    DataCache::CacheValueText(ABTesting::GetABDataCacheKey(abTestName), groupName, -1,
                              TIME_UNIT::Milliseconds, false);
}

// Takes an index counted from 0, while the configuration counts groups from 1. Callers widen to 64
// bits before subtracting 1, so even the lowest setting cannot overflow.
bool ValidIndex(const ABTestingConfig& test, std::int64_t index) {
    return index >= 0 && index < static_cast<std::int64_t>(test.groups.size());
}

}  // namespace

ABTestingConfig::Group::Group(std::int32_t abTestingConfigGroupsIndex, std::int32_t probability)
    : groupName(GetGroupKey(abTestingConfigGroupsIndex)), probability(probability) {}

// Index 0 gives "A" and 25 gives "Z"; a negative index is treated as 0. Indexes from 26 up share
// the name "OTHER", so a search by name finds just the first of them.
std::string ABTestingConfig::GetGroupKey(std::int32_t index) {
    static constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (index < 0) {
        index = 0;
    }
    if (index > 25) {
        return "OTHER";
    }
    return std::string(1, kLetters[index]);
}

// The pointer refers to an element of ABTestingConfigs and is valid until that vector changes. The
// name must match exactly, and the first of two equal names wins.
const ABTestingConfig* ABTesting::Find(const std::string& abTestName) const {
    const auto found = std::find_if(
        ABTestingConfigs.begin(), ABTestingConfigs.end(),
        [&abTestName](const ABTestingConfig& test) { return test.ABTestName == abTestName; });
    return found != ABTestingConfigs.end() ? &*found : nullptr;
}

std::string ABTesting::GetABDataCacheKey(const std::string& abTestName) {
    return AB_GROUP_PREFIX + abTestName;
}

// Returns an empty text when nothing is stored, which GetGroup takes as the sign that a draw is
// needed.
std::string ABTesting::GetABGroupDataCache(const std::string& abTestName) {
    const auto stored =
        DataCache::GetValue(GetABDataCacheKey(abTestName), Libs::JSON::JSONNodeRef(std::string()));
    return stored ? stored.ToText() : std::string();
}

std::optional<std::string> ABTesting::Draw(const ABTestingConfig& test) {
    const std::string& name = test.ABTestName;
    // Past the first session, a test that forces old users skips the random draw. An
    // indexOldUserGroup of 2 gives groups[1], and 0 or less keeps old users out of the test.
    if (!Services::GamingCloud::UserDataInfos::Instance().IsFirstSession &&
        test.forceGroupToOldUser) {
        if (test.indexOldUserGroup <= 0) {
            return std::nullopt;
        }
        const std::int64_t index = static_cast<std::int64_t>(test.indexOldUserGroup) - 1;
        if (!ValidIndex(test, index)) {
            ShellLog::LogError(LogSource::ABTesting, "Group index " + std::to_string(index) +
                                                         " does not exist in AB test " + name);
            return std::nullopt;
        }
        return test.groups[static_cast<std::size_t>(index)].groupName;
    }
    // Each group is as likely as its weight: the draw picks one of the sum's slots.
    std::int64_t total = 0;
    for (const auto& group : test.groups) {
        // Negative weights count as 0, so they cannot shrink the total. The weights need not add
        // up to 100, and the 64-bit sum leaves room for many large ones.
        total += std::max<std::int32_t>(group.probability, 0);
    }
    if (total <= 0) {
        ShellLog::LogError(LogSource::ABTesting,
                           "You need to add groups in your AB test : " + name);
        return std::nullopt;
    }
    // Weights beyond what the random source spans are drawn at its resolution.
    const std::int64_t slots = std::min<std::int64_t>(total, INT32_MAX);
    std::int64_t slot = Engine::Random::Range(0, static_cast<int>(slots));
    if (slots != total) {
        // Stretches the draw over the full total. With a total of 4,000,000,000, a draw near
        // 1,073,741,823 out of 2,147,483,647 becomes a slot near 2,000,000,000.
        slot = static_cast<std::int64_t>(static_cast<double>(slot) / static_cast<double>(slots) *
                                         static_cast<double>(total));
    }
    for (const auto& group : test.groups) {
        const std::int64_t weight = std::max<std::int32_t>(group.probability, 0);
        // Walks the weights until the slot falls inside one. With weights 50, 30 and 20, slot 65
        // passes the first group, becomes 15 and lands in the second. A weight of 0 is never
        // chosen, as no slot is below 0.
        if (slot < weight) {
            return group.groupName;
        }
        slot -= weight;
    }
    return std::nullopt;  // not reached: the slot lies below the total
}

std::optional<std::string> ABTesting::GetGroup(const std::string& abTestName) {
    const ABTestingConfig* test = Find(abTestName);
    if (test == nullptr) {
        ShellLog::Log(LogSource::ABTesting, "No AB test with name : " + abTestName);
        return std::nullopt;
    }
    const std::string stored = GetABGroupDataCache(abTestName);
    const auto& finished = test->finishedConfig;
    if (finished.isABTestFinished) {
        // Players who already have a group keep it, and those without one get none, since a
        // finished test no longer draws. The finished branches also return before the event and
        // the ad segment.
        if (finished.keepTheirGroups) {
            return stored.empty() ? std::nullopt : std::optional<std::string>(stored);
        }
        // The setting counts from 1, so 3 means groups[2], and 0 gives -1, meaning that no group
        // was selected.
        const std::int64_t index = static_cast<std::int64_t>(finished.indexKeepedGroup) - 1;
        if (index < 0) {
            return std::nullopt;
        }
        if (!ValidIndex(*test, index)) {
            ShellLog::Log("Group index " + std::to_string(index) +
                          " does not exist in AB testing " + abTestName);
            return std::nullopt;
        }
        const std::string& group = test->groups[static_cast<std::size_t>(index)].groupName;
        // Overwrites the player's earlier group, so a direct read of the cache agrees with the
        // result.
        Store(abTestName, group);
        return group;
    }

    std::optional<std::string> group;
    // A stored group comes before anything Draw would decide, so changing the weights or the old
    // user setting does not move players who already have one.
    if (!stored.empty()) {
        group = stored;
    } else {
        group = Draw(*test);
        if (!group) {
            ShellLog::Log("Check if the probabilities are well informed for AB test " + abTestName);
            return std::nullopt;
        }
        // The event belongs to a new draw: later calls find the stored group and skip this branch,
        // so it is not sent again while the stored group remains.
        Store(abTestName, *group);
        Services::ExternalServices::Analytics::AnalyticsCenter::SendGamePlayEvent(
            "ab " + abTestName + " " + *group, 1);
    }
    // Reached for stored and newly drawn groups alike, so each successful call on a running test
    // sends the segment again.
    SetIronSourceSegment(abTestName, group);
    return group;
}

std::optional<ABTestingConfig::Group> ABTesting::SetMyGroup(const std::string& abTestName,
                                                            const std::string& groupName) {
    const ABTestingConfig* test = Find(abTestName);
    if (test == nullptr) {
        return std::nullopt;
    }
    const auto found = std::find_if(
        test->groups.begin(), test->groups.end(),
        [&groupName](const ABTestingConfig::Group& group) { return group.groupName == groupName; });
    if (found == test->groups.end()) {
        // An unknown group name erases the stored choice, so the next GetGroup on a running test
        // draws afresh. An unknown test name returns earlier and leaves the cache alone.
        DataCache::RemoveOne(GetABDataCacheKey(abTestName));
        return std::nullopt;
    }
    // No event or segment is sent from here; for a running test, the segment follows with the next
    // GetGroup.
    Store(abTestName, found->groupName);
    return *found;
}

void ABTesting::SetIronSourceSegment(const std::string& abTestName,
                                     const std::optional<std::string>& groupName) {
    if (!groupName) {
        ShellLog::LogWarning(
            LogSource::ABTesting,
            "Check if the probabilities are well informed for AB test " + abTestName);
        return;
    }
    // Blanks are removed from both names: test "Button Color" with group "B" gives
    // "abButtonColorB".
    const std::string segment = "ab" + WithoutBlanks(abTestName) + WithoutBlanks(*groupName);
    Platform::Vendors::AdNetwork().SetSegment(Platform::AdSegment{segment});
    ShellLog::Log(LogSource::ABTesting, "Send IronSourceSegment " + segment);
}

void ABTesting::Start() {
    for (const ABTestingConfig& test : ABTestingConfigs) {
        // With this setting Draw returns no group for old users. An index beyond the group list is
        // not tested here; Draw and GetGroup log it when they meet it.
        if (test.forceGroupToOldUser && test.indexOldUserGroup <= 0) {
            Engine::Debug::LogError(
                "[ABTesting] You need to select a group for the old users for AB test : " +
                test.ABTestName);
        }
        const auto& finished = test.finishedConfig;
        // Matches the case where GetGroup computes a negative index and returns no group for a
        // finished test.
        if (finished.isABTestFinished && !finished.keepTheirGroups &&
            finished.indexKeepedGroup <= 0) {
            Engine::Debug::LogError(
                "[ABTesting] You need to select an option when AB Test is finished, for ab test "
                ": " +
                test.ABTestName);
        }
    }
}

void RegisterABTestingTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    using Finished = ABTestingConfig::FinishedConfig;
    using Group = ABTestingConfig::Group;
    // Types are added from the inner records outwards. The field names are separate texts, so
    // renaming a member leaves its registered name unchanged, and a new member needs its own Field
    // call to be known to the registry.
    registry.AddRecord<Finished>("ABTestingConfig.FinishedConfig")
        .Field("isABTestFinished", &Finished::isABTestFinished)
        .Field("indexKeepedGroup", &Finished::indexKeepedGroup)
        .Field("keepTheirGroups", &Finished::keepTheirGroups);
    registry.AddRecord<Group>("ABTestingConfig.Group")
        .Field("groupName", &Group::groupName)
        .Field("probability", &Group::probability);
    registry.AddRecord<ABTestingConfig>("ABTestingConfig")
        .Field("ABTestName", &ABTestingConfig::ABTestName)
        .Field("groups", &ABTestingConfig::groups)
        .Field("forceGroupToOldUser", &ABTestingConfig::forceGroupToOldUser)
        .Field("indexOldUserGroup", &ABTestingConfig::indexOldUserGroup)
        .Field("finishedConfig", &ABTestingConfig::finishedConfig);
    registry.Add<ABTesting, Engine::Behaviour>("ABTesting")
        .Field("ABTestingConfigs", &ABTesting::ABTestingConfigs);
}

}  // namespace Vorlin::PKM::ABTesting
