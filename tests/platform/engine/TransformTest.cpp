#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "harness/Harness.h"
#include "platform/engine/Runtime.h"

namespace {

using Engine::GameObject;
using Engine::Transform;

// The world placement worked out from scratch, walking the parents from the root down.
struct Placement {
    glm::mat4 matrix{1.0f};
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

Placement Expected(const Transform& node) {
    std::vector<const Transform*> chain;
    for (const Transform* at = &node; at != nullptr; at = at->parent()) {
        chain.insert(chain.begin(), at);
    }
    Placement placement;
    glm::mat4 parentMatrix(1.0f);
    for (const Transform* at : chain) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), at->localPosition()) *
                                glm::mat4_cast(at->localRotation()) *
                                glm::scale(glm::mat4(1.0f), at->localScale());
        parentMatrix = placement.matrix;
        placement.matrix = at == chain.front() ? local : placement.matrix * local;
        placement.rotation =
            at == chain.front() ? at->localRotation() : placement.rotation * at->localRotation();
        placement.scale =
            at == chain.front() ? at->localScale() : placement.scale * at->localScale();
        placement.position = at == chain.front()
                                 ? at->localPosition()
                                 : glm::vec3(parentMatrix * glm::vec4(at->localPosition(), 1.0f));
    }
    return placement;
}

// Reads every world value, so that whatever is kept is kept from before a change.
void ReadAll(const Transform& node) {
    (void)node.localToWorldMatrix();
    (void)node.position();
    (void)node.rotation();
    (void)node.lossyScale();
    (void)node.InverseTransformPoint(glm::vec3(1.0f, 2.0f, 3.0f));
}

void ExpectPlacedFromScratch(const Transform& node, const std::string& what) {
    const Placement expected = Expected(node);
    EXPECT_EQ(node.localToWorldMatrix(), expected.matrix) << what << ": " << node.name();
    EXPECT_EQ(node.position(), expected.position) << what << ": " << node.name();
    EXPECT_EQ(node.rotation(), expected.rotation) << what << ": " << node.name();
    EXPECT_EQ(node.lossyScale(), expected.scale) << what << ": " << node.name();
    const glm::vec3 point(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(node.InverseTransformPoint(point),
              glm::vec3(glm::inverse(expected.matrix) * glm::vec4(point, 1.0f)))
        << what << ": " << node.name();
}

class TransformTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }

    // A fresh runtime with root > parent > child > grandchild and another object apart, every
    // world value read once.
    void Build() {
        StartRuntime();
        root = Make("root", nullptr, {1.0f, 0.0f, 0.0f});
        parent = Make("parent", root, {0.0f, 2.0f, 0.0f});
        child = Make("child", parent, {0.0f, 0.0f, 3.0f});
        grandchild = Make("grandchild", child, {0.5f, 0.5f, 0.5f});
        other = Make("other", nullptr, {-4.0f, 1.0f, 2.0f});
        other->SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(1.0f, 0.0f, 0.0f)));
        other->SetLocalScale({2.0f, 0.5f, 1.0f});
        for (Transform* node : {root, parent, child, grandchild, other}) {
            ReadAll(*node);
        }
    }

    static Transform* Make(const std::string& name, Transform* under, glm::vec3 local) {
        Transform* node = GameObject::Create(name)->transform();
        node->SetParent(under, false);
        node->SetLocalPosition(local);
        return node;
    }

  public:  // for the changes the cases make
    Transform* root = nullptr;
    Transform* parent = nullptr;
    Transform* child = nullptr;
    Transform* grandchild = nullptr;
    Transform* other = nullptr;
};

