// A/B groups: drawn by weight on the seeded random source, kept across a restart, forced for
// returning players, fixed or kept once a test is finished, and handed to analytics and the
// ad-mediation stand-in.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GDPR/ConsentTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/vendors/AdMediationSimulator.h"
#include "sdk/environment/GamingCloud/User.h"
#include "sdk/services/ABTesting/ABTesting.h"

namespace {

using Vorlin::PKM::ABTesting::ABTesting;
using Vorlin::PKM::ABTesting::ABTestingConfig;
using Vorlin::Services::GamingCloud::UserDataInfos;
using Names = std::vector<std::string>;
using Group = std::optional<std::string>;

// Group i gets i as its index and weights[i] as its weight, so {0, 5} makes two groups of which
// the second holds all the weight. An empty list gives a test without groups.
ABTestingConfig MakeTest(const std::string& name, const std::vector<int>& weights) {
    ABTestingConfig test;
    test.ABTestName = name;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        test.groups.emplace_back(static_cast<int>(i), weights[i]);
    }
    return test;
}

class ABTestingTest : public ConsentTests::ConsentTest {
  protected:
    void SetUp() override {
        ConsentTest::SetUp();
        Begin();
    }
    void TearDown() override {
        Platform::Vendors::ResetAdNetwork();
        ConsentTest::TearDown();
    }

    // A run of the program: analytics recording, the ad network stand-in, the component.
    void Begin() {
        analytics_ = RecordAnalytics();
        StartAnalytics();
        auto network = std::make_unique<Platform::AdMediationSimulator>();
        // The raw pointer has to be taken before the move, because ownership passes to the vendor
        // slot. It is good only until the network is replaced or reset.
        network_ = network.get();
        Platform::Vendors::SetAdNetwork(std::move(network));
        testing_ = ABTesting::Instance();
        // A failed ASSERT leaves just this helper, and the calling test goes on, so testing_ would
        // still be null there.
        ASSERT_NE(testing_, nullptr);
    }
    // Begin has to follow Restart, since it fetches the recorder, the network and the component
    // again. Pointers copied from the earlier run must not be kept, and tests set their
    // configurations again.
    void NextRun() {
        Restart();
        Begin();
    }
    // The "ab ..." events since the last call.
    Names TakeAbEvents() {
        Step(2);
        Names taken;
        for (const auto& event : analytics_->events) {
            if (event.rfind("ab ", 0) == 0) {
                // Keeps the part before the parameters and trims the spaces at its end, so an
                // event starting "ab shop layout B {" becomes "ab shop layout B". An event without
                // parameters is kept whole.
                std::string key = event.substr(0, event.find(" {"));
                while (!key.empty() && key.back() == ' ') {
                    key.pop_back();
                }
                taken.push_back(key);
            }
        }
        // Empties the whole record, including events of other kinds, so the next call reports only
        // what came later.
        analytics_->events.clear();
        return taken;
    }
    [[nodiscard]] std::string Segment() const { return network_->segment().segmentName; }

    std::shared_ptr<ConsentTests::RecordingAnalytics::Record> analytics_;
    Platform::AdMediationSimulator* network_ = nullptr;
    ABTesting* testing_ = nullptr;
};

