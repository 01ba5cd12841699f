/*
 * Renders text labels headlessly and checks the resulting pixels and the text cache's counters.
 * Label puts a text object into the fixture's scene, Draw renders that scene and returns the
 * image, and LitPixels reduces a box of it to a pixel count and ink bounds. The counters belong to
 * the SdlText inside the fixture's app, which is opened anew for each test, so the cache tests can
 * expect exact counts. The font folder test needs no app and touches only the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "SdlTestSupport.h"
#include "launcher/Block.h"

namespace TarvixTest {
namespace {

using SdlText_Labels = SdlSceneTest;

// Bounds are inclusive, so a height is bottom - top + 1. With nothing lit, top stays above bottom
// and the bounds mean nothing, so check count first.
struct Lit {
    int count = 0;
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};

// Pixels that differ from the background inside a box.
Lit LitPixels(const RgbaImage& img, int x0, int y0, int x1, int y1) {
    Lit lit;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            const auto p = img.At(x, y);
            // Channel sums below 60 count as background: (20, 20, 19) is skipped, (20, 20, 20) is
            // lit, which drops the faintest glyph edges.
            if (p[0] + p[1] + p[2] < 60) continue;
            ++lit.count;
            lit.top = std::min(lit.top, y);
            lit.bottom = std::max(lit.bottom, y);
            lit.left = std::min(lit.left, x);
            lit.right = std::max(lit.right, x);
        }
    return lit;
}

TextLabel* Label(Scene& scene, const char* text, Vec3 position, float height) {
    SceneObject* obj = scene.CreateObject("label");
    obj->SetLocalPosition(position);
    auto* l = obj->AddComponent<TextLabel>();
    l->text = text;
    l->height = height;
    l->color = {1, 1, 1, 1};
    return l;
}

TEST_F(SdlText_Labels, DrawsTheTextCentredAtTheSizeOfItsWorldHeight) {
    // Height 0.5 at 80 px per unit: 40 px from the capitals' top to the descenders' bottom, so digits
    // (capital height, no descender) are about 30 px tall and centred on the object.
    Label(*scene, "88", {0, 3, 0}, 0.5f);
    const RgbaImage img = Draw();
    const Lit lit = LitPixels(img, 0, 0, 450, 800);
    ASSERT_GT(lit.count, 100);
    const int height = lit.bottom - lit.top + 1;
    EXPECT_GE(height, 26);
    EXPECT_LE(height, 34);
    EXPECT_NEAR((lit.top + lit.bottom) / 2.0, 160, 3);  // world y 3 is pixel row 160
    EXPECT_NEAR((lit.left + lit.right) / 2.0, 225, 3);
}

// Bricks size their numbers from a digit's width and ink height; the bold face must keep within them.
TEST_F(SdlText_Labels, BoldDigitsKeepWithinTheWidthAndInkBricksAllowForThem) {
    for (const char* text : {"8", "40", "888", "1000", "9999"}) {
        SCOPED_TRACE(text);
        // A fresh scene keeps the previous text out of the frame; its camera needs the same
        // settings SetUp gave the first one.
        scene = std::make_unique<Scene>();
        scene->camera.Resize(app->Width(), app->Height());
        scene->camera.background = kBackground;
        Label(*scene, text, {0, 0, 0}, 1.0f);  // 80 px from the capitals' top to the descenders' bottom
        const Lit lit = LitPixels(Draw(), 0, 0, 450, 800);
        ASSERT_GT(lit.count, 100);
        const float n = float(std::strlen(text));
        // The allowance grows with the character count: "1000" may take four digit widths, each
        // scaled by the label's 80 px height.
        EXPECT_LE(float(lit.right - lit.left + 1), n * Ostrelle::Tarvix::Block::kDigitWidth * 80);
        EXPECT_LE(float(lit.bottom - lit.top + 1), Ostrelle::Tarvix::Block::kInkShare * 80);
    }
}

TEST_F(SdlText_Labels, WorldScaleGrowsTheTextAndLabelsDrawOverSprites) {
    Sprite("brick", Shape::Rect, {0, 0, 0}, {4, 2, 1}, Rgba{0.2f, 0.2f, 0.8f, 1}, 100);
    TextLabel* label = Label(*scene, "7", {0, 0, 0}, 0.5f);
    // Scale 2 turns 40 px into 80, so the digit should be about 60 px tall; unscaled it would be
    // near 30, well short of the 52 asked for below.
    label->Object().SetLocalScale({2, 2, 1});
    label->color = {1, 1, 0, 1};
    const RgbaImage img = Draw();
    int yellow = 0, top = 1 << 30, bottom = -1;
    for (int y = 300; y < 500; ++y)
        for (int x = 100; x < 350; ++x) {
            const auto p = img.At(x, y);
            // Only nearly pure yellow counts: the brick is about (51, 51, 204), and edge pixels
            // blended with it mostly fall out.
            if (p[0] > 200 && p[1] > 200 && p[2] < 80) {
                ++yellow;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GT(yellow, 100);
    EXPECT_GE(bottom - top + 1, 52);  // twice the size of the unscaled digit
}

TEST_F(SdlText_Labels, CachesEachLineAndMakesANewOneOnlyWhenItChanges) {
    TextLabel* label = Label(*scene, "12", {0, 0, 0}, 0.5f);
    Draw();
    Draw();
    SdlText& text = app->Renderer().Text();
    // LinesMade is a running total, so the second draw must have reused the first one's line.
    // Text, colour, weight and size then each add one.
    EXPECT_EQ(text.LinesMade(), 1u);
    label->text = "11";
    Draw();
    EXPECT_EQ(text.LinesMade(), 2u);
    label->color = {1, 0, 0, 1};
    Draw();
    EXPECT_EQ(text.LinesMade(), 3u);
    label->bold = false;
    Draw();
    EXPECT_EQ(text.LinesMade(), 4u);
    label->height = 0.6f;
    Draw();
    EXPECT_EQ(text.LinesMade(), 5u);
    Draw();
    EXPECT_EQ(text.LinesMade(), 5u);
    // Lines nobody draws any more are let go after a while; the one in use stays.
    for (int i = 0; i < 200; ++i) Draw();
    EXPECT_EQ(text.CachedLines(), 1u);
    // Still five: the line in use was kept throughout, not dropped and made again.
    EXPECT_EQ(text.LinesMade(), 5u);
}

// A label fading out (a floating "+1") is one texture drawn at a falling alpha, not a texture a frame.
TEST_F(SdlText_Labels, AFadingLabelKeepsItsLineAndDrawsFainter) {
    TextLabel* label = Label(*scene, "+1", {0, 0, 0}, 0.5f);
    // Green alone is enough, as the text is white on black: at alpha 0.5 the peak is near 128, at
    // 0.25 near 64.
    auto brightest = [](const RgbaImage& img) {
        int best = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) best = std::max(best, int(img.At(x, y)[1]));
        return best;
    };
    label->color = {1, 1, 1, 1};
    const RgbaImage full = Draw();
    SdlText& text = app->Renderer().Text();
    const std::size_t made = text.LinesMade();
    label->color = {1, 1, 1, 0.5f};
    const RgbaImage half = Draw();
    label->color = {1, 1, 1, 0.25f};
    const RgbaImage quarter = Draw();
    EXPECT_EQ(text.LinesMade(), made) << "the alpha is not part of the line";
    EXPECT_GT(brightest(full), brightest(half));
    EXPECT_GT(brightest(half), brightest(quarter));
    label->color = {1, 1, 1, 1};
    // Every byte must match, so an alpha left on the reused texture by the fainter draws would
    // show here.
    EXPECT_TRUE(Draw().pixels == full.pixels) << "back at full alpha it draws as before";
}

TEST_F(SdlText_Labels, EmptyTextInactiveLabelsAndTinySizesDrawNothing) {
    Label(*scene, "", {0, 0, 0}, 0.5f);
    Label(*scene, "hidden", {0, 2, 0}, 0.5f)->enabled = false;
    // 0.001 x 80 is 0.08 px, too small to draw, so no line may even be made for it.
    Label(*scene, "tiny", {0, -2, 0}, 0.001f);
    const RgbaImage img = Draw();
    EXPECT_EQ(LitPixels(img, 0, 0, 450, 800).count, 0);
    EXPECT_EQ(app->Renderer().Text().LinesMade(), 0u);
}

TEST_F(SdlText_Labels, MissingFontsMeanNoTextButNoFailure) {
    app->Renderer().Text().SetFontDir("/nonexistent-font-folder");
    Label(*scene, "5", {0, 0, 0}, 0.5f);
    Sprite("still drawn", Shape::Rect, {0, 3, 0}, {1, 1, 1}, Rgba{1, 0, 0, 1});
    const RgbaImage img = Draw();
    EXPECT_EQ(LitPixels(img, 150, 350, 300, 450).count, 0);
    EXPECT_TRUE(Near(At(img, 0, 3), Rgba{1, 0, 0, 1}));
}

TEST(SdlText_FontDir, EnvironmentOverridesTheDebianFolder) {
    const char* old = std::getenv("TARVIX_FONT_DIR");
    // Copied before the environment changes, since setenv and unsetenv may invalidate getenv's
    // pointer; afterwards old is only tested for null.
    const std::string saved = old ? old : "";
    unsetenv("TARVIX_FONT_DIR");
    EXPECT_EQ(SdlText::DefaultFontDir(), "") << "each font at its Debian path";
    setenv("TARVIX_FONT_DIR", "/opt/fonts", 1);
    EXPECT_EQ(SdlText::DefaultFontDir(), "/opt/fonts");
    // A variable that was unset is unset again rather than left empty. The checks above are
    // EXPECTs, so this runs even when they fail.
    if (old)
        setenv("TARVIX_FONT_DIR", saved.c_str(), 1);
    else
        unsetenv("TARVIX_FONT_DIR");
}

TEST_F(SdlText_Labels, MeasureMatchesWhatIsDrawn) {
    SdlText& text = app->Renderer().Text();
    const SDL_Point size = text.Measure("Score 120", 40, true);
    const SdlText::Line* line = text.Get("Score 120", 40, true, {255, 255, 255, 255});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(size.x, line->width);
    EXPECT_EQ(size.y, line->height);
    EXPECT_GT(text.Measure("Score 1200", 40, true).x, size.x);
    EXPECT_LT(text.Measure("Score 120", 20, true).x, size.x);
}

}  // namespace
}  // namespace TarvixTest