TEST_F(TransformTest, DescendantsFollowEveryChangeAboveThem) {
    struct Case {
        std::string what;
        std::function<void(TransformTest&)> change;
    };
    const glm::quat turn = glm::angleAxis(1.1f, glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f)));
    const std::vector<Case> cases = {
        {"the parent moves",
         [](TransformTest& t) {
             t.parent->SetLocalPosition({5, -1, 2});
         }},
        {"the parent turns", [turn](TransformTest& t) { t.parent->SetLocalRotation(turn); }},
        {"the parent turns by angles",
         [](TransformTest& t) {
             t.parent->SetLocalEulerAngles({10, 45, -30});
         }},
        {"the parent scales",
         [](TransformTest& t) {
             t.parent->SetLocalScale({2, 3, 0.5f});
         }},
        {"the parent is placed in the world",
         [](TransformTest& t) {
             t.parent->SetPosition({7, 7, 7});
         }},
        {"the parent looks elsewhere",
         [](TransformTest& t) {
             t.parent->LookAt({0, 9, -9});
         }},
        {"the parent takes another's placement",
         [](TransformTest& t) { t.parent->CopyLocalFrom(*t.other); }},
        {"the root moves",
         [](TransformTest& t) {
             t.root->Translate({0, 0, -6});
         }},
        {"the root turns", [turn](TransformTest& t) { t.root->SetRotation(turn); }},
        {"the child moves to another parent",
         [](TransformTest& t) { t.child->SetParent(t.other, false); }},
        {"the child moves to another parent, keeping its place",
         [](TransformTest& t) { t.child->SetParent(t.other, true); }},
        {"the child moves to another parent, which then moves",
         [](TransformTest& t) {
             t.child->SetParent(t.other, true);
             t.other->SetLocalPosition({3, 3, 3});
         }},
        {"the child leaves its parent",
         [](TransformTest& t) { t.child->SetParent(nullptr, false); }},
        {"the parent moves, then the child's old parent moves after it left",
         [](TransformTest& t) {
             t.child->SetParent(t.other, false);
             t.parent->SetLocalScale({9, 9, 9});
         }},
    };
    for (const auto& c : cases) {
        Build();
        c.change(*this);
        for (const Transform* node : {child, grandchild}) {
            ExpectPlacedFromScratch(*node, c.what);
        }
    }
}

TEST_F(TransformTest, KeepingThePlaceWhenReparentedKeepsTheWorldValues) {
    // Read before and after a turn of the old parent, then kept through the move (the new
    // parent's skewing scale bends the grandchild's offset, so the child is the one compared).
    const glm::vec3 before = child->position();
    parent->SetLocalRotation(glm::angleAxis(0.4f, glm::vec3(1.0f, 0.0f, 0.0f)));
    const glm::vec3 turned = child->position();
    const glm::quat facing = child->rotation();
    EXPECT_GT(glm::distance(turned, before), 0.5f);
    child->SetParent(other, true);
    EXPECT_NEAR(glm::distance(child->position(), turned), 0.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(child->rotation(), facing)), 1.0f, 1e-5f);
    const glm::vec3 grandchildThere = grandchild->position();
    other->SetLocalPosition(other->localPosition() + glm::vec3(0.0f, 10.0f, 0.0f));
    EXPECT_NEAR(child->position().y, turned.y + 10.0f, 1e-4f);
    EXPECT_NEAR(grandchild->position().y, grandchildThere.y + 10.0f, 1e-4f);
}

TEST_F(TransformTest, ADestroyedParentNoLongerPlacesWhatItHeld) {
    // The child moved out before its parent went keeps its place and follows its new parent; the
    // parent's own parent moves its other children as before.
    Transform* sibling = Make("sibling", root, {0.0f, -1.0f, 0.0f});
    ReadAll(*sibling);
    child->SetParent(other, true);
    const glm::vec3 kept = grandchild->position();
    runtime().DestroyImmediate(parent->gameObject());
    Step();
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_EQ(grandchild->position(), kept);
    other->SetLocalPosition({0.0f, 0.0f, 0.0f});
    root->SetLocalPosition({0.0f, 5.0f, 0.0f});
    for (const Transform* node : {child, grandchild, sibling}) {
        ExpectPlacedFromScratch(*node, "after the parent was destroyed");
    }
    EXPECT_EQ(sibling->position(), glm::vec3(0.0f, 4.0f, 0.0f));

    // A subtree whose root is destroyed leaves its parent: until it is freed at the end of the
    // frame, it reads as placed on its own.
    Transform* leaf = Make("leaf", sibling, {1.0f, 1.0f, 1.0f});
    ReadAll(*leaf);
    runtime().DestroyImmediate(sibling->gameObject());
    ExpectPlacedFromScratch(*leaf, "after its parent left the tree");
    EXPECT_EQ(leaf->position(), glm::vec3(1.0f, 0.0f, 1.0f));
}