TEST_F(ABTestingTest, DrawsFollowTheWeights) {
    struct Case {
        std::vector<int> weights;
        Group only;  // the one group every draw gives
    };
    const std::vector<Case> cases = {
        {{0, 5}, "B"},          {{2, 0, 0}, "A"},
        {{-4, 0, 1}, "C"},  // a negative weight counts as none
        {{0, 0}, std::nullopt}, {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights));
        // Replaces the whole list, so the name "t" can be used again in every case. The stored
        // group goes by that name and would carry over if it were not forgotten before each draw.
        testing_->ABTestingConfigs = {MakeTest("t", c.weights)};
        for (int draw = 0; draw < 20; ++draw) {
            (void)testing_->SetMyGroup("t", "none");  // forgets the stored group
            EXPECT_EQ(testing_->GetGroup("t"), c.only);
        }
    }
    // Looked up once after the loop, so it shows that the message was logged during the cases, not
    // which of them logged it.
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Error, "You need to add groups in your AB test : t"));

    // Weights 1 and 3 on the seeded source: both groups come, "B" about three times as often.
    Engine::Random::InitState(7);
    // With a total weight of 4, 400 draws should give about 100 times "A" and 300 times "B". The
    // bounds of 60 and 240 leave wide room, and the fixed seed keeps the outcome the same from run
    // to run.
    testing_->ABTestingConfigs = {MakeTest("t", {1, 3})};
    std::map<std::string, int> counts;
    for (int draw = 0; draw < 400; ++draw) {
        (void)testing_->SetMyGroup("t", "none");
        ++counts[testing_->GetGroup("t").value_or("none")];
    }
    // A draw without a group would be counted under "none" and make a third key, so this also
    // proves that each draw gave a group.
    EXPECT_EQ(counts.size(), 2U);
    EXPECT_GT(counts["A"], 60);
    EXPECT_GT(counts["B"], 240);
}

TEST_F(ABTestingTest, AGroupIsDrawnOnceAndKeptAcrossARestart) {
    const auto configure = [this] {
        testing_->ABTestingConfigs = {MakeTest("shop layout", {0, 1})};
    };
    configure();
    EXPECT_EQ(testing_->GetGroup("shop layout"), "B");
    EXPECT_EQ(testing_->GetGroup("shop layout"), "B");
    EXPECT_EQ(TakeAbEvents(), Names{"ab shop layout B"}) << "sent on assignment only";
    // The segment is "ab", the test name and the group joined with the spaces taken out: "ab" +
    // "shoplayout" + "B".
    EXPECT_EQ(Segment(), "abshoplayoutB");
    EXPECT_EQ(ABTesting::GetABGroupDataCache("shop layout"), "B");

    NextRun();
    // Blanks the segment so that the value checked below must have been set again in this run.
    network_->SetSegment({});
    configure();
    // The weights are now 100 to 1 in favour of "A", so a fresh draw would almost surely not give
    // "B".
    testing_->ABTestingConfigs[0].groups[0].probability = 100;  // the stored group still wins
    EXPECT_EQ(testing_->GetGroup("shop layout"), "B");
    EXPECT_TRUE(TakeAbEvents().empty());
    EXPECT_EQ(Segment(), "abshoplayoutB") << "handed to the network on every answer";

    EXPECT_EQ(testing_->GetGroup("missing"), std::nullopt);
    EXPECT_EQ(testing_->SetMyGroup("missing", "A"), std::nullopt);
    // Setting a group by hand overrides the stored one even though a group was already assigned,
    // and the next GetGroup answers with it.
    EXPECT_EQ(testing_->SetMyGroup("shop layout", "A")->groupName, "A");
    EXPECT_EQ(testing_->GetGroup("shop layout"), "A");
}

TEST_F(ABTestingTest, ReturningPlayersGoToTheFixedGroup) {
    UserDataInfos::Instance().IsFirstSession = false;
    struct Case {
        int indexOldUserGroup;
        Group group;
    };
    // The index counts from 1 here: 2 is "B", 1 is "A", while 0 and 3 lie outside the two groups
    // and give none. The weights {0, 1} could only draw "B", so the "A" case proves that the draw
    // is bypassed.
    for (const Case& c :
         {Case{2, "B"}, Case{1, "A"}, Case{0, std::nullopt}, Case{3, std::nullopt}}) {
        SCOPED_TRACE(c.indexOldUserGroup);
        auto test = MakeTest("t", {0, 1});
        test.forceGroupToOldUser = true;
        test.indexOldUserGroup = c.indexOldUserGroup;
        testing_->ABTestingConfigs = {test};
        (void)testing_->SetMyGroup("t", "none");
        EXPECT_EQ(testing_->GetGroup("t"), c.group);
    }
    // The two cases without a valid group send no event. The error names the index counted from 0,
    // so the setting 3 is reported as 2.
    EXPECT_EQ(TakeAbEvents(), (Names{"ab t B", "ab t A"}));
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Error, "Group index 2 does not exist in AB test t"));

    // A new player is drawn as anybody else.
    UserDataInfos::Instance().IsFirstSession = true;
    (void)testing_->SetMyGroup("t", "none");
    // The last case left indexOldUserGroup at 3, which would give no group if it were still
    // applied. The weights decide instead.
    EXPECT_EQ(testing_->GetGroup("t"), "B");
}

