/*
 * Checks the transform helpers on a child whose parent is moved, turned and scaled, so that mixing
 * up world and local values gives wrong numbers. The tests cover setting single coordinates,
 * copying and resetting a transform, visiting children while they are being removed, converting
 * vectors and angles, and resizing a rectangle. Results that pass through rotations are compared
 * with a small tolerance.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"
#include "sdk/toolkit/Extensions/TransformUtils.h"

namespace {

namespace TransformUtils = Vorlin::Tools::Extensions::TransformUtils;
using Vorlin::Tools::Extensions::RESCALE_MODE;
// Passed in place of a coordinate that is to stay as it is.
constexpr float Keep = TransformUtils::Keep;

// Angles and world positions go through quaternions and the parent's scale, so exact equality
// would fail on rounding.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformUtilsTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent = Engine::GameObject::Create("Parent")->transform();
        parent->SetPosition({10.0f, 0.0f, 0.0f});
        parent->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        parent->SetLocalScale({2.0f, 2.0f, 2.0f});
        child = Engine::GameObject::Create("Child")->transform();
        // With false the child's local values are kept, so its scale stays 1 under a parent scaled
        // by 2; the scale checks below start from that 1.
        child->SetParent(parent, false);
        child->SetLocalPosition({1.0f, 2.0f, 3.0f});
        child->SetLocalEulerAngles({10.0f, 20.0f, 30.0f});
    }
    Engine::Transform* parent = nullptr;
    Engine::Transform* child = nullptr;
};

TEST_F(TransformUtilsTest, SettersChangeOnlyTheCoordinatesGiven) {
    const glm::vec3 world = child->position();
    // The child starts at world (6, 2, 6): local (1, 2, 3) doubled, turned 90 degrees about z to
    // (-4, 2, 6), then moved by 10. Under this parent world y follows local x, so writing only the
    // local y would move the wrong axis.
    TransformUtils::SetPosition(child, Keep, 5.0f);
    ExpectNear(child->position(), {world.x, 5.0f, world.z});

    const glm::vec3 local = child->localPosition();
    TransformUtils::SetLocalPosition(child, Keep, Keep, -1.0f);
    ExpectNear(child->localPosition(), {local.x, local.y, -1.0f});

    // Only z under a rotated parent: the local x and y angles stay.
    TransformUtils::SetLocalRotation(child, Keep, Keep, 45.0f);
    ExpectNear(child->localEulerAngles(), {10.0f, 20.0f, 45.0f});

    const glm::vec3 worldAngles = TransformUtils::ToVector(child->rotation());
    TransformUtils::SetRotation(child, Keep, Keep, worldAngles.z + 5.0f);
    ExpectNear(TransformUtils::ToVector(child->rotation()),
               {worldAngles.x, worldAngles.y, worldAngles.z + 5.0f});

    // The scale calls build on each other, each expectation including what the earlier ones left:
    // (1, 2, 1), then (4, 2, 3), then (4, 0.5, 3).
    TransformUtils::SetScaleY(child, 2.0f);
    ExpectNear(child->localScale(), {1.0f, 2.0f, 1.0f});
    TransformUtils::SetScaleZ(child->gameObject(), 3.0f);
    TransformUtils::SetScaleX(child->gameObject(), 4.0f);
    ExpectNear(child->localScale(), {4.0f, 2.0f, 3.0f});
    // The z argument is left out and behaves like Keep.
    TransformUtils::SetScale(child, Keep, 0.5f);
    ExpectNear(child->localScale(), {4.0f, 0.5f, 3.0f});
    TransformUtils::SetAllScale(child, 7.0f);
    ExpectNear(child->localScale(), {7.0f, 7.0f, 7.0f});

    // Null is ignored.
    TransformUtils::SetPosition(nullptr, 1.0f);
    // The cast chooses the GameObject overload, since a bare null would not say which one is
    // meant.
    TransformUtils::SetScaleX(static_cast<Engine::GameObject*>(nullptr), 1.0f);
}

TEST_F(TransformUtilsTest, ResetAndApplyFromWorkInWorldSpace) {
    auto* other = Engine::GameObject::Create("Other")->transform();
    other->SetPosition({-3.0f, 4.0f, 5.0f});
    other->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    other->SetLocalScale({1.0f, 2.0f, 3.0f});
    TransformUtils::ApplyFrom(child, other);
    ExpectNear(child->position(), other->position());
    ExpectNear(TransformUtils::ToVector(child->rotation()), {0.0f, 30.0f, 0.0f});
    // Unlike position and rotation, the scale is the local one copied as it stands; the parent's
    // factor of 2 is not divided out.
    ExpectNear(child->localScale(), {1.0f, 2.0f, 3.0f});

    TransformUtils::Reset(child);
    // World zero, although the parent stands at x = 10, so the child's local position does not
    // become zero.
    ExpectNear(child->position(), {0.0f, 0.0f, 0.0f});
    ExpectNear(TransformUtils::ToVector(child->rotation()), {0.0f, 0.0f, 0.0f});
    ExpectNear(child->localScale(), {1.0f, 1.0f, 1.0f});
}

TEST_F(TransformUtilsTest, ForAllChildrenUsesTheListTakenBeforeTheFirstCall) {
    for (const char* name : {"b", "c"}) {
        Engine::GameObject::Create(name)->transform()->SetParent(parent);
    }
    std::vector<std::string> seen;
    TransformUtils::ForAllChildren(parent->gameObject(), [&seen](Engine::GameObject* object) {
        seen.push_back(object->name());
        // Destroying each child during the walk must not make it skip the next one.
        Engine::Destroy(object);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"Child", "b", "c"}));

    // Children moved away or destroyed at once by the action.
    for (const char* name : {"d", "e", "f"}) {
        // The child was handed to Destroy above, but no frame has passed since, so it is still
        // there to take children.
        Engine::GameObject::Create(name)->transform()->SetParent(child);
    }
    seen.clear();
    TransformUtils::ForAllChildren(child, [&](Engine::Transform* node) {
        seen.push_back(node->name());
        if (node->name() == "d") {
            node->SetParent(nullptr);
            // Once d has moved out, e and f are the children left, so index 1 is f. The walk still
            // reaches e, whose index has shifted, and leaves out f, which is already gone.
            runtime().DestroyImmediate(child->GetChild(1)->gameObject());  // "f"
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"d", "e"}));
}

TEST_F(TransformUtilsTest, VectorHelpers) {
    EXPECT_EQ(TransformUtils::To3(glm::vec2(1, 2)), glm::vec3(1, 2, 0));
    EXPECT_EQ(TransformUtils::To3(glm::vec2(1, 2), 5), glm::vec3(1, 2, 5));
    EXPECT_EQ(TransformUtils::To2(glm::vec3(1, 2, 3)), glm::vec2(1, 2));
    // Angles are in degrees, counted from the x axis towards y.
    EXPECT_FLOAT_EQ(TransformUtils::ToAngle({0.0f, 1.0f}), 90.0f);
    EXPECT_FLOAT_EQ(TransformUtils::ToAngle({-1.0f, 0.0f}), 180.0f);
    ExpectNear(TransformUtils::ToVector(TransformUtils::ToQuaternion({10, 20, 30})), {10, 20, 30});

    for (int i = 0; i < 200; ++i) {
        // The argument is the full size of a box centred on the origin: 2 gives x from -1 to 1, 4
        // gives y from -2 to 2, and a size of 0 pins z to exactly 0. The points are random, so
        // many are drawn and only the bounds are checked.
        const glm::vec3 point = TransformUtils::RandomPointInside(glm::vec3(2.0f, 4.0f, 0.0f));
        EXPECT_LE(std::abs(point.x), 1.0f);
        EXPECT_LE(std::abs(point.y), 2.0f);
        EXPECT_EQ(point.z, 0.0f);
    }
}

TEST_F(TransformUtilsTest, RescaleOfARectangle) {
    auto* area = Engine::GameObject::Create("Panel")->AddComponent<Engine::RectTransform>();
    struct Case {
        glm::vec2 size;
        int width;
        int height;
        RESCALE_MODE fit;
        glm::vec2 expected;
    };
    // For 100 x 50 into 200 x 200 the ratios are 2 and 4: FIT takes 2 and gives 200 x 100, COVER
    // takes 4 and gives 400 x 200. A zero side on either hand leaves no usable ratio.
    const std::vector<Case> cases = {
        {{100, 50}, 200, 200, RESCALE_MODE::FIT, {200, 100}},
        {{100, 50}, 200, 200, RESCALE_MODE::COVER, {400, 200}},
        {{100, 50}, 50, 50, RESCALE_MODE::FIT, {50, 25}},
        {{100, 50}, 0, 50, RESCALE_MODE::FIT, {100, 50}},   // no target: unchanged
        {{0, 50}, 100, 100, RESCALE_MODE::COVER, {0, 50}},  // no size: unchanged
    };
    for (const auto& c : cases) {
        // Rescale changes the rectangle itself, so the starting size is set again for each case.
        area->SetSizeDelta(c.size);
        TransformUtils::Rescale(area, c.width, c.height, c.fit);
        EXPECT_EQ(area->sizeDelta(), c.expected) << c.width << " x " << c.height;
    }
}

}  // namespace
