// Packaged images on SDL: the icons decode to RGBA, a missing or odd name gives none, and the layout
// painter draws a picture stretched over its image element.

#include "platform/sdl/SdlPackagedResources.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiImage.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlUiPainter.h"
#include "services/AppParseManager.h"
#include "services/RandomAppsManager.h"
#include "support/LogCapture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;

namespace {

TEST(SdlPackagedResources, EveryListedGameHasItsIconAndAMissingOneGivesNone) {
    SdlPackagedResources resources;
    const Ostrelle::Plus::AppParseManager list(
        resources.LoadText(Ostrelle::Plus::RandomAppsManager::kAppList));
    ASSERT_GE(list.GetAppList().size(), 6u);
    for (const auto& app : list.GetAppList()) {
        SCOPED_TRACE(app.icon);
        const auto icon = resources.LoadImage(app.icon);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, 256);
        EXPECT_EQ(icon->height, 256);
        EXPECT_EQ(icon->pixels[3], 0) << "the rounded corner is transparent";
        EXPECT_EQ(icon->pixels[(128 * 256 + 128) * 4 + 3], 255) << "the middle is opaque";
        EXPECT_EQ(resources.LoadImage(app.icon), icon) << "decoded once";
    }
    TestSupport::LogCapture log;
    EXPECT_FALSE(resources.LoadImage("ic_nothing_here"));
    EXPECT_FALSE(resources.LoadImage("ic_nothing_here"));
    EXPECT_EQ(log.Count("warning"), 1) << "a missing resource is reported once";
    for (const char* odd : {"../apps", "icons/ic_skyhop", "ic_skyhop.png", ""})
        EXPECT_FALSE(resources.LoadImage(odd));
}

TEST(SdlUiPainter, APictureIsDrawnStretchedOverItsImageAndTinted) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        SdlText text(renderer);
        SdlUiPainter painter(renderer, text);
        auto red = std::make_shared<Texture2D>();
        red->width = red->height = 2;
        red->pixels.assign(16, 0);
        for (int i = 0; i < 4; ++i)
            red->pixels[std::size_t(i) * 4] = 255, red->pixels[std::size_t(i) * 4 + 3] = 255;
        Scene scene;
        scene.camera.Resize(200, 100);
        SceneObject* canvas = UiBuilder::CreateCanvas(scene, "Canvas", 0, {200, 100});
        UiBuilder ui(*canvas);
        UiImage* left =
            ui.Image("Left", UiPlacement::Anchored({0, 0.5f}, {50, 0}, {100, 100}), Rgba{1, 1, 1, 1});
        left->texture = red;
        UiImage* right =
            ui.Image("Right", UiPlacement::Anchored({1, 0.5f}, {-50, 0}, {100, 100}), Rgba{1, 1, 1, 0.5f});
        right->texture = red;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        painter.Paint(scene, 200, 100);
        auto at = [&](int x, int y) {
            const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
            return SDL_Color{p[0], p[1], p[2], p[3]};
        };
        EXPECT_EQ(at(10, 10).r, 255);
        EXPECT_EQ(at(90, 90).r, 255);
        EXPECT_EQ(at(50, 50).g, 0);
        EXPECT_NEAR(at(150, 50).r, 128, 3) << "half the alpha over black";
        // A picture that has gone is dropped from the painter's cache, and a new one at the same place drawn.
        left->texture.reset();
        right->texture.reset();
        red.reset();
        auto blue = std::make_shared<Texture2D>(Texture2D{"blue", 1, 1, {0, 0, 255, 255}});
        left->texture = blue;
        painter.Paint(scene, 200, 100);
        EXPECT_EQ(at(50, 50).b, 255);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

}  // namespace
