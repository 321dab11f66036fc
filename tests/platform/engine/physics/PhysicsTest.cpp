/*
 * Lines up box and sphere colliders, mostly along the z axis, casts rays through the static
 * Physics queries and checks which collider is reported, where and with what normal. Place builds
 * an object with one collider, and the shared forward ray runs from the origin toward +z, so an
 * object's z decides the order of hits. Several expected distances rely on the default sizes: a
 * box of edge 1 and a sphere of radius 0.5.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "harness/Harness.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Physics.h"

namespace {

using Engine::BoxCollider;
using Engine::Physics;
using Engine::QueryTriggerInteraction;
using Engine::Ray;
using Engine::RaycastHit;
using Engine::SphereCollider;

class PhysicsTest : public TestHarness::EngineTest {
  protected:
    // Returns the collider rather than its object, so a test can change it directly. Position and
    // layer are set before the collider is added, so it starts out in its final place.
    template <class T>
    T* Place(const char* name, glm::vec3 position, int layer = 0) {
        auto* object = Engine::GameObject::Create(name);
        object->transform()->SetPosition(position);
        object->SetLayer(layer);
        return object->AddComponent<T>();
    }
    const Ray forward{glm::vec3(0.0f), glm::vec3(0, 0, 1)};
};

TEST_F(PhysicsTest, RaysHitByLayerMaskAndTriggerChoice) {
    auto* trigger = Place<SphereCollider>("Trigger", {0, 0, 5});
    trigger->isTrigger = true;
    Place<BoxCollider>("Site", {0, 0, 10}, 13);
    Place<BoxCollider>("Camp", {0, 0, 20}, 12);
    // Off and Hidden stand nearer than the other shapes, so if a disabled or inactive collider
    // were still visited it would win the first cases.
    auto* off = Place<BoxCollider>("Off", {0, 0, 2});
    off->SetEnabled(false);
    Place<BoxCollider>("Hidden", {0, 0, 3})->gameObject()->SetActive(false);

    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // null: no hit
    };
    // The mask has one bit per layer number, and the nearest match wins: with bits 12 and 13 set,
    // Site at 10 beats Camp at 20. Layer 0 holds the trigger and the two switched-off boxes, so
    // ignoring triggers leaves nothing there. An empty mask matches no layer.
    const std::vector<Case> cases = {
        {Physics::AllLayers, QueryTriggerInteraction::UseGlobal, "Trigger"},
        {Physics::AllLayers, QueryTriggerInteraction::Collide, "Trigger"},
        {Physics::AllLayers, QueryTriggerInteraction::Ignore, "Site"},
        {1 << 12, QueryTriggerInteraction::Ignore, "Camp"},
        {1 << 12 | 1 << 13, QueryTriggerInteraction::Collide, "Site"},
        {1 << 0, QueryTriggerInteraction::Ignore, nullptr},
        {0, QueryTriggerInteraction::Collide, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        RaycastHit hit;
        const bool found = Physics::Raycast(forward, hit, 100.0f, c.mask, c.triggers);
        // The test stops here on a mismatch, before a null expected name could be compared below.
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.transform->gameObject()->name(), c.expected);
            EXPECT_EQ(hit.collider->transform(), hit.transform);
        }
    }
}

TEST_F(PhysicsTest, RotatedScaledBoxIsHitOnItsTurnedFaceWithinTheDistance) {
    // A cube of edge 2 (a unit box scaled by 2, 5, 2) turned 45 degrees about y: from above
    // it is a diamond whose near corner is at z = 500 - sqrt(2).
    auto* box = Place<BoxCollider>("Target", {0, 0, 500}, 13);
    box->transform()->SetLocalScale({2, 5, 2});
    box->transform()->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    const Ray ray({0.3f, 0, 0}, {0, 0, 1});
    // The near corner is at x = 0. At x = 0.3 the 45-degree face has receded by the same 0.3,
    // which gives 500 - 1.414 + 0.3, about 498.886.
    const float expected = 500.0f - std::sqrt(2.0f) + 0.3f;

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 500.0f, 1 << 13, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.distance, expected, 1e-3f);
    EXPECT_NEAR(hit.point.z, expected, 1e-3f);
    // The ray passes right of the corner, so it meets the face that looks toward +x and back
    // toward the origin.
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-4f);
    EXPECT_FALSE(Physics::Raycast(ray, expected - 0.01f)) << "beyond maxDistance";

    // The box's own centre moves with its rotation and scale: (0, 0, 1) local is 2 units away.
    box->center = {0, 0, 1};
    const glm::vec3 moved = box->transform()->TransformPoint(box->center);
    ASSERT_TRUE(Physics::Raycast(Ray(moved - glm::vec3(0, 0, 50), {0, 0, 1}), hit));
    // The ray is aimed at the moved centre from 50 units in front, so it meets the near corner,
    // half a diagonal earlier: 50 - 1.414 = 48.586.
    EXPECT_NEAR(hit.distance, 50.0f - std::sqrt(2.0f), 1e-3f);
}

TEST_F(PhysicsTest, RaycastAllListsEveryHitNearestFirst) {
    Place<SphereCollider>("Far", {0, 0, 30});
    Place<SphereCollider>("Near", {0, 0, 10});
    auto* tall = Place<SphereCollider>("Middle", {0, 0, 20});
    tall->radius = 1.0f;
    tall->transform()->SetLocalScale({1, 3, 1});  // a sphere grows by its largest factor

    // The spheres were created as Far, Near, Middle, so this order can't come from creation.
    const auto hits = Physics::RaycastAll(forward, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].transform->gameObject()->name(), "Near");
    EXPECT_NEAR(hits[0].distance, 9.5f, 1e-4f);
    EXPECT_NEAR(hits[0].normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(hits[1].transform->gameObject()->name(), "Middle");
    // Radius 1 times the largest scale factor 3 gives a world radius of 3, so the hit is at 20 - 3
    // = 17.
    EXPECT_NEAR(hits[1].distance, 17.0f, 1e-4f);
    EXPECT_EQ(hits[2].transform->gameObject()->name(), "Far");
    // A reach of 18 takes in the hits at 9.5 and 17 but not the one at 29.5.
    EXPECT_EQ(Physics::RaycastAll(forward, 18.0f).size(), 2u);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(forward, hit));
    EXPECT_EQ(hit.transform->gameObject()->name(), "Near");
    // A ray that starts inside a shape does not hit that shape.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.transform->gameObject()->name(), "Middle");
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit)) << "behind the ray";
}

TEST_F(PhysicsTest, RaysThatAreNotFiniteAreRefusedAndLogged) {
    Place<BoxCollider>("Box", {0, 0, 10});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The refused inputs are a NaN origin, an infinite direction, a zero direction, which can't be
    // normalised, and a NaN distance. The zero direction is logged with the same warning text.
    const std::vector<std::pair<Ray, float>> refused = {
        {Ray({nan, 0, 0}, {0, 0, 1}), 100.0f},
        {Ray({0, 0, 0}, {0, inf, 1}), 100.0f},
        {Ray({0, 0, 0}, {0, 0, 0}), 100.0f},
        {Ray({0, 0, 0}, {0, 0, 1}), nan},
    };
    for (const auto& [ray, distance] : refused) {
        // Clearing the log makes sure that the warning found below belongs to this ray and not to
        // an earlier one.
        log().Clear();
        RaycastHit hit;
        hit.distance = 7.0f;
        EXPECT_FALSE(Physics::Raycast(ray, hit, distance));
        EXPECT_EQ(hit.collider, nullptr);
        EXPECT_TRUE(Physics::RaycastAll(ray, distance).empty());
        EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "non-finite"));
    }
    EXPECT_FALSE(Physics::Raycast(forward, -1.0f)) << "a negative distance reaches nothing";
    // Infinity is a valid reach and means no limit, unlike NaN.
    EXPECT_TRUE(Physics::Raycast(forward, inf));
}

}  // namespace

namespace {

TEST_F(PhysicsTest, OnlyEnabledLiveCollidersAreVisited) {
    auto* nearest = Place<BoxCollider>("Nearest", {0, 0, 2});
    auto* middle = Place<SphereCollider>("Middle", {0, 0, 4});
    Place<BoxCollider>("Far", {0, 0, 6});
    // Gives the name of the nearest hit. The three shapes stand in a row, so taking one away shows
    // the next one behind it.
    const auto first = [this] {
        RaycastHit hit;
        return Physics::Raycast(forward, hit, 100.0f) ? hit.transform->gameObject()->name()
                                                      : std::string("none");
    };
    ASSERT_EQ(first(), "Nearest");

    nearest->SetEnabled(false);
    EXPECT_EQ(first(), "Middle") << "a disabled collider leaves the list";
    Engine::Destroy(middle->gameObject());
    // A frame runs between Destroy and the query, so the check makes no promise about queries in
    // the same frame.
    Step();
    EXPECT_EQ(first(), "Far") << "a destroyed collider leaves the list";
    nearest->SetEnabled(true);
    EXPECT_EQ(first(), "Nearest") << "and joins again when enabled";
    // Nearest and Far are left; Middle stays gone.
    EXPECT_EQ(Physics::RaycastAll(forward, 100.0f).size(), 2u);
}

}  // namespace
