// The end-of-game capture and the two shares, against a fake off-screen target and a recording share sheet.
#include "screens/ShareManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/FrameCapture.h"
#include "common/Localization.h"
#include "common/Scene.h"
#include "common/Services.h"
#include "common/ShareSheet.h"
#include "screens/TakeShot.h"
#include "support/LogCapture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Plus;

namespace {

// Keeps what was shared in call order, so a test can check how often something went out as well as
// what; an empty vector means nothing was shared.
class RecordingSheet : public IShareSheet {
public:
    void ShareImage(const RgbImage& image) override { images.push_back(image); }
    void ShareText(const std::string& text) override { texts.push_back(text); }
    std::vector<RgbImage> images;
    std::vector<std::string> texts;
};

// Each render paints the target with the number of renders so far, so a test can tell captures apart.
class CountingCapture : public IFrameCapture {
public:
    // A target counts into the CountingCapture that made it, so the totals run on across targets
    // of different sizes. Render and Read need that capture to be alive.
    struct Target : IRenderTarget {
        Target(CountingCapture& c, int w, int h) : capture(c), w(w), h(h) {}
        int Width() const override { return w; }
        int Height() const override { return h; }
        // The first render gives shade 1, so 0 marks a target that was never rendered. The cast
        // would wrap at the 256th render, far beyond what these tests do.
        void Render(const Scene&) override { shade = std::uint8_t(++capture.renders); }
        RgbImage Read() override {
            ++capture.reads;
            // Three bytes a pixel, all of one shade: 300 by 500 gives 450000 bytes. Casting w
            // first makes the whole product a size_t.
            return {w, h, std::vector<std::uint8_t>(std::size_t(w) * h * 3, shade)};
        }
        CountingCapture& capture;
        int w, h;
        std::uint8_t shade = 0;
    };
    std::unique_ptr<IRenderTarget> CreateTarget(int w, int h) override {
        // One entry for each target made, so a capture that reuses its target shows up as no new
        // entry.
        sizes.push_back({w, h});
        return std::make_unique<Target>(*this, w, h);
    }
    int renders = 0, reads = 0;
    std::vector<std::pair<int, int>> sizes;
};

class Sharing : public ::testing::Test {
protected:
    void SetUp() override {
        // The fakes and the camera size must be in place before the objects are built and woken,
        // because the first target is already made, at 300 by 500, by the time SetUp ends.
        Services::Reset();
        sheet = std::make_shared<RecordingSheet>();
        capture = std::make_shared<CountingCapture>();
        Services::Set<IShareSheet>(sheet);
        Services::Set<IFrameCapture>(capture);
        scene.camera.Resize(300, 500);
        Ostrelle::Tarvix::ScreenSettings links;
        // Each base ends exactly where its app id is appended, with no separator added between
        // them.
        links.googlePlayUrl = "https://play.example/?id=";
        links.googlePlayAppId = "com.ostrelle.tarvix";
        links.appStoreUrl = "https://apps.example/id";
        links.appStoreAppId = "123";
        share = ShareManager::Build(scene, links);
        shot = scene.CreateObject("TakeShot")->AddComponent<TakeShot>();
        scene.WakeAll();
    }
    // The localisation is shared by the whole process and one test replaces its table, so the
    // default texts are loaded again for whichever test runs next.
    void TearDown() override {
        Localization::Get().Reset();
        Localization::Get().LoadDefault();
        Services::Reset();
    }
    void Capture() {
        shot->StartRoutine(shot->CRCaptureScreenshot(0.01f));
        // Six frames make 0.1 s, ten times the delay, so the routine is through before the caller
        // goes on.
        for (int i = 0; i < 6; ++i) scene.RunFrame(1.0 / 60);
    }

