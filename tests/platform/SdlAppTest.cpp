/*
 * Runs the SDL app without a display and checks what its events turn into. Events enter either
 * through SDL's own queue and PumpEvents or straight through HandleEvent, and the results are read
 * from the scene's input, a component, the back handler and the quit flag. The fixture supplies
 * the app and the scene the tests share. The last tests save pictures as PNG and check the file
 * with SDL_image, or check that a save which cannot work says so.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "SdlTestSupport.h"

namespace TarvixTest {
namespace {

// Keeps each call in order instead of just the last state, so a repeated pause or resume shows up
// as an extra entry.
struct PauseProbe : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

using SdlApp_Headless = SdlSceneTest;

TEST_F(SdlApp_Headless, RunsWithoutADisplayAtThePortraitSize) {
    EXPECT_TRUE(app->Headless());
    EXPECT_EQ(app->Width(), 450);
    EXPECT_EQ(app->Height(), 800);
    EXPECT_EQ(app->Window(), nullptr);
}

TEST_F(SdlApp_Headless, PushedMouseEventReachesThePointerWithYFlipped) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 100;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    EXPECT_TRUE(app->PumpEvents(*scene));
    scene->RunFrame(1.0 / 60);
    EXPECT_TRUE(scene->input.GetDown());
    // The pointer is at the middle of the pixel, and y counts up from the bottom: x is 40 + 0.5,
    // and y is 800 - 100 - 0.5 = 699.5.
    EXPECT_EQ(scene->input.Position(), Vec2(40.5f, 699.5f));
}

TEST_F(SdlApp_Headless, QuitEventEndsTheRun) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // The false return tells the caller's loop to stop, and the flag stays readable afterwards.
    EXPECT_FALSE(app->PumpEvents(*scene));
    EXPECT_TRUE(app->QuitRequested());
}

// The back key goes to the game's handler (the quit dialog), once per press; without one it ends the run.
TEST_F(SdlApp_Headless, EscapeAndBackGoToTheBackHandlerOtherKeysDoNothing) {
    int backs = 0;
    app->SetBackHandler([&] { ++backs; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    for (SDL_Keycode key : {SDLK_a, SDLK_ESCAPE, SDLK_AC_BACK}) {
        e.key.keysym.sym = key;
        app->HandleEvent(e, *scene);
    }
    // The event still holds the back key from the end of the loop, so only the repeat flag keeps
    // this from counting. The two calls counted are Escape and Back.
    e.key.repeat = 1;  // held down: not another press
    app->HandleEvent(e, *scene);
    EXPECT_EQ(backs, 2);
    EXPECT_FALSE(app->QuitRequested());

    app->SetBackHandler(nullptr);
    // The same event is used again, and a press still marked as a repeat would be ignored here
    // too.
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_ESCAPE;
    app->HandleEvent(e, *scene);
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(SdlApp_Headless, BackgroundAndMinimiseReachOnApplicationPauseOncePerChange) {
    auto* probe = scene->CreateObject("probe")->AddComponent<PauseProbe>();
    scene->WakeAll();
    // Goes straight to HandleEvent, so the order is exactly that of the calls and nothing else in
    // SDL's queue mixes in.
    auto send = [&](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        app->HandleEvent(e, *scene);
    };
    send(SDL_APP_WILLENTERBACKGROUND);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);  // already paused
    send(SDL_APP_DIDENTERFOREGROUND);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);  // already running
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    // Six events make four calls. Going to the background and being minimised share one paused
    // state, so an event that does not change it is not passed on.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SdlApp_Headless, SavedPngHoldsTheFrame) {
    Sprite("mark", Shape::Rect, {0, 0, 0}, {1, 1, 1}, Rgba{0, 1, 0, 1});
    const RgbaImage frame = Draw();
    const std::string path = (std::filesystem::temp_directory_path() / "tarvix-sdlapp-test.png").string();
    ASSERT_TRUE(frame.SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 450);
    EXPECT_EQ(loaded->h, 800);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    // The middle of the 450 by 800 frame, row 400 and column 225, where the sprite at the world's
    // origin is drawn. Rows are stepped by pitch, which may include padding.
    const auto* px = static_cast<const std::uint8_t*>(rgba->pixels) + 400 * rgba->pitch + 225 * 4;
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_EQ(px[2], 0);
    const auto* corner = static_cast<const std::uint8_t*>(rgba->pixels);
    EXPECT_EQ(corner[3], 255);  // opaque
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    std::filesystem::remove(path);
}

TEST(SdlApp_Png, SavingToAMissingFolderFailsCleanly) {
    RgbaImage img;
    img.width = 2;
    img.height = 2;
    // 2 * 2 pixels of 4 bytes each, a well-formed picture, so the missing folder is the only
    // reason to fail.
    img.pixels.assign(16, 255);
    EXPECT_FALSE(img.SavePng("/nonexistent-folder/x.png"));
    // A picture with no size is refused before the file is created, so no empty file is left
    // behind.
    EXPECT_FALSE(RgbaImage{}.SavePng("/tmp/never-written.png"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));
}

}  // namespace
}  // namespace TarvixTest
