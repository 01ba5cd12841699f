/*
 * Checks how a canvas turns a screen size into a scale factor, against a reference of 1080 x 1920.
 * The first two tests ask the scaler directly, for blends of the two fits and for input out of
 * range; the last goes through Canvas and UiLayout to see that the same factor reaches the layout.
 */
#include "common/CanvasScaler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/Canvas.h"
#include "common/Scene.h"
#include "common/UiLayout.h"

using namespace Ostrelle::Common;

namespace {

struct ScaleCase {
    float w, h;
};

// Width fit, height fit, and halfway: the geometric mean of the two (the blend is in log space).
TEST(CanvasScaler, BlendsWidthAndHeightFitInLogSpace) {
    const ScaleCase cases[] = {{450, 800}, {1080, 1920}, {1440, 3120}, {768, 1024}};
    Scene scene;
    auto* s = scene.CreateObject("Canvas")->AddComponent<CanvasScaler>();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        const float byWidth = c.w / 1080, byHeight = c.h / 1920;
        s->matchWidthOrHeight = 0;
        EXPECT_NEAR(s->ScaleFactor({c.w, c.h}), byWidth, 1e-5f);
        s->matchWidthOrHeight = 1;
        EXPECT_NEAR(s->ScaleFactor({c.w, c.h}), byHeight, 1e-5f);
        // Halfway in log space is the square root of the product, not the plain average.
        s->matchWidthOrHeight = 0.5f;
        EXPECT_NEAR(s->ScaleFactor({c.w, c.h}), std::sqrt(byWidth * byHeight), 1e-5f);
    }
    // Spot values, so a formula slip in both places cannot hide.
    s->matchWidthOrHeight = 0.5f;
    // 1440 / 1080 = 1.3333 and 3120 / 1920 = 1.625; the square root of their product, 2.1667, is
    // 1.47196.
    EXPECT_NEAR(s->ScaleFactor({1440, 3120}), 1.47196f, 1e-4f);
    EXPECT_NEAR(s->ScaleFactor({768, 1024}), 0.61584f, 1e-4f);
    s->matchWidthOrHeight = 0.25f;
    // A match of 0.25 leaves three quarters of the weight on the width, so the width fit takes the
    // exponent 0.75.
    EXPECT_NEAR(s->ScaleFactor({768, 1024}), std::pow(0.711111f, 0.75f) * std::pow(0.533333f, 0.25f), 1e-4f);
}

TEST(CanvasScaler, OutOfRangeMatchIsClampedAndEmptyScreensScaleOne) {
    Scene scene;
    auto* s = scene.CreateObject("Canvas")->AddComponent<CanvasScaler>();
    s->matchWidthOrHeight = 3;
    // 3 counts as 1, the pure height fit; below, -1 counts as 0, the pure width fit.
    EXPECT_NEAR(s->ScaleFactor({768, 1024}), 1024.0f / 1920, 1e-5f);
    s->matchWidthOrHeight = -1;
    EXPECT_NEAR(s->ScaleFactor({768, 1024}), 768.0f / 1080, 1e-5f);
    // A zero width has no usable fit, as its logarithm is not finite; the factor falls back to 1.
    EXPECT_EQ(s->ScaleFactor({0, 800}), 1.0f);
}

// The canvas covers the screen; its size in canvas units keeps the fitted side at the reference.
TEST(CanvasScaler, CanvasRootCoversTheScreen) {
    Scene scene;
    SceneObject* root = scene.CreateObject("Canvas");
    auto* scaler = root->AddComponent<CanvasScaler>();
    auto* canvas = root->AddComponent<Canvas>();
    for (const Vec2 screen : {Vec2{450, 800}, Vec2{1440, 3120}, Vec2{768, 1024}}) {
        for (const float match : {0.0f, 1.0f}) {
            scaler->matchWidthOrHeight = match;
            const auto nodes = UiLayout::Compute(*canvas, screen);
            ASSERT_EQ(nodes.size(), 1u);
            EXPECT_EQ(nodes[0].rect, (FloatRect{0, 0, screen.x, screen.y}));
            const float k = canvas->ScaleFactor(screen);
            // Dividing by the factor gives canvas units: at match 0 a 450 px width has the factor
            // 450 / 1080, which gives back 1080.
            EXPECT_NEAR(match == 0 ? screen.x / k : screen.y / k, match == 0 ? 1080 : 1920, 1e-2f);
        }
    }
}

}  // namespace
