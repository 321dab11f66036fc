/*
 * Checks that Instantiate takes its position and rotation as world values, with or without a
 * parent, and leaves the original where it was. The test copies once through a component and once
 * through an object.
 */
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/navigation/NavigationAgent.h"

namespace {

class PlacedInstantiateTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartRuntime();
    }
};

TEST_F(PlacedInstantiateTest, TheCopyIsAtTheWorldPlacementUnderItsParent) {
    auto* original = Engine::GameObject::Create("Boat");
    original->transform()->SetPosition({-5, 0, 0});
    auto* agent = original->AddComponent<Engine::NavigationAgent>();
    auto* dock = Engine::GameObject::Create("Dock");
    // The parent is moved, turned and scaled so that local and world values differ; a placement
    // stored as local would end up elsewhere.
    dock->transform()->SetPosition({10, 0, 0});
    dock->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    dock->transform()->SetLocalScale(glm::vec3(2.0f));
    const glm::quat heading = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));

    auto* copy = Engine::Instantiate(*agent, glm::vec3(1, 2, 3), heading, dock->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, agent);
    EXPECT_EQ(copy->transform()->parent(), dock->transform());
    const glm::vec3 position = copy->transform()->position();
    EXPECT_NEAR(glm::length(position - glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(copy->transform()->rotation(), heading)), 1.0f, 1e-5f);

    auto* loose = Engine::Instantiate(*original, glm::vec3(7, 0, 7), heading);
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    // Compared exactly, as there is no parent transform to bring in rounding.
    EXPECT_EQ(loose->transform()->position(), glm::vec3(7, 0, 7));
    EXPECT_EQ(original->transform()->position(), glm::vec3(-5, 0, 0)) << "the original stays";
}

}  // namespace
