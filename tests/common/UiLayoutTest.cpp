/*
 * Checks how a placement (anchors, pivot, position, size) becomes a rectangle, first alone against
 * a given parent, then through a tree of scene objects under a canvas. Rectangles are x, y, width,
 * height with y growing upwards, so x and y name the bottom-left corner. The tree tests share a
 * fixture that builds one canvas; they hang groups from it and compare the screen rectangle of
 * single objects with the flat node list computed for the whole canvas. The last tests cover which
 * objects and canvases are listed, and in what order.
 */
#include "common/UiLayout.h"

#include <gtest/gtest.h>

#include "common/Canvas.h"
#include "common/CanvasScaler.h"
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiRect.h"

using namespace Ostrelle::Common;

namespace {

// Compares the four numbers separately with non-fatal checks, so one failure still shows the other
// sides. The tolerance is absolute, in the same units as the rectangles.
void ExpectRect(const FloatRect& got, const FloatRect& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

// One table row; the name is put in the trace so that a failure tells which row broke.
struct PlacementCase {
    const char* name;
    UiPlacement p;
    FloatRect want;  // inside the parent {100, 200, 1000, 2000}
};

// Takes five Vec2 in a row, so swapped arguments still compile: the order is anchor min, anchor
// max, pivot, position, size.
UiPlacement Make(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    UiPlacement p;
    p.anchorMin = aMin;
    p.anchorMax = aMax;
    p.pivot = pivot;
    p.anchoredPosition = pos;
    p.sizeDelta = size;
    return p;
}

TEST(UiPlacement, ResolvesPointAndStretchAnchors) {
    // The parent is off the origin and twice as high as wide, so a dropped offset or mixed-up axes
    // change the result. Size is the anchor span plus sizeDelta, and the pivot picks the point
    // held. In the last row the width is 500 + 100 = 600; pivot x 1 holds the right edge at 100 +
    // 750 + 10 = 860, which puts x at 260.
    const FloatRect parent{100, 200, 1000, 2000};
    const PlacementCase cases[] = {
        {"centre point", Make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}), {500, 1150, 200, 100}},
        {"centre point moved",
         Make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {30, -40}, {200, 100}),
         {530, 1110, 200, 100}},
        {"pivot bottom-left at centre",
         Make({.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {200, 100}),
         {600, 1200, 200, 100}},
        {"pivot top-right at centre",
         Make({.5f, .5f}, {.5f, .5f}, {1, 1}, {0, 0}, {200, 100}),
         {400, 1100, 200, 100}},
        {"top-left corner, pivot there",
         Make({0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}),
         {110, 2080, 200, 100}},
        {"bottom-right corner, centre pivot",
         Make({1, 0}, {1, 0}, {.5f, .5f}, {0, 0}, {200, 100}),
         {1000, 150, 200, 100}},
        {"full stretch", Make({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}), {100, 200, 1000, 2000}},
        {"stretch, 40 smaller each way",
         Make({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-80, -80}),
         {140, 240, 920, 1920}},
        {"stretch, moved", Make({0, 0}, {1, 1}, {.5f, .5f}, {5, 7}, {0, 0}), {105, 207, 1000, 2000}},
        {"horizontal stretch along the top",
         Make({0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {-20, 150}),
         {110, 2040, 980, 150}},
        {"middle half", Make({.25f, .25f}, {.75f, .75f}, {0, 0}, {0, 0}, {0, 0}), {350, 700, 500, 1000}},
        {"spread anchors, off-centre pivot",
         Make({.25f, .25f}, {.75f, .75f}, {1, 0}, {10, 0}, {100, 0}),
         {260, 700, 600, 1000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRect(c.p.Resolve(parent), c.want);
    }
}

TEST(UiPlacement, FactoriesAndOffsets) {
    const FloatRect parent{0, 0, 1080, 1920};
    // Insets go left, bottom, right, top: the width is 1080 - 10 - 30 = 1040 and the height 1920 -
    // 20 - 40 = 1860.
    ExpectRect(UiPlacement::Stretch(10, 20, 30, 40).Resolve(parent), {10, 20, 1040, 1860});
    // Height, gap from the top, side inset: y is 1920 - 50 - 200 = 1670.
    ExpectRect(UiPlacement::TopBand(200, 50, 60).Resolve(parent), {60, 1670, 960, 200});
    ExpectRect(UiPlacement::BottomBand(112).Resolve(parent), {0, 0, 1080, 112});
    // The anchor serves as the pivot too, so the rectangle's top centre sits 40 below the parent's
    // top: y is 1920 - 40 - 120 = 1760.
    ExpectRect(UiPlacement::Anchored({0.5f, 1}, {0, -40}, {600, 120}).Resolve(parent), {240, 1760, 600, 120});

    UiPlacement p = UiPlacement::Stretch(10, 20, 30, 40);
    EXPECT_EQ(p.OffsetMin(), (Vec2{10, 20}));
    // Measured from the upper anchor, so insets from the right and top come out negative.
    EXPECT_EQ(p.OffsetMax(), (Vec2{-30, -40}));
    p.pivot = {0, 1};
    // The position depends on the pivot, so it must be worked out again after the pivot changes;
    // the same offsets then give the same rectangle as before.
    p.SetOffsets({10, 20}, {-30, -40});
    ExpectRect(p.Resolve(parent), {10, 20, 1040, 1860});
}

// Each test gets a fresh scene with one canvas; root and canvas point into that scene and are
// valid only as long as it is.
class UiTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = UiBuilder::CreateCanvas(scene, "Canvas");
        canvas = root->GetComponent<Canvas>();
    }
    Scene scene;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

// A button hanging from the top of the screen keeps its place and proportion on every phone shape.
TEST_F(UiTree, PointAnchoredRectScalesWithTheCanvas) {
    UiBuilder ui(*root);
    SceneObject* top = ui.Group("Top", UiPlacement::Anchored({0.5f, 1}, {0, -100}, {540, 200}));
    struct Case {
        Vec2 screen;
        FloatRect want;
    } cases[] = {
        {{1080, 1920}, {270, 1620, 540, 200}},
        {{450, 800}, {112.5f, 675, 225, 83.333f}},
        {{1440, 3120}, {360, 2720, 720, 266.667f}},  // width fit: scale 4/3
    };
    // At 450x800 the scale is 450 / 1080 = 0.41667, so the width of 540 becomes 225 and the gap of
    // 100 becomes 41.667.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
        ExpectRect(*UiLayout::ScreenRect(*top, c.screen), c.want, 1e-2f);
    }
}

TEST_F(UiTree, ChildrenLayOutInsideTheirParentAndScaleAboutThePivot) {
    UiBuilder ui(*root);
    SceneObject* panel = ui.Group("Panel", UiPlacement::Center({0, 0}, {800, 1000}));
    SceneObject* inner = ui.Into(*panel).Group("Inner", UiPlacement::Stretch(100, 100, 100, 100));
    SceneObject* corner = ui.Into(*inner).Group("Corner", UiPlacement::Anchored({1, 1}, {0, 0}, {50, 50}));
    SceneObject* bare = scene.CreateObject("NoRect", inner);  // fills its parent

    const Vec2 screen{1080, 1920};
    // Worked out by hand at scale 1: the panel starts at (1080 - 800) / 2 = 140, the inner group
    // 100 further in, and the corner ends at the inner group's top right, (840, 1360).
    ExpectRect(*UiLayout::ScreenRect(*panel, screen), {140, 460, 800, 1000});
    ExpectRect(*UiLayout::ScreenRect(*inner, screen), {240, 560, 600, 800});
    ExpectRect(*UiLayout::ScreenRect(*corner, screen), {790, 1310, 50, 50});
    ExpectRect(*UiLayout::ScreenRect(*bare, screen), {240, 560, 600, 800});

    // Half scale on the panel: the subtree shrinks towards the panel's centre (540, 960).
    panel->SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(*UiLayout::ScreenRect(*panel, screen), {340, 710, 400, 500});
    ExpectRect(*UiLayout::ScreenRect(*inner, screen), {390, 760, 300, 400});
    // The corner's x was 250 right of the panel's centre and is now 125: 540 + 125 = 665.
    ExpectRect(*UiLayout::ScreenRect(*corner, screen), {665, 1135, 25, 25});

    // Compute gives the same rectangles, in paint order, with the text scale.
    const auto nodes = UiLayout::Compute(*canvas, screen);
    // Fatal on a mismatch, because the lines below index into the list. The canvas itself is node
    // 0, and parent is an index into this same list, so 2 means the inner group.
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_EQ(nodes[1].object, panel);
    EXPECT_EQ(nodes[3].object, corner);
    EXPECT_EQ(nodes[3].parent, 2);
    ExpectRect(nodes[3].rect, {665, 1135, 25, 25});
    EXPECT_FLOAT_EQ(nodes[3].scale, 0.5f);
}

TEST_F(UiTree, InactiveObjectsAreLeftOut) {
    UiBuilder ui(*root);
    SceneObject* a = ui.Group("A", UiPlacement::Stretch());
    ui.Into(*a).Group("A1", UiPlacement::Stretch());
    ui.Group("B", UiPlacement::Stretch());
    a->SetActive(false);
    const auto nodes = UiLayout::Compute(*canvas, {1080, 1920});
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1].object->name, "B");
    // A1 is itself still active; an inactive ancestor is enough to leave it without a rectangle.
    EXPECT_FALSE(UiLayout::ScreenRect(*a->Child(0), {1080, 1920}));
    root->SetActive(false);
    EXPECT_TRUE(UiLayout::Compute(*canvas, {1080, 1920}).empty());
    EXPECT_TRUE(UiLayout::Canvases(scene).empty());
}

TEST_F(UiTree, CanvasesPaintBySortingOrderThenSceneOrder) {
    // Created before the third canvas but sorted after it, so creation order alone would fail the
    // checks below.
    SceneObject* second = UiBuilder::CreateCanvas(scene, "Dialogs", 5);
    SceneObject* third = UiBuilder::CreateCanvas(scene, "AlsoZero", 0);
    // A canvas inside another is part of the outer tree.
    UiBuilder::CreateCanvas(scene, "Inner", 99, {1080, 1920}, 0, root);
    const auto list = UiLayout::Canvases(scene);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(&list[0]->Object(), root);
    EXPECT_EQ(&list[1]->Object(), third);
    EXPECT_EQ(&list[2]->Object(), second);
}

}  // namespace
