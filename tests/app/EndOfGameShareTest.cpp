// The end-of-game picture through the real SDL pieces, headless: the playfield is drawn off screen when
// the game is lost, the game-over panel is not in it, and the share button saves it as a PNG in the data
// folder with a notice saying so.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/GameScene.h"
#include "common/Physics2D.h"
#include "common/Random.h"
#include "common/Services.h"
#include "common/UiText.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlFrameCapture.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlShareSheet.h"
#include "platform/sdl/SdlUiPainter.h"
#include "screens/GameOverUIManager.h"
#include "screens/TakeShot.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;
using namespace Ostrelle::Tarvix;
namespace fs = std::filesystem;

namespace {

struct Pixel {
    int r, g, b;
};
Pixel RgbAt(const RgbImage& img, int x, int y) {
    const std::size_t i = (std::size_t(y) * img.width + x) * 3;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]};
}
Pixel RgbaAt(const RgbaImage& img, int x, int y) {
    const auto p = img.At(x, y);
    return {p[0], p[1], p[2]};
}
bool Near(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 12; }

// One brick a row above the last: the next turn's move is the loss, and the game-over panel opens.
void LoseNextTurn(Scene& scene) {
    GameManager& gm = *GameManager::instance;
    for (auto* o : gm.gameObjsList) Recover::Instance->SetInPool(o);
    gm.gameObjsList.clear();
    SceneObject* brick = gm.GetBlockFromPool(0);
    brick->SetParent(gm.gridContainer);
    brick->SetLocalScale(Vec3::Scale(brick->LocalScale(), {gm.stepX, gm.stepX, gm.stepX}));
    brick->SetLocalPosition(gm.GetPositionFromModel(0, gm.numberOfRow - 1));
    gm.gameObjsList.push_back(brick);
    scene.RunFrame(1.0 / 60);
    gm.OnTurnEnded();
    for (int i = 0; i < 70; ++i) scene.RunFrame(1.0 / 60);
}

TEST(EndOfGameShare, TheLostPlayfieldIsCapturedWithoutTheGameOverPanelAndSavedAsPng) {
    const fs::path dataDir = fs::temp_directory_path() / ("tarvix-share-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    Services::Reset();
    Random::Seed(7);
    SdlAppConfig config;
    config.headless = true;
    std::unique_ptr<SdlApp> app = SdlApp::Open(config);
    ASSERT_TRUE(app);
    auto sheet = std::make_shared<SdlShareSheet>(true, dataDir.string());
    Services::Set<IFrameCapture>(std::make_shared<SdlFrameCapture>(app->Renderer()));
    Services::Set<IShareSheet>(sheet);
    {
        Scene scene;
        scene.camera.Resize(app->Width(), app->Height());
        BuildGameScene(scene);
        SdlUiPainter painter(app->Renderer());
        app->Renderer().SetOverlay([&](SDL_Renderer*, int w, int h) { painter.Paint(scene, w, h); });
        for (int i = 0; i < 40; ++i) scene.RunFrame(1.0 / 60);  // the first turn is handed over
        LoseNextTurn(scene);

        GameOverUIManager& over = *GameOverUIManager::instance;
        ASSERT_TRUE(over.UI->ActiveSelf());
        const RgbImage& shot = Ostrelle::Plus::TakeShot::Instance()->capturedScreenshot();
        ASSERT_FALSE(shot.Empty());
        EXPECT_EQ(shot.width, app->Width());
        EXPECT_EQ(shot.height, app->Height());

        // Inside the card's left edge at mid-height: the empty playfield in the picture, the panel's card on
        // the screen.
        app->Render(scene);
        const RgbaImage screen = app->ReadFrame();
        const int cx = shot.width / 2 - shot.width * 4 / 10, cy = shot.height / 2;
        EXPECT_TRUE(Near(RgbAt(shot, cx, cy), {0x1D, 0x22, 0x33}));
        EXPECT_TRUE(Near(RgbaAt(screen, cx, cy), {41, 46, 66}));

        ASSERT_TRUE(Ostrelle::Tarvix::Testing::Tap(scene, over.ShareBtnAndroid));
        const fs::path png = sheet->LastDestination();
        ASSERT_FALSE(png.empty());
        EXPECT_EQ(png.parent_path(), dataDir);
        EXPECT_EQ(png.extension(), ".png");
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        EXPECT_EQ(loaded->w, shot.width);
        EXPECT_EQ(loaded->h, shot.height);
        SDL_FreeSurface(loaded);

        // The notice names the file, in its folder.
        SceneObject* notice = scene.Find("ShareNotice");
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->ActiveSelf());
        const UiText* text = Ostrelle::Tarvix::Testing::FindBelow(notice, "Text")->GetComponent<UiText>();
        EXPECT_NE(text->Text().find(png.parent_path().filename().string() + "/\n" + png.filename().string()),
                  std::string::npos)
            << text->Text();
        for (int i = 0; i < 200; ++i) scene.RunFrame(1.0 / 60);
        EXPECT_FALSE(notice->ActiveSelf()) << "the notice goes away by itself";

        // The link button beside it shares the message with the store links (headless: into a file).
        ASSERT_TRUE(Ostrelle::Tarvix::Testing::Tap(
            scene, Ostrelle::Tarvix::Testing::FindBelow(over.UI, "ShareLink")));
        const fs::path txt = sheet->LastDestination();
        EXPECT_EQ(txt.extension(), ".txt");
        std::ifstream in(txt);
        std::string line;
        std::getline(in, line);
        EXPECT_NE(line.find("  Google Play  https://play.google.com/"), std::string::npos) << line;
        EXPECT_TRUE(notice->ActiveSelf());
        app->Renderer().SetOverlay(nullptr);
    }
    Services::Reset();
    app.reset();
    fs::remove_all(dataDir);
}

