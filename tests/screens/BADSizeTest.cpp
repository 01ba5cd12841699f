/*
 * Checks how the banner band gets its size from the screen: first the plain calculation, then the
 * component that applies it to a UiRect on each frame, and last the result in screen pixels under
 * a scaled canvas. Screens with a height to width ratio of 1.65 or less keep the size from the
 * layout.
 */
#include "screens/BADSize.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiLayout.h"
#include "common/UiRect.h"

using namespace Ostrelle::Common;
using Ostrelle::Plus::BADSize;

namespace {

struct BandCase {
    int w, h;
    bool sized;
    Vec2 band;
};

// The heights follow from two truncated divisions. For 1080x1920, 10 * 1920 / 1080 = 17.78 is cut
// to 17, and 1920 / 17 = 112.9 is cut to 112.
const BandCase kCases[] = {
    {1080, 1920, true, {1080, 112}}, {720, 1280, true, {720, 75}},
    {1440, 2560, true, {1440, 150}}, {1080, 1800, true, {1080, 112}},  // k = 16: 16.67 truncates
    {1080, 2340, true, {1080, 111}},                                   // 111.43: the remainder is dropped
    {1080, 2400, true, {1080, 109}}, {1000, 1650, false, {}},          // exactly 1.65: left alone
    {768, 1024, false, {}},
};

TEST(BADSize, SizesTheBandFromTheScreen) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        // Starts at a value no band can have, which shows that an unsized screen leaves the output
        // untouched.
        Vec2 size{-1, -1};
        EXPECT_EQ(BADSize::BandSize(c.w, c.h, size), c.sized);
        EXPECT_EQ(size, c.sized ? c.band : Vec2(-1, -1));
    }
}

TEST(BADSize, OnTheBandObjectEveryFrame) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Scene scene;
        scene.camera.Resize(c.w, c.h);
        SceneObject* band = scene.CreateObject("BannerBand");
        auto* rt = band->AddComponent<UiRect>(UiPlacement::BottomBand(140));
        // Pivot and position start out wrong on purpose: the component must reset them for every
        // screen, even where it leaves the size alone.
        rt->pivot = {0.2f, 0.7f};
        rt->anchoredPosition = {30, 40};
        rt->sizeDelta = {0, 140};
        auto* size = band->AddComponent<BADSize>();
        scene.RunFrame(1.0 / 60);
        EXPECT_EQ(size->imgRT, rt);
        EXPECT_EQ(rt->pivot, (Vec2{0.5f, 0}));
        EXPECT_EQ(rt->anchoredPosition, (Vec2{0, 0}));
        EXPECT_EQ(rt->sizeDelta, c.sized ? c.band : Vec2(0, 140))
            << "the layout's size is kept at 1.65 or less";
    }
}

TEST(BADSize, FollowsEveryResize) {
    Scene scene;
    scene.camera.Resize(1080, 1920);
    SceneObject* band = scene.CreateObject("BannerBand");
    auto* rt = band->AddComponent<UiRect>(UiPlacement::BottomBand(140));
    band->AddComponent<BADSize>();
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(rt->sizeDelta, (Vec2{1080, 112}));
    scene.camera.Resize(1080, 2400);
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(rt->sizeDelta, (Vec2{1080, 109}));
    // The component has to remember the layout's 140; merely skipping the update would leave the
    // 109 of the previous screen.
    scene.camera.Resize(768, 1024);
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(rt->sizeDelta, (Vec2{0, 140})) << "back to the layout's size, as a fresh start at 3:4 has it";
}

// Under the game's scaled canvas the band is the screen's pixels, not pixels read as canvas units.
TEST(BADSize, OnAScaledCanvasTheBandHasTheScreensPixels) {
    struct Case {
        int w, h;
        Vec2 pixels;
    };
    const Case cases[] = {{450, 800, {450, 47}}, {1080, 2340, {1080, 111}}, {390, 844, {390, 40}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Scene scene;
        scene.camera.Resize(c.w, c.h);
        UiBuilder ui(*UiBuilder::CreateCanvas(scene, "Canvas"));
        SceneObject* band = ui.Group("BannerBand", UiPlacement::Anchored({0.5f, 0}, {0, 0}, {1080, 100}));
        band->AddComponent<BADSize>();
        scene.RunFrame(1.0 / 60);
        const std::optional<FloatRect> rect = UiLayout::ScreenRect(*band);
        // Without a rectangle the checks below would read an empty optional.
        ASSERT_TRUE(rect);
        // Compared with a tolerance, since the size is converted to canvas units and back in
        // floating point.
        EXPECT_NEAR(rect->width, c.pixels.x, 0.01f);
        EXPECT_NEAR(rect->height, c.pixels.y, 0.01f);
        EXPECT_NEAR(rect->x, 0, 0.01f);
        EXPECT_NEAR(rect->y, 0, 0.01f) << "on the bottom edge";
    }
}

}  // namespace
