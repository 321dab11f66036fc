// The gameplay events as an analytics provider receives them: names, values, parameters in
// order with their kinds, and the current map read at every call.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../sdk/services/Analytics/AnalyticsTest.h"
#include "game/Boot/GameState.h"
#include "game/GameTools/AnalyticsManager.h"
#include "platform/engine/GameObject.h"

namespace {

using AnalyticsTests::AnalyticsCenter;
using AnalyticsTests::AnalyticsParameters;
using AnalyticsTests::PROVIDERS;
using AnalyticsTests::Received;
using Dunmere::AnalyticsManager;
using Dunmere::ArtefactType;

// One event as the provider should get it. The value is a float even where the same number is an
// integer parameter: OnUpgradeSpeed(3, 1.5f) gives the value 3.0f and the parameter {"speed_lvl",
// 3}.
struct Expected {
    std::string key;
    float value;
    AnalyticsParameters parameters;
};

class AnalyticsManagerTest : public AnalyticsTests::AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        // The recording is in place before the center is initialised, and the center is ready
        // before the manager exists, so nothing the manager sends can go unrecorded.
        Record({PROVIDERS::FACEBOOK});
        AnalyticsCenter::Init();
        manager = Engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    }

    // Keeps the entries of kind "event" in the order they arrived. Whatever else the provider
    // recorded would shift the positions that ExpectEvents compares one by one.
    [[nodiscard]] std::vector<Received> Events() const {
        std::vector<Received> events;
        for (const Received& entry : recording->Of(PROVIDERS::FACEBOOK)) {
            if (entry.kind == "event") {
                events.push_back(entry);
            }
        }
        return events;
    }

    void ExpectEvents(const std::vector<Expected>& expected) const {
        const std::vector<Received> events = Events();
        // The sizes are asserted before the loop, which indexes both lists with one counter; with
        // fewer events than expected it would read past the end. The assertion leaves this helper
        // only, not the calling test.
        ASSERT_EQ(events.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].key);
            EXPECT_EQ(events[i].key, expected[i].key);
            EXPECT_EQ(events[i].value, expected[i].value);
            EXPECT_EQ(events[i].parameters, expected[i].parameters);
        }
    }

    AnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsManagerTest, EachOperationSendsItsEventWithItsParametersInOrder) {
    // The upgrade events carry no map argument, so their "map" parameter can only come from this
    // name.
    Dunmere::Game().game.sceneName = "map0";
    // The numbers differ from call to call, so that a level or time sent with the wrong event
    // shows up. An upgrade or a player level-up uses the level as the event's value and the tap
    // rate uses the rate, while the switch, excavation and loot events send 1.
    manager->OnUpgradeSpeed(3, 1.5f);
    manager->OnUpgradeProfit(4, 2.5f);
    manager->OnUpgradeWorker(5, 3.5f);
    manager->OnUpgradeExplorer(6, 4.5f);
    manager->OnUpgradeBase(7, 5.5f);
    manager->OnPlayerLevelUp(8, 6.5f);
    manager->OnLoadNewMap(1, 7.5f);
    manager->OnScreenTapTap(42.25f);
    // The argument differs from the current scene on purpose: the event must report "map1"
    // although the scene name is still "map0".
    manager->OnMapSwitch("map1", 8.5f);
    manager->OnExcavationStart("map0", 9.5f);
    manager->OnLootArtefact(ArtefactType::SPEED_WORKER, 2, "map0", 10.5f);
    manager->OnLootMapPiece("map0", 11.5f, 3);
    manager->OnLootAllMapPieces("map0", 12.5f);
    Settle();
    ExpectEvents({
        {"speed_upgrade", 3.0f, {{"speed_lvl", 3}, {"time", 1.5f}, {"map", "map0"}}},
        {"profit_upgrade", 4.0f, {{"profit_lvl", 4}, {"time", 2.5f}, {"map", "map0"}}},
        {"worker_upgrade", 5.0f, {{"worker_lvl", 5}, {"time", 3.5f}, {"map", "map0"}}},
        {"explorer_upgrade", 6.0f, {{"explorer_lvl", 6}, {"time", 4.5f}, {"map", "map0"}}},
        {"base_upgrade", 7.0f, {{"base_lvl", 7}, {"time", 5.5f}, {"map", "map0"}}},
        {"player_level_up", 8.0f, {{"player_lvl", 8}, {"time", 6.5f}}},
        {"leave_map", 1.0f, {{"time", 7.5f}, {"map", "map0"}}},
        {"tap_per_minute", 42.25f, {{"value", 42.25f}}},
        {"map_switch", 1.0f, {{"time", 8.5f}, {"map", "map1"}}},
        {"excavation_start", 1.0f, {{"time", 9.5f}, {"map", "map0"}}},
        {"artefact_loot",
         1.0f,
         {{"time", 10.5f}, {"map", "map0"}, {"type", "speed_worker"}, {"artefact_lvl", 2}}},
        {"map_piece_loot", 1.0f, {{"time", 11.5f}, {"map", "map0"}, {"num_collected", 3}}},
        {"map_pieces_complete", 1.0f, {{"time", 12.5f}, {"map", "map0"}}},
    });
}

TEST_F(AnalyticsManagerTest, TheCurrentMapIsReadAtEveryCallAndTheParametersKeepTheirOrder) {
    Dunmere::Game().game.sceneName = "map0";
    manager->OnUpgradeSpeed(1, 1.0f);
    // The scene changes before anything is settled, yet the first event must keep "map0". The map
    // is therefore fixed when the operation is called and not when the event is delivered.
    Dunmere::Game().game.sceneName = "map1";
    manager->OnUpgradeSpeed(2, 2.0f);
    // The artefact's type travels as lower-case text, LUCK_EXPEDITION as "luck_expedition", and
    // its level follows as an integer after the type.
    manager->OnLootArtefact(ArtefactType::LUCK_EXPEDITION, 1, "map1", 3.0f);
    manager->OnLootArtefact(ArtefactType::SUPERVISOR_ASSISTANT, 4, "map1", 4.0f);
    Settle();
    ExpectEvents({
        {"speed_upgrade", 1.0f, {{"speed_lvl", 1}, {"time", 1.0f}, {"map", "map0"}}},
        {"speed_upgrade", 2.0f, {{"speed_lvl", 2}, {"time", 2.0f}, {"map", "map1"}}},
        {"artefact_loot",
         1.0f,
         {{"time", 3.0f}, {"map", "map1"}, {"type", "luck_expedition"}, {"artefact_lvl", 1}}},
        {"artefact_loot",
         1.0f,
         {{"time", 4.0f}, {"map", "map1"}, {"type", "supervisor_assistant"}, {"artefact_lvl", 4}}},
    });
}

}  // namespace