TEST_F(ABTestingTest, FinishedTestsKeepOrMoveTheGroups) {
    testing_->ABTestingConfigs = {MakeTest("t", {1, 0})};
    ASSERT_EQ(testing_->GetGroup("t"), "A");
    (void)TakeAbEvents();
    network_->SetSegment({});

    struct Case {
        bool keepTheirGroups;
        int indexKeepedGroup;
        Group group;
    };
    // The order of the cases matters, because the stored group carries over. The second case moves
    // the player from "A" to "B", the two invalid indexes leave that untouched, and the last case
    // therefore keeps "B".
    for (const Case& c : {Case{true, 0, "A"}, Case{false, 2, "B"}, Case{false, 3, std::nullopt},
                          Case{false, 0, std::nullopt}, Case{true, 0, "B"}}) {
        SCOPED_TRACE(::testing::Message() << c.keepTheirGroups << " " << c.indexKeepedGroup);
        auto& finished = testing_->ABTestingConfigs[0].finishedConfig;
        // The finished flag comes first, then the index, then the keep flag, so the last two stand
        // in the opposite order to Case.
        finished = {true, c.indexKeepedGroup, c.keepTheirGroups};
        EXPECT_EQ(testing_->GetGroup("t"), c.group);
    }
    EXPECT_TRUE(TakeAbEvents().empty());
    EXPECT_EQ(Segment(), "") << "no segment for a finished test";
    (void)testing_->SetMyGroup("t", "none");
    // The keep flag is still set from the last case. With the stored group gone there is nothing
    // to keep, and no new draw is made.
    EXPECT_EQ(testing_->GetGroup("t"), std::nullopt) << "kept, but there is none";
}

TEST_F(ABTestingTest, GroupKeysAndTheConfigurationCheck) {
    const std::vector<std::pair<int, std::string>> keys = {
        {-3, "A"}, {0, "A"}, {1, "B"}, {25, "Z"}, {26, "OTHER"}, {1000, "OTHER"}};
    // Indexes below 0 fall back to "A", 0 to 25 map to the letters, and everything tried from 26
    // on shares "OTHER".
    for (const auto& [index, key] : keys) {
        EXPECT_EQ(ABTestingConfig::GetGroupKey(index), key) << index;
    }

    auto* object = Engine::GameObject::Create("tests");
    auto* component = object->AddComponent<ABTesting>();
    auto forced = MakeTest("old users", {1});
    forced.forceGroupToOldUser = true;
    auto finished = MakeTest("over", {1});
    finished.finishedConfig.isABTestFinished = true;
    // The configurations have to be in place before the first Step, when the component checks
    // them. "old users" has no group index chosen and "over" has neither a kept group nor the keep
    // flag, so both are reported.
    component->ABTestingConfigs = {forced, finished, MakeTest("fine", {1})};
    Step();
    EXPECT_TRUE(log().Contains(
        Engine::LogType::Error,
        "[ABTesting] You need to select a group for the old users for AB test : old users"));
    EXPECT_TRUE(log().Contains(
        Engine::LogType::Error,
        "[ABTesting] You need to select an option when AB Test is finished, for ab test : over"));
    EXPECT_FALSE(log().Contains(Engine::LogType::Error, "ab test : fine"));
}

}  // namespace