    Scene scene;
    std::shared_ptr<RecordingSheet> sheet;
    std::shared_ptr<CountingCapture> capture;
    ShareManager* share = nullptr;
    TakeShot* shot = nullptr;
};

TEST_F(Sharing, ShareStringIsTheMessageThenBothStoreLinks) {
    Localization& l = Localization::Get();
    l.Reset();
    l.LoadTable(Language::English, "ShareMsg = \"Beat me!\"", "English");
    share->ShareString();
    // This load replaces the first table, so ShareMsg is gone. The message turns empty, and the
    // shared text begins with the two spaces that otherwise follow it.
    l.LoadTable(Language::English, "TxtScore = \"SCORE\"", "English");
    share->ShareString();
    EXPECT_EQ(sheet->texts,
              (std::vector<std::string>{
                  "Beat me!  Google Play  https://play.example/?id=com.ostrelle.tarvix  App Store  "
                  "https://apps.example/id123",
                  "  Google Play  https://play.example/?id=com.ostrelle.tarvix  App Store  "
                  "https://apps.example/id123",
              }));
}

TEST_F(Sharing, ShareImgBeforeAnyCaptureLogsOneLineAndSharesNothing) {
    TestSupport::LogCapture log;
    share->ShareImg();
    EXPECT_TRUE(sheet->images.empty());
    EXPECT_EQ(log.Count("\n"), 1) << log.Text();
}

TEST_F(Sharing, ACaptureAfterAResizeTakesTheWindowsNewSize) {
    EXPECT_EQ(capture->sizes, (std::vector<std::pair<int, int>>{{300, 500}}));
    Capture();  // same size: the start's target serves
    scene.camera.Resize(500, 300);
    Capture();
    Capture();  // made once for the new size, then kept
    share->ShareImg();
    ASSERT_EQ(sheet->images.size(), 1u);
    EXPECT_EQ(sheet->images[0].width, 500);
    EXPECT_EQ(sheet->images[0].height, 300);
    // Three captures and only two targets: a third entry would mean a target was made again for an
    // unchanged size.
    EXPECT_EQ(capture->sizes, (std::vector<std::pair<int, int>>{{300, 500}, {500, 300}}));
}

// The picture is drawn at the loss but read back only when something asks for it, once.
TEST_F(Sharing, ACaptureTakesAFewFramesAndTheLatestOneIsShared) {
    shot->StartRoutine(shot->CRCaptureScreenshot(0.01f));
    // One frame lasts about 0.0167 s, longer than the 0.01 s delay, so the render already happens
    // here.
    scene.RunFrame(1.0 / 60);  // the delay
    EXPECT_EQ(capture->renders, 1);
    scene.RunFrame(1.0 / 60);
    scene.RunFrame(1.0 / 60);
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(capture->reads, 0) << "nothing asked for the picture yet";
    EXPECT_FALSE(shot->capturedScreenshot().Empty());
    // The second question must be answered from the picture already read, or reads would go to 2.
    EXPECT_FALSE(shot->capturedScreenshot().Empty());
    EXPECT_EQ(capture->reads, 1);

    Capture();
    share->ShareImg();
    ASSERT_EQ(sheet->images.size(), 1u);
    // The shade equals the render count. It also shows that the frames after the first capture
    // rendered nothing more, or it would be above 2.
    EXPECT_EQ(sheet->images[0].pixels[0], 2);  // the second loss, not the first
    EXPECT_EQ(share->image.pixels[0], 2);
}

TEST_F(Sharing, ASecondTakeShotRemovesItselfAndTheFirstStays) {
    TakeShot* second = scene.CreateObject("TakeShot2")->AddComponent<TakeShot>();
    scene.WakeAll();
    // The frame lets the removal take effect before Find looks for the object. From here on second
    // may point at something that is gone, so it is not used through.
    scene.RunFrame(1.0 / 60);
    EXPECT_EQ(TakeShot::Instance(), shot);
    EXPECT_EQ(scene.Find("TakeShot2"), nullptr);
    (void)second;
}

}  // namespace
