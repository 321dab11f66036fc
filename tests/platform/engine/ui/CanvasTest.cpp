/*
 * Checks how canvases scale with the screen, how anchored rectangles are placed inside them, and
 * how group alpha reaches an image. The layout tests build a tree of RectTransforms in canvas
 * units, run a layout pass with UpdateCanvases or ForceUpdateCanvases, and compare the result in
 * screen pixels or with the rectangles' own calculation. Anchors, sizes and positions changed by a
 * test are laid out by the next pass, so the pass has to come before the check.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/graphics/RectTransform.h"
#include "platform/engine/ui/UI.h"

namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::UI::Canvas;
using Engine::UI::CanvasGroup;

class CanvasTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartRuntime();
    }
    // Accepts any component as parent because it uses just the transform, which lets a test hang a
    // rectangle under a plain object too.
    static RectTransform* Child(const char* name, const Engine::Component& parent) {
        auto* object = GameObject::Create(name);
        object->transform()->SetParent(parent.transform(), false);
        return object->AddComponent<RectTransform>();
    }
    // Bottom-left and top-right corners on the screen.
    static std::pair<glm::vec2, glm::vec2> ScreenBox(const RectTransform& area) {
        // Two opposite corners are enough to fix an upright box; the z value is dropped.
        const auto corners = area.GetWorldCorners();
        return {glm::vec2(corners[0]), glm::vec2(corners[2])};
    }
};

TEST_F(CanvasTest, TheScaleFollowsTheScreenFromTheReferenceResolution) {
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    struct Case {
        glm::vec2 screen;
        float match;
        float scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A 1080 x 1080 screen has a width ratio of 1 and a height ratio of 1080 / 1920 = 0.5625.
    // Match 0 takes the width, match 1 the height, and 0.5 gives their geometric mean, the root of
    // 0.5625 = 0.75, where a plain average would give 0.78125. A NaN match counts as 0.
    for (const Case& c : std::vector<Case>{{{2160, 3840}, 0.0f, 2.0f},
                                           {{1080, 1080}, 0.0f, 1.0f},
                                           {{1080, 1080}, 1.0f, 0.5625f},
                                           {{1080, 1080}, 0.5f, 0.75f},
                                           {{1080, 1080}, 3.0f, 0.5625f},  // kept within 0..1
                                           {{1080, 1080}, nan, 1.0f}}) {
        canvas->SetScreenSize(c.screen);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.screen.x << "x" << c.screen.y;
        // The canvas size is in units, not pixels: at scale 0.5625 a screen 1080 pixels wide is
        // 1920 units wide.
        EXPECT_FLOAT_EQ(canvas->canvasSize().x, c.screen.x / c.scale);
    }

    // A minimised window reports no size: the canvas keeps its last one.
    canvas->SetScreenSize({720, 1280});
    // One zero size, one negative side and one NaN side: a single bad side is enough to refuse the
    // size.
    for (const glm::vec2 bad : {glm::vec2(0, 0), glm::vec2(720, -5), glm::vec2(nan, 1280)}) {
        Canvas::UpdateCanvases(bad);
        EXPECT_EQ(canvas->screenSize(), glm::vec2(720, 1280));
    }
    // Without a reference resolution, one unit per pixel.
    canvas->SetReferenceResolution({0.0f, 0.0f});
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(CanvasTest, AnchoredRectanglesFollowTheirParentsOnTheScaledScreen) {
    auto* root = GameObject::Create("Canvas");
    auto* rootArea = root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    // A bar 200 units high along the top, and inside it a box inset by 10 units on every side,
    // and a 100-unit square 20 units from the bar's right edge.
    RectTransform* bar = Child("Bar", *rootArea);
    // The anchors span the full width at the top edge, so a size delta of 0 in x means full width,
    // while 200 in y is the height itself. The pivot at the top makes the bar hang down from the
    // edge.
    bar->SetAnchorMin({0.0f, 1.0f});
    bar->SetAnchorMax({1.0f, 1.0f});
    bar->SetPivot({0.5f, 1.0f});
    bar->SetSizeDelta({0.0f, 200.0f});
    RectTransform* inset = Child("Inset", *bar);
    inset->SetAnchorMin({0.0f, 0.0f});
    inset->SetAnchorMax({1.0f, 1.0f});
    // With stretched anchors the size delta is added to the parent's size: -20 leaves 10 units
    // free on both sides around the centred pivot.
    inset->SetSizeDelta({-20.0f, -20.0f});
    RectTransform* square = Child("Square", *bar);
    // Both anchors meet at the middle of the bar's right edge, and the pivot is on the square's
    // own right edge, so x = -20 is the gap between the two. The size of 100 is the default.
    square->SetAnchorMin({1.0f, 0.5f});
    square->SetAnchorMax({1.0f, 0.5f});
    square->SetPivot({1.0f, 0.5f});
    square->SetAnchoredPosition({-20.0f, 0.0f});

    struct Case {
        glm::vec2 screen;
        float scale;
    };
    for (const Case& c : std::vector<Case>{{{1080, 1920}, 1.0f}, {{2160, 3840}, 2.0f}}) {
        Canvas::UpdateCanvases(c.screen);
        // Lengths below are canvas units times s. At scale 1 the inset runs from (10, 1730) to
        // (1070, 1910), at scale 2 from (20, 3460) to (2140, 3820).
        const float s = c.scale;
        const float top = c.screen.y;
        EXPECT_EQ(ScreenBox(*rootArea), std::make_pair(glm::vec2(0, 0), c.screen));
        EXPECT_EQ(ScreenBox(*bar), std::make_pair(glm::vec2(0, top - 200 * s), c.screen));
        EXPECT_EQ(ScreenBox(*inset), std::make_pair(glm::vec2(10 * s, top - 190 * s),
                                                    glm::vec2(c.screen.x - 10 * s, top - 10 * s)));
        // The bar's middle lies 100 units below the top, so the 100-unit square reaches from 150
        // to 50 units below it.
        EXPECT_EQ(ScreenBox(*square), std::make_pair(glm::vec2(c.screen.x - 120 * s, top - 150 * s),
                                                     glm::vec2(c.screen.x - 20 * s, top - 50 * s)));
        EXPECT_TRUE(inset->ContainsScreenPoint({20 * s, top - 20 * s}));
        // This point is still over the bar, but left of the inset's edge at 10 units.
        EXPECT_FALSE(inset->ContainsScreenPoint({5 * s, top - 20 * s}));
    }

    // Outside a canvas, anchors mean nothing: the rectangle is its size where code put it.
    auto* loose = GameObject::Create("Loose");
    auto* looseArea = loose->AddComponent<RectTransform>();
    RectTransform* stretched = Child("Stretched", *looseArea);
    stretched->SetAnchorMin({0.0f, 0.0f});
    stretched->SetAnchorMax({1.0f, 1.0f});
    stretched->SetSizeDelta({40.0f, 20.0f});
    stretched->transform()->SetLocalPosition({7.0f, 9.0f, 0.0f});
    // A pass is run on purpose, to show that it leaves a rectangle outside a canvas where it is.
    Canvas::ForceUpdateCanvases();
    EXPECT_FALSE(stretched->isAnchored());
    // The size is the bare size delta, 40 x 20, around (7, 9): 7 - 20 = -13 to 27, and 9 - 10 = -1
    // to 19.
    EXPECT_EQ(ScreenBox(*stretched), std::make_pair(glm::vec2(-13, -1), glm::vec2(27, 19)));
}

TEST_F(CanvasTest, AHiddenBranchIsPlacedForTheScreenItIsShownOn) {
    auto* root = GameObject::Create("Canvas");
    auto* rootArea = root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetReferenceResolution({1080.0f, 1920.0f});
    RectTransform* panel = Child("Panel", *rootArea);
    panel->SetAnchorMin({1.0f, 1.0f});
    panel->SetAnchorMax({1.0f, 1.0f});
    panel->SetPivot({1.0f, 1.0f});
    panel->SetSizeDelta({100.0f, 100.0f});
    RectTransform* inner = Child("Inner", *panel);
    // The inner rectangle fills the panel, so both must end up with the same box; a panel placed
    // without its children would show up here.
    inner->SetAnchorMin({0.0f, 0.0f});
    inner->SetAnchorMax({1.0f, 1.0f});
    inner->SetSizeDelta({0.0f, 0.0f});
    panel->gameObject()->SetActive(false);
    Canvas::UpdateCanvases({1080.0f, 1920.0f});
    // Hidden while the screen doubles, shown again: the next pass places it for the new screen.
    Canvas::UpdateCanvases({2160.0f, 3840.0f});
    panel->gameObject()->SetActive(true);
    // The screen size is the same as in the pass before, so a pass that did nothing for an
    // unchanged size would leave the panel at its old place.
    Canvas::UpdateCanvases({2160.0f, 3840.0f});
    // The 100-unit panel is 200 pixels wide at scale 2, in the top right corner: 2160 - 200 = 1960
    // and 3840 - 200 = 3640.
    const auto expected = std::make_pair(glm::vec2(1960, 3640), glm::vec2(2160, 3840));
    EXPECT_EQ(ScreenBox(*panel), expected);
    EXPECT_EQ(ScreenBox(*inner), expected);
}

TEST_F(CanvasTest, TheLayoutPassPlacesEveryRectangleWhereItsOwnAnchorsSayOnEveryChange) {
    // A tree four anchored levels deep, stretched and pinned, with a plain object (no rectangle)
    // and a nested canvas in it: the pass works out each parent's rectangle once on the way down,
    // and must agree exactly with every rectangle asking up the tree itself.
    auto* root = GameObject::Create("Canvas");
    auto* rootArea = root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->SetReferenceResolution({1080.0f, 1920.0f});
    std::vector<RectTransform*> areas;
    RectTransform* parent = rootArea;
    // Anchors differ with depth, and the pivots and sizes are uneven, so a mistake in one term of
    // the placement can't cancel out. The list gets a stretched and a pinned rectangle per level:
    // areas[0] and areas[2] are the two outermost stretched ones, areas[1] is pinned in the first.
    for (int depth = 0; depth < 4; ++depth) {
        RectTransform* stretched = Child("Stretched", *parent);
        stretched->SetAnchorMin({0.1f * static_cast<float>(depth), 0.05f});
        stretched->SetAnchorMax({0.9f, 1.0f - 0.1f * static_cast<float>(depth)});
        stretched->SetSizeDelta({-13.0f, 7.0f});
        stretched->SetPivot({0.3f, 0.7f});
        RectTransform* pinned = Child("Pinned", *stretched);
        pinned->SetAnchorMin({1.0f, 0.0f});
        pinned->SetAnchorMax({1.0f, 0.0f});
        pinned->SetAnchoredPosition({-5.5f, 3.25f});
        areas.push_back(stretched);
        areas.push_back(pinned);
        parent = stretched;
    }
    auto* plain = GameObject::Create("Plain");
    plain->transform()->SetParent(parent->transform(), false);
    plain->transform()->SetLocalPosition({4.0f, 6.0f, 1.0f});
    RectTransform* underPlain = Child("UnderPlain", *plain->transform());
    // This rectangle fills a parent that is not anchored itself, so its size must come from
    // underPlain's own size.
    RectTransform* belowThat = Child("BelowThat", *underPlain);
    belowThat->SetAnchorMin({0.0f, 0.0f});
    belowThat->SetAnchorMax({1.0f, 1.0f});
    belowThat->SetSizeDelta({0.0f, 0.0f});
    // The nested canvas hangs below a pinned rectangle, so the pass has to carry on through a
    // second canvas to reach inNested.
    auto* nested = Child("Nested", *areas[1]);
    nested->gameObject()->AddComponent<Canvas>();
    nested->SetAnchorMax({1.0f, 1.0f});
    RectTransform* inNested = Child("InNested", *nested);
    inNested->SetAnchorMin({0.25f, 0.25f});
    areas.insert(areas.end(), {belowThat, nested, inNested});

    // The comparison is exact, with no tolerance, so the pass and AnchoredLocalPosition must do
    // their arithmetic in the same way. A change to one of them needs the same change in the
    // other.
    const auto expectPlacedByTheirAnchors = [&] {
        for (const RectTransform* area : areas) {
            ASSERT_TRUE(area->isAnchored()) << area->gameObject()->name();
            EXPECT_EQ(glm::vec2(area->transform()->localPosition()), area->AnchoredLocalPosition())
                << area->gameObject()->name();
        }
        // Below a plain object, a rectangle keeps where code put it; its children follow it.
        EXPECT_FALSE(underPlain->isAnchored());
        EXPECT_EQ(underPlain->transform()->localPosition(), glm::vec3(0.0f));
        EXPECT_EQ(plain->transform()->localPosition(), glm::vec3(4.0f, 6.0f, 1.0f));
    };
    Canvas::UpdateCanvases({1080.0f, 1920.0f});
    expectPlacedByTheirAnchors();
    // A new screen, a resized and a moved rectangle: the next pass follows each change.
    Canvas::UpdateCanvases({2000.0f, 1000.0f});
    expectPlacedByTheirAnchors();
    // Changes are made at different levels of the tree, and the forced pass takes no screen size,
    // so the changed rectangles alone must be enough to move what lies below them.
    areas[0]->SetSizeDelta({50.0f, -30.0f});
    areas[2]->SetAnchoredPosition({8.0f, 9.0f});
    underPlain->SetSizeDelta({321.0f, 123.0f});
    Canvas::ForceUpdateCanvases();
    expectPlacedByTheirAnchors();
    // The size delta of belowThat is zero between stretched anchors, so it takes over the new size
    // of underPlain exactly.
    EXPECT_EQ(belowThat->rect().size(), glm::vec2(321.0f, 123.0f));
}

TEST_F(CanvasTest, GroupAlphaMultipliesDownToTheFirstGroupThatIgnoresItsParents) {
    auto* outer = GameObject::Create("Outer");
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    auto* inner = GameObject::Create("Inner");
    inner->transform()->SetParent(outer->transform(), false);
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    auto* icon = GameObject::Create("Icon");
    icon->transform()->SetParent(inner->transform(), false);
    // The image sits two levels below the outer group. No frame or layout pass runs in this test,
    // so the alpha must follow the groups' current settings when it is read.
    const auto* image = icon->AddComponent<Engine::UI::Image>();

    struct Case {
        const char* name;
        float outerAlpha;
        float innerAlpha;
        bool outerEnabled;
        bool innerIgnoresParents;
        float alpha;
    };
    // Two halves multiply to 0.25; ignoring or disabling the outer group leaves the inner 0.5.
    // Values are clamped before the product: 4 and -1 become 1 and 0, which gives 0, and 1 and 2
    // give 1.
    const std::vector<Case> cases = {
        {"nested halves", 0.5f, 0.5f, true, false, 0.25f},
        {"the inner group ignores the outer", 0.5f, 0.5f, true, true, 0.5f},
        {"the outer group is disabled", 0.5f, 0.5f, false, false, 0.5f},
        {"alphas kept within 0..1", 4.0f, -1.0f, true, false, 0.0f},
        {"opaque", 1.0f, 2.0f, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        outerGroup->SetAlpha(c.outerAlpha);
        innerGroup->SetAlpha(c.innerAlpha);
        outerGroup->SetEnabled(c.outerEnabled);
        innerGroup->SetIgnoreParentGroups(c.innerIgnoresParents);
        EXPECT_FLOAT_EQ(image->inheritedAlpha(), c.alpha) << c.name;
    }
}

}  // namespace
