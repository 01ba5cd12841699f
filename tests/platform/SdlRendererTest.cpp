#include <gtest/gtest.h>

#include "SdlTestSupport.h"

namespace TarvixTest {
namespace {

constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kGreen{0, 1, 0, 1};
constexpr Rgba kBlue{0, 0, 1, 1};
constexpr Rgba kYellow{1, 1, 0, 1};

using SdlRenderer_Shapes = SdlSceneTest;

struct Probe {
    float x, y;
    bool filled;
};

struct ShapeCase {
    const char* label;
    Shape shape;
    Vec3 position;
    Vec3 scale;
    float rotation;
    std::vector<Probe> probes;  // world points
};

TEST_F(SdlRenderer_Shapes, FillsExactlyTheShapeInTheTransformedUnitSquare) {
    const std::vector<ShapeCase> cases = {
        {"rect 2x1",
         Shape::Rect,
         {0, 0, 0},
         {2, 1, 1},
         0,
         {{0, 0, true},
          {0.9f, 0, true},
          {1.1f, 0, false},
          {0, 0.45f, true},
          {0, 0.55f, false},
          {-0.9f, -0.45f, true}}},
        // Right angle at the local bottom-left: that corner is filled, the opposite one is empty.
        {"right triangle",
         Shape::RightTriangle,
         {-1.5f, 2.5f, 0},
         {1.6f, 1.6f, 1},
         0,
         {{-2.2f, 1.8f, true},
          {-0.8f, 3.2f, false},
          {-0.9f, 1.75f, true},
          {-2.25f, 3.15f, true},
          {-1.2f, 2.8f, false}}},
        // Turned half way round, the right angle sits at the top-right.
        {"right triangle turned 180",
         Shape::RightTriangle,
         {-1.5f, 2.5f, 0},
         {1.6f, 1.6f, 1},
         180,
         {{-0.8f, 3.2f, true}, {-2.2f, 1.8f, false}}},
        {"circle r=1",
         Shape::Circle,
         {1.2f, -2.5f, 0},
         {2, 2, 1},
         0,
         {{1.2f, -2.5f, true},
          {2.1f, -2.5f, true},
          {1.2f, -1.6f, true},
          {1.85f, -1.85f, true},
          {2.1f, -1.6f, false},
          {0.3f, -3.4f, false},
          {2.3f, -2.5f, false}}},
        {"ring r=1 width 0.15",
         Shape::Ring,
         {0, 0, 0},
         {2, 2, 1},
         0,
         {{0, 0, false}, {0.5f, 0, false}, {0.85f, 0, true}, {0, -0.85f, true}, {1.1f, 0, false}}},
        {"diamond",
         Shape::Diamond,
         {0, 0, 0},
         {2, 2, 1},
         0,
         {{0, 0, true}, {0.9f, 0, true}, {0, 0.9f, true}, {0.6f, 0.6f, false}, {-0.6f, -0.6f, false}}},
        // 3x2 with corner radius 0.25 of the shorter side: radius 0.5, circular although the scale is uneven.
        {"rounded rect",
         Shape::RoundedRect,
         {0, 0, 0},
         {3, 2, 1},
         0,
         {{0, 0, true},
          {1.45f, 0, true},
          {0, 0.95f, true},
          {1.45f, 0.95f, false},
          {1.3f, 0.8f, true},
          {-1.45f, -0.95f, false}}},
        // A thin bar turned 90 degrees stands upright.
        {"rect turned 90",
         Shape::Rect,
         {0, 0, 0},
         {2, 0.4f, 1},
         90,
         {{0, 0.9f, true}, {0, -0.9f, true}, {0.9f, 0, false}, {0.3f, 0, false}}},
        {"rect turned 45",
         Shape::Rect,
         {0, 0, 0},
         {2, 2, 1},
         45,
         {{0, 1.35f, true}, {1.35f, 0, true}, {0.95f, 0.95f, false}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        SceneObject* obj = Sprite("s", c.shape, c.position, c.scale, kRed);
        obj->SetLocalRotation(c.rotation);
        if (c.shape == Shape::RoundedRect) obj->GetComponent<SpriteRenderer>()->cornerRadius = 0.25f;
        const RgbaImage img = Draw();
        ASSERT_EQ(img.width, 450);
        ASSERT_EQ(img.height, 800);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(::testing::Message() << "probe (" << p.x << ", " << p.y << ")");
            EXPECT_TRUE(Near(At(img, p.x, p.y), p.filled ? kRed : kBackground));
        }
    }
}

TEST_F(SdlRenderer_Shapes, ChildFollowsTheParentsPositionAndScale) {
    SceneObject* parent = scene->CreateObject("parent");
    parent->SetLocalPosition({1, 1, 0});
    parent->SetLocalScale({2, 2, 1});
    Sprite("child", Shape::Rect, {0.5f, 0, 0}, {0.5f, 0.5f, 1}, kGreen, 0,
           parent);  // world: centre (2, 1), size 1
    const RgbaImage img = Draw();
    EXPECT_TRUE(Near(At(img, 2, 1), kGreen));
    EXPECT_TRUE(Near(At(img, 2.45f, 1.45f), kGreen));
    EXPECT_TRUE(Near(At(img, 2.55f, 1), kBackground));
    EXPECT_TRUE(Near(At(img, 1, 1), kBackground));
}

TEST_F(SdlRenderer_Shapes, HigherOrderDrawsOnTopAndTiesKeepTreeOrder) {
    Sprite("high", Shape::Rect, {-1, 0, 0}, {1, 1, 1}, kBlue, 5);
    Sprite("low", Shape::Rect, {-1, 0, 0}, {1, 1, 1}, kGreen, 0);
    Sprite("first", Shape::Rect, {1, 0, 0}, {1, 1, 1}, kGreen, 3);
    Sprite("second", Shape::Rect, {1, 0, 0}, {1, 1, 1}, kYellow, 3);
    const RgbaImage img = Draw();
    EXPECT_TRUE(Near(At(img, -1, 0), kBlue));
    EXPECT_TRUE(Near(At(img, 1, 0), kYellow));
}

// Circles come from a disc picture per size, drawn apart from the other shapes' geometry: they still land
// in the sprites' order, tinted, round, and a circle of another size between them keeps its place too.
TEST_F(SdlRenderer_Shapes, CirclesKeepTheirPlaceAmongOtherShapesAndStayRound) {
    Sprite("square below", Shape::Rect, {-1, 0, 0}, {1, 1, 1}, kGreen, 0);
    Sprite("ball on it", Shape::Circle, {-1, 0, 0}, {0.6f, 0.6f, 1}, kRed, 1);
    Sprite("square over the ball", Shape::Rect, {-1, 0, 0}, {0.2f, 0.2f, 1}, kBlue, 2);
    Sprite("ball", Shape::Circle, {1, 0, 0}, {0.6f, 0.6f, 1}, kYellow, 3);
    Sprite("larger ball over it", Shape::Circle, {1, 0.4f, 0}, {0.8f, 0.8f, 1}, kBlue, 4);
    Sprite("ball again", Shape::Circle, {1, 1, 0}, {0.3f, 0.3f, 1}, kRed, 5);
    const RgbaImage img = Draw();
    EXPECT_TRUE(Near(At(img, -1, 0), kBlue));
    EXPECT_TRUE(Near(At(img, -1, 0.2f), kRed));
    EXPECT_TRUE(Near(At(img, -1.28f, 0.28f), kGreen)) << "the ball's bounding corner shows what is below";
    EXPECT_TRUE(Near(At(img, 1, -0.2f), kYellow));
    EXPECT_TRUE(Near(At(img, 1, 0.3f), kBlue));
    EXPECT_TRUE(Near(At(img, 1, 1), kRed));
    EXPECT_TRUE(Near(At(img, 1.27f, -0.27f), kBackground));
}

TEST_F(SdlRenderer_Shapes, SkipsInactiveObjectsDisabledSpritesAndClearAlpha) {
    SceneObject* parent = scene->CreateObject("off");
    Sprite("under inactive parent", Shape::Rect, {-1, 2, 0}, {1, 1, 1}, kRed, 0, parent);
    parent->SetActive(false);
    Sprite("disabled", Shape::Rect, {1, 2, 0}, {1, 1, 1}, kRed)->GetComponent<SpriteRenderer>()->enabled =
        false;
    Sprite("clear", Shape::Rect, {-1, -2, 0}, {1, 1, 1}, Rgba{1, 0, 0, 0});
    Sprite("zero scale", Shape::Circle, {1, -2, 0}, {0, 0, 1}, kRed);
    const RgbaImage img = Draw();
    for (auto [x, y] : {std::pair{-1.0f, 2.0f}, {1.0f, 2.0f}, {-1.0f, -2.0f}, {1.0f, -2.0f}})
        EXPECT_TRUE(Near(At(img, x, y), kBackground)) << x << ", " << y;
    EXPECT_EQ(app->Renderer().LastStats().sprites, 2);  // the clear and the zero-sized one are collected
}

TEST_F(SdlRenderer_Shapes, ClearsWithTheCameraBackgroundAndFollowsTheCamera) {
    scene->camera.background = Rgba::Hex(0x336699);
    scene->camera.position = {2, 0, 0};
    Sprite("at origin", Shape::Rect, {0, 0, 0}, {1, 1, 1}, kRed);
    const RgbaImage img = Draw();
    EXPECT_TRUE(Near(img.At(5, 5), Rgba::Hex(0x336699)));
    // The camera moved right by 2 units (160 px): the origin is now left of the centre.
    EXPECT_TRUE(Near(img.At(225 - 160, 400), kRed));
    EXPECT_TRUE(Near(img.At(225, 400), Rgba::Hex(0x336699)));
}

// A framed rectangle hides the world in the bars beside it, never above or below it: a playfield framed in a
// window taller than itself keeps its side walls up to the window's top.
TEST_F(SdlRenderer_Shapes, AFramedViewHidesTheWorldBesideTheFrameOnly) {
    Sprite("across", Shape::Rect, {0, 0, 0}, {8, 14, 1}, kRed);
    struct Case {
        const char* label;
        FloatRect framed;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // Narrower than the window (4.5 x 8 seen): bars beside it.
        {"beside", {-1, -4, 2, 8}, {{0, 0, true}, {0.9f, 3.9f, true}, {-1.5f, 0, false}, {1.5f, -3, false}}},
        // Squatter than the window (4 x 7.1 seen): bars above and below it, the world drawn there too.
        {"above and below", {-2, -3, 4, 6}, {{0, 0, true}, {1.9f, 3.4f, true}, {-1.9f, -3.4f, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        scene->camera.Frame(c.framed);
        const RgbaImage img = Draw();
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(::testing::Message() << "probe (" << p.x << ", " << p.y << ")");
            EXPECT_TRUE(Near(At(img, p.x, p.y), p.filled ? kRed : kBackground));
        }
    }
}

TEST_F(SdlRenderer_Shapes, HalfTransparentColourBlendsOverWhatIsBelow) {
    Sprite("below", Shape::Rect, {0, 0, 0}, {2, 2, 1}, Rgba{1, 1, 1, 1});
    Sprite("above", Shape::Rect, {0, 0, 0}, {1, 1, 1}, Rgba{0, 0, 0, 0.5f});
    const RgbaImage img = Draw();
    EXPECT_TRUE(Near(At(img, 0, 0), Rgba{0.5f, 0.5f, 0.5f, 1}, 3));
}

// Opaque and see-through shapes of one batch go to SDL in runs of each kind; they still land in the
// order they were added, and what was opaque stays opaque.
TEST_F(SdlRenderer_Shapes, OneBatchOfOpaqueAndSeeThroughShapesKeepsItsOrder) {
    app->Renderer().SetOverlay([&](SDL_Renderer* r, int, int) {
        SdlGeometry& g = app->Renderer().Geometry();
        g.AddRect({100, 100, 200, 200}, ToSdlColor(kRed));
        g.AddRect({150, 150, 200, 200}, ToSdlColor(Rgba{0, 0, 1, 0.5f}));
        g.AddRect({200, 200, 50, 50}, ToSdlColor(kGreen));
        g.AddCircle({120, 500}, 40, ToSdlColor(Rgba{1, 1, 1, 0.5f}));
        g.Flush(r);
    });
    const RgbaImage img = Draw();
    EXPECT_TRUE(Near(img.At(120, 120), kRed));
    EXPECT_TRUE(Near(img.At(175, 175), Rgba{0.5f, 0, 0.5f, 1}, 3)) << "blue over red";
    EXPECT_TRUE(Near(img.At(320, 320), Rgba{0, 0, 0.5f, 1}, 3)) << "blue over the background";
    EXPECT_TRUE(Near(img.At(225, 225), kGreen)) << "the last shape is on top";
    EXPECT_TRUE(Near(img.At(120, 500), Rgba{0.5f, 0.5f, 0.5f, 1}, 3));
    for (int x : {120, 175, 225, 320}) EXPECT_EQ(img.At(x, x)[3], 255);
    EXPECT_EQ(img.At(120, 500)[3], 255);
}

TEST_F(SdlRenderer_Shapes, CirclesGetMoreSegmentsWhenLarger) {
    EXPECT_GE(SdlGeometry::CircleSegments(5), 12);
    EXPECT_LT(SdlGeometry::CircleSegments(10), SdlGeometry::CircleSegments(700));
    // A circle across a 1440-wide screen stays within a quarter pixel of round.
    const int n = SdlGeometry::CircleSegments(720);
    EXPECT_LE(720.0 * (1 - std::cos(3.14159265358979 / n)), 0.25 + 1e-6);
}

TEST_F(SdlRenderer_Shapes, OverlayDrawsOverTheWorldWithTheSharedGeometry) {
    Sprite("world", Shape::Rect, {0, 0, 0}, {4, 4, 1}, kRed);
    int seenW = 0, seenH = 0;
    app->Renderer().SetOverlay([&](SDL_Renderer* r, int w, int h) {
        seenW = w;
        seenH = h;
        SdlGeometry& g = app->Renderer().Geometry();
        g.AddRect({200, 380, 50, 40}, ToSdlColor(kBlue));
        g.Flush(r);
        g.AddRoundedRect({0, 0, 100, 60}, 20, ToSdlColor(kGreen));
    });
    const RgbaImage img = Draw();
    EXPECT_EQ(seenW, 450);
    EXPECT_EQ(seenH, 800);
    EXPECT_TRUE(Near(img.At(225, 400), kBlue));
    EXPECT_TRUE(Near(img.At(225, 440), kRed));
    // What the overlay leaves unflushed is still drawn; the rounded corner stays empty.
    EXPECT_TRUE(Near(img.At(50, 30), kGreen));
    EXPECT_TRUE(Near(img.At(1, 1), kBackground));
}

}  // namespace
}  // namespace TarvixTest