TEST_F(TransformTest, ValuesWorkedOutBetweenChangesFollowTheNextChange) {
    // A change walks only the children that worked out a world value since the last one: read
    // the grandchild through one value alone, between two moves of the root that nothing read.
    struct Read {
        std::string what;
        std::function<void(Transform&)> read;
    };
    const std::vector<Read> reads = {
        {"the matrix", [](Transform& t) { (void)t.localToWorldMatrix(); }},
        {"the position", [](Transform& t) { (void)t.position(); }},
        {"the rotation", [](Transform& t) { (void)t.rotation(); }},
        {"the scale", [](Transform& t) { (void)t.lossyScale(); }},
        {"a point brought back",
         [](Transform& t) {
             (void)t.InverseTransformPoint({1.0f, 0.0f, 0.0f});
         }},
        {"a turn set in the world",
         [](Transform& t) { t.SetRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1))); }},
    };
    const glm::quat turn = glm::angleAxis(0.9f, glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f)));
    for (const auto& r : reads) {
        Build();
        root->SetLocalPosition({4, 0, 0});
        root->SetLocalRotation(turn);
        r.read(*grandchild);
        root->SetLocalScale({2, 2, 2});
        parent->SetLocalRotation(glm::inverse(turn));
        for (const Transform* node : {child, grandchild}) {
            ExpectPlacedFromScratch(*node, r.what);
        }
    }
}

TEST_F(TransformTest, LookingAtTheSamePointAgainFollowsWhatChangedMeanwhile) {
    // Forward points at the target whatever happened since the last look: the object moved, its
    // parent turned, another up was asked for, or its own rotation was set.
    const auto facing = [](const Transform& node, glm::vec3 target) {
        return glm::dot(node.forward(), glm::normalize(target - node.position()));
    };
    const glm::vec3 target(3.0f, -2.0f, 9.0f);
    // On its parent's origin: the parent's turn leaves it where it is, turned with it.
    child->SetLocalPosition(glm::vec3(0.0f));
    // Up as close to the world's up as it can be: the side stays level.
    const auto level = [](const Transform& node) { return node.right().y; };
    child->LookAt(target);
    EXPECT_NEAR(facing(*child, target), 1.0f, 1e-5f);
    EXPECT_NEAR(level(*child), 0.0f, 1e-5f);

    parent->SetLocalRotation(glm::angleAxis(1.2f, glm::vec3(0.0f, 1.0f, 0.0f)));
    child->LookAt(target);
    EXPECT_NEAR(facing(*child, target), 1.0f, 1e-5f);
    EXPECT_NEAR(level(*child), 0.0f, 1e-5f);

    child->SetLocalRotation(glm::angleAxis(2.0f, glm::vec3(1.0f, 0.0f, 0.0f)));
    child->LookAt(target);
    EXPECT_NEAR(facing(*child, target), 1.0f, 1e-5f);
    EXPECT_NEAR(level(*child), 0.0f, 1e-5f);

    child->LookAt(target, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(facing(*child, target), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(child->up(), glm::vec3(1.0f, 0.0f, 0.0f)),
                std::sqrt(1.0f - std::pow(glm::normalize(target - child->position()).x, 2.0f)),
                1e-5f);

    child->SetPosition({-5.0f, 4.0f, 1.0f});
    child->LookAt(target, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(facing(*child, target), 1.0f, 1e-5f);
}

}  // namespace