// A window resized after the start is captured at its new size, the playfield where the screen shows it
// (not squeezed into the start's shape).
TEST(EndOfGameShare, AfterAResizeThePictureHasTheWindowsNewShape) {
    Services::Reset();
    Random::Seed(7);
    SdlAppConfig config;
    config.headless = true;
    std::unique_ptr<SdlApp> app = SdlApp::Open(config);
    ASSERT_TRUE(app);
    Services::Set<IFrameCapture>(std::make_shared<SdlFrameCapture>(app->Renderer()));
    {
        Scene scene;
        scene.camera.Resize(app->Width(), app->Height());
        BuildGameScene(scene);
        SdlUiPainter painter(app->Renderer());
        app->Renderer().SetOverlay([&](SDL_Renderer*, int w, int h) { painter.Paint(scene, w, h); });
        for (int i = 0; i < 40; ++i) scene.RunFrame(1.0 / 60);
        scene.camera.Resize(800, 800);
        scene.RunFrame(1.0 / 60);
        LoseNextTurn(scene);

        const RgbImage& shot = Ostrelle::Plus::TakeShot::Instance()->capturedScreenshot();
        ASSERT_FALSE(shot.Empty());
        ASSERT_EQ(shot.width, 800);
        ASSERT_EQ(shot.height, 800);
        // The side walls' bars stand where the camera puts them on the square window.
        const GameManager& gm = *GameManager::instance;
        for (const BoxCollider2D* wall : {gm.leftWall, gm.rightWall}) {
            SCOPED_TRACE(wall->Object().name);
            const Vec2 at = scene.camera.WorldToScreenPoint(wall->Object().WorldPosition());
            EXPECT_TRUE(Near(RgbAt(shot, int(at.x), shot.height / 2), {0x3A, 0x43, 0x66}));
        }
        EXPECT_TRUE(Near(RgbAt(shot, shot.width / 2, shot.height / 2), {0x1D, 0x22, 0x33}))
            << "the playfield";
        app->Renderer().SetOverlay(nullptr);
    }
    Services::Reset();
    app.reset();
}

}  // namespace
