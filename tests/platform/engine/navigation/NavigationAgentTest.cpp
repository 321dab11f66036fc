/*
 * Moves a NavigationAgent through simulated frames and checks its path state, speed, facing and
 * final position. SetUp starts the runtime and then puts the agent on a walker at height 1; the
 * tests set a destination, call Step() and read the transform back. Expected values rest on 60
 * frames per second, so a change of frame length in the harness would change them.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Time.h"
#include "platform/engine/navigation/NavigationAgent.h"

namespace {

using Engine::NavigationAgent;

class NavigationAgentTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartRuntime();
        walker = Engine::GameObject::Create("Worker");
        walker->transform()->SetPosition({0, 1, 0});
        agent = walker->AddComponent<NavigationAgent>();
    }

    [[nodiscard]] glm::vec3 Position() const { return walker->transform()->position(); }

    Engine::GameObject* walker = nullptr;
    NavigationAgent* agent = nullptr;
};

// The game waits for an agent to be within 2 u (or 3.5 u) of its goal with its path still set.
TEST_F(NavigationAgentTest, ArrivesWithItsPathAndStopsOnItsSpot) {
    // The arrival limit has to be larger than the stopping distance, as in 3 and 3.5, or the agent
    // would rest before the waiting loop below is satisfied.
    struct Case {
        float stoppingDistance;
        float within;
    };
    for (const Case c : {Case{0.0f, 2.0f}, Case{3.0f, 3.5f}}) {
        SCOPED_TRACE(c.within);
        // The warp puts the walker back at the start and drops the path left by the previous case.
        agent->Warp({0, 1, 0});
        agent->SetStoppingDistance(c.stoppingDistance);
        ASSERT_TRUE(agent->SetDestination({12, 0, 0}));
        EXPECT_TRUE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        // The height difference of 1 is left out: with it the distance would be the root of 145,
        // about 12.04.
        EXPECT_FLOAT_EQ(agent->remainingDistance(), 12.0f) << "measured on the ground plane";

        int frames = 0;
        float furthest = 0.0f;
        // The cap of 600 frames, ten seconds, makes an agent that gets stuck fail the test instead
        // of hanging it.
        while (!(agent->hasPath() && agent->remainingDistance() < c.within) && frames < 600) {
            Step();
            ++frames;
            furthest = std::max(furthest, Position().x);
        }
        ASSERT_LT(frames, 600) << "never arrived";
        // The second case is the quicker one: it ends after 8.5 u, about 146 frames at 3.5 u/s,
        // and speeding up at 8 u/s² adds about 13 more. Both cases therefore pass 150.
        EXPECT_GT(frames, 150) << "12 u at 3.5 u/s take more than 3 s";
        EXPECT_GT(walker->transform()->forward().x, 0.99f) << "faces its motion";

        for (int i = 0; i < 240; ++i) {  // it stays, and keeps its path
            Step();
            furthest = std::max(furthest, Position().x);
        }
        EXPECT_TRUE(agent->hasPath());
        // The agent rests short of the goal by the stopping distance, at x = 12 in the first case
        // and x = 9 in the second.
        EXPECT_NEAR(Position().x, 12.0f - c.stoppingDistance, 1e-3f);
        EXPECT_FLOAT_EQ(Position().y, 1.0f) << "keeps its height";
        EXPECT_LE(furthest, 12.0f - c.stoppingDistance + 1e-3f) << "no overshoot";
        EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
        EXPECT_LT(agent->remainingDistance(), c.within);
    }
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavigationAgentTest, SpeedsUpTurnsAndIsFrozenAtTimeScaleZero) {
    agent->SetDestination({0, 0, -20});
    Step();
    const float firstStep = glm::length(Position() - glm::vec3(0, 1, 0));
    // One frame of acceleration gives 8/60 u/s, and moving at that speed for 1/60 s covers about
    // 0.0022 u.
    EXPECT_NEAR(firstStep, 8.0f / 60.0f / 60.0f, 1e-5f) << "accelerates from rest";
    // The walker starts facing +z, so the arc cosine of forward.z is the angle turned so far: 120
    // / 60 = 2 degrees per frame.
    EXPECT_NEAR(std::acos(walker->transform()->forward().z), glm::radians(2.0f), 1e-3f)
        << "turns at 120 degrees a second";
    // After 61 frames at 2 degrees the walker has turned 122 degrees, and the cosine of that is
    // about -0.53, just past the limit checked.
    Step(60);
    EXPECT_LT(walker->transform()->forward().z, -0.5f) << "turning toward -z";

    const glm::vec3 before = Position();
    const float remaining = agent->remainingDistance();
    Engine::Time::SetTimeScale(0.0f);
    Step(120);
    EXPECT_EQ(Position(), before);
    EXPECT_FLOAT_EQ(agent->remainingDistance(), remaining);

    // Time runs again from here, so the stop flag alone must hold the walker in place.
    Engine::Time::SetTimeScale(1.0f);
    agent->SetIsStopped(true);
    Step(10);
    EXPECT_EQ(Position(), before) << "stopped";
    agent->SetIsStopped(false);
    walker->SetActive(false);
    Step(10);
    EXPECT_EQ(Position(), before) << "disabled agents leave the system";
    EXPECT_EQ(runtime().Context<Engine::NavigationSystem>().memberCount(), 0u);
    // No new destination is set: the path outlives being deactivated, and the walker goes on
    // toward -z.
    walker->SetActive(true);
    Step(10);
    EXPECT_LT(Position().z, before.z);
}

TEST_F(NavigationAgentTest, NonFiniteDestinationsAndWarpsAreRefused) {
    ASSERT_TRUE(agent->SetDestination({5, 0, 5}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The bad values sit in x, y and z in turn, so a check that skips one component would be
    // caught.
    for (const glm::vec3 bad :
         {glm::vec3(nan, 0, 0), glm::vec3(0, inf, 0), glm::vec3(0, 0, -inf)}) {
        EXPECT_FALSE(agent->SetDestination(bad));
        EXPECT_FALSE(agent->Warp(bad));
    }
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "not finite"));
    EXPECT_EQ(agent->destination(), glm::vec3(5, 0, 5)) << "the last good path stays";
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(Position(), glm::vec3(0, 1, 0));

    EXPECT_TRUE(agent->Warp({2, 0, 2}));
    // A warp takes the height as given, so y goes from 1 to 0 here.
    EXPECT_EQ(Position(), glm::vec3(2, 0, 2));
    EXPECT_FALSE(agent->hasPath()) << "a warp forgets the path";
}

TEST_F(NavigationAgentTest, FacesEachNewHeadingAlsoOneSharingAComponentWithTheLast) {
    // From the start, each destination lies 5 u away along a heading that shares its x or its z
    // with the one before (0.6 and 0.8 exactly as floats): a quick turner faces each at once.
    agent->SetAngularSpeed(1.0e6f);
    for (const glm::vec3 heading :
         {glm::vec3(0.6f, 0, 0.8f), glm::vec3(0.6f, 0, -0.8f), glm::vec3(-0.6f, 0, -0.8f),
          glm::vec3(0.8f, 0, -0.6f), glm::vec3(0.8f, 0, 0.6f), glm::vec3(0.6f, 0, 0.8f)}) {
        SCOPED_TRACE(heading.x);
        SCOPED_TRACE(heading.z);
        agent->Warp({0, 1, 0});
        ASSERT_TRUE(agent->SetDestination(glm::vec3(0, 1, 0) + heading * 5.0f));
        // At a million degrees a second one frame allows over 16,000 degrees, more than enough for
        // a half turn, while the goal 5 u away is still far off.
        Step(2);
        const glm::vec3 forward = walker->transform()->forward();
        EXPECT_NEAR(forward.x, heading.x, 1e-5f);
        EXPECT_NEAR(forward.z, heading.z, 1e-5f);
    }
}

}  // namespace
