// Off-screen targets: the scene drawn into one reads back as the screen shows it, at the target's own size,
// and drawing there leaves the screen's own frame alone.
#include "platform/sdl/SdlFrameCapture.h"

#include <gtest/gtest.h>

#include "SdlTestSupport.h"

namespace TarvixTest {
namespace {

constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kBlue{0, 0, 1, 1};

std::array<std::uint8_t, 3> Rgb(const RgbImage& img, int x, int y) {
    const std::size_t i = (std::size_t(y) * img.width + x) * 3;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}

using SdlFrameCapture_Targets = SdlSceneTest;

TEST_F(SdlFrameCapture_Targets, ReadsBackWhatTheScreenShowsAtTheTargetsOwnSize) {
    // Red over the left half of the view, blue over the top-right quarter.
    const FloatRect view = scene->camera.VisibleRect();
    Sprite("Left", Shape::Rect, {view.x + view.width / 4, 0, 0}, {view.width / 2, view.height, 1}, kRed);
    Sprite("TopRight", Shape::Rect, {view.x + view.width * 0.75f, view.height / 4, 0},
           {view.width / 2, view.height / 2, 1}, kBlue);
    SdlFrameCapture capture(app->Renderer());

    const RgbaImage screen = Draw();
    std::unique_ptr<IRenderTarget> same = capture.CreateTarget(app->Width(), app->Height());
    ASSERT_TRUE(same);
    same->Render(*scene);
    const RgbImage full = same->Read();
    ASSERT_EQ(full.width, screen.width);
    ASSERT_EQ(full.height, screen.height);
    int differ = 0;
    for (int y = 0; y < full.height; y += 7)
        for (int x = 0; x < full.width; x += 7) {
            const auto a = Rgb(full, x, y);
            const auto b = screen.At(x, y);
            differ += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    EXPECT_EQ(differ, 0);

    // A smaller target holds the same picture scaled down.
    std::unique_ptr<IRenderTarget> small = capture.CreateTarget(90, 160);
    small->Render(*scene);
    const RgbImage s = small->Read();
    ASSERT_EQ(s.width, 90);
    ASSERT_EQ(s.height, 160);
    EXPECT_EQ(Rgb(s, 20, 80), (std::array<std::uint8_t, 3>{255, 0, 0}));
    EXPECT_EQ(Rgb(s, 70, 20), (std::array<std::uint8_t, 3>{0, 0, 255}));
    EXPECT_EQ(Rgb(s, 70, 140), (std::array<std::uint8_t, 3>{0, 0, 0}));

    // The screen's frame is untouched by drawing off screen.
    const RgbaImage after = app->ReadFrame();
    EXPECT_EQ(after.pixels, screen.pixels);
}

TEST_F(SdlFrameCapture_Targets, NoTargetOfNoSize) {
    SdlFrameCapture capture(app->Renderer());
    EXPECT_EQ(capture.CreateTarget(0, 100), nullptr);
}

}  // namespace
}  // namespace TarvixTest
