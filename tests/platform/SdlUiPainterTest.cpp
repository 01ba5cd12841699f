#include "platform/sdl/SdlUiPainter.h"

#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/Localization.h"
#include "common/Scene.h"
#include "common/Sprite.h"
#include "common/Texture2D.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiLayout.h"
#include "common/UiText.h"
#include "screens/TextKeys.h"

using namespace Ostrelle::Common;
using Ostrelle::Platform::SdlText;
using Ostrelle::Platform::SdlUiPainter;
using Ostrelle::Plus::TextKeys;

namespace {

// A software renderer over a surface: the same drawing code as the window, with no display.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlText> text;
    std::unique_ptr<SdlUiPainter> painter;
    Target(int w, int h, const std::string& fontDir = SdlText::DefaultFontDir()) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        text = std::make_unique<SdlText>(renderer);
        text->SetFontDir(fontDir);
        painter = std::make_unique<SdlUiPainter>(renderer, *text);
    }
    ~Target() {
        painter.reset();
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // One frame as the game's renderer draws it: clear, then the layout inside a text-cache pass.
    void Frame(const Scene& scene) {
        SDL_SetRenderDrawColor(renderer, 20, 22, 31, 255);
        SDL_RenderClear(renderer);
        text->BeginPass();
        painter->Paint(scene, surface->w, surface->h);
        text->EndPass();
    }
    SDL_Color At(int x, int y) const {  // y down
        const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Bounding box (y down) of pixels much brighter than the given background inside the rectangle.
    SDL_Rect Ink(const FloatRect& yUp, int brighterThan) const {
        const int x0 = std::max(0, int(yUp.x)), x1 = std::min(surface->w, int(yUp.x + yUp.width));
        const int y0 = std::max(0, int(surface->h - (yUp.y + yUp.height))),
                  y1 = std::min(surface->h, int(surface->h - yUp.y));
        int minX = x1, minY = y1, maxX = -1, maxY = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const SDL_Color c = At(x, y);
                if (c.r + c.g + c.b > brighterThan) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        return maxX < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{minX, minY, maxX - minX + 1, maxY - minY + 1};
    }
};

// A HUD band, a settings button, and a dialog: the kinds of element the game's screens are made of.
struct SampleScreen {
    Scene scene;
    UiText* score = nullptr;
    UiText* title = nullptr;
    UiButton* replay = nullptr;
    UiImage* gem = nullptr;

    explicit SampleScreen(Vec2 screen) {
        scene.camera.Resize(int(screen.x), int(screen.y));
        SceneObject* canvas = UiBuilder::CreateCanvas(scene, "Canvas");
        UiBuilder ui(*canvas);
        UiImage* hud = ui.Image("Hud", UiPlacement::TopBand(300), Rgba::Hex(0x1E2233));
        UiBuilder h = ui.Into(hud);
        score = h.Label("CurrentScoreTxt", UiPlacement::Anchored({0.5f, 1}, {0, -40}, {500, 130}), "128",
                        {.size = 110, .bold = true});
        UiText* best = h.Label("BestScoreTxt", UiPlacement::Anchored({0.5f, 1}, {0, -180}, {500, 70}), "",
                               {.size = 48, .color = Rgba::Hex(0xB8C0D8)});
        best->SetFormat(TextKeys::TxtBestNum, 512);
        gem = h.Image("Gem", UiPlacement::Anchored({0, 1}, {60, -60}, {64, 64}), Rgba::Hex(0x4FD1E8),
                      Shape::Diamond);
        h.Label("DiamondsNum", UiPlacement::Anchored({0, 1}, {140, -50}, {240, 84}), "37",
                {.size = 60, .bold = true, .align = TextAlign::MiddleLeft});
        UiButton* settings = h.Button(
            "Settings", UiPlacement::Anchored({1, 1}, {-50, -50}, {110, 110}), UiTheme::Neutral, [] {}, 55);
        h.Into(settings->Object())
            .Image("Ring", UiPlacement::Stretch(26, 26, 26, 26), UiTheme::Text, Shape::Ring)
            ->ringWidth = 0.3f;

        auto dialog = ui.Dialog("GameOverUI", {900, 1000}, TextKeys::TxtGameOver);
        title = dialog.title;
        UiBuilder card = ui.Into(dialog.card);
        card.Label("Body", UiPlacement::Stretch(70, 420, 70, 220),
                   "Drag to aim, release to fire. Break the bricks before they reach the bottom!",
                   {.size = 46, .color = Rgba::Hex(0xD0D6E8), .wrap = true});
        replay = card.TextButton("Replay", UiPlacement::Anchored({0.5f, 0}, {0, 200}, {620, 150}),
                                 TextKeys::BtnRestart, [] {});
        card.TextButton("More", UiPlacement::Anchored({0.5f, 0}, {0, 40}, {620, 130}), TextKeys::BtnRateUs,
                        [] {}, UiTheme::Neutral, {.size = 48, .bold = true});
    }
};

class SdlUiPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Get().Reset();
        ASSERT_TRUE(Localization::Get().LoadDefault());
    }
    void TearDown() override { Localization::Get().Reset(); }

    // Paints the sample at this size; saves it when TARVIX_UI_SNAPSHOT_DIR names a folder.
    void Render(SampleScreen& s, Target& t, const char* name) {
        t.Frame(s.scene);
        if (const char* dir = std::getenv("TARVIX_UI_SNAPSHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            IMG_SavePNG(t.surface, (std::filesystem::path(dir) / name).c_str());
        }
    }
};

TEST_F(SdlUiPainterTest, DrawsTheLayoutWithTextScaledToTheScreen) {
    const Vec2 small{450, 800}, large{1440, 3120};
    SampleScreen a(small), b(large);
    Target ta(450, 800), tb(1440, 3120);
    ASSERT_TRUE(ta.painter->FontsOk());
    Render(a, ta, "sample-450x800.png");
    Render(b, tb, "sample-1440x3120.png");

    // The replay button's face colour at its centre (under the caption's gap between words is not
    // guaranteed, so probe just inside its left edge).
    for (auto [s, t] : {std::pair{&a, &ta}, std::pair{&b, &tb}}) {
        const FloatRect r = *UiLayout::ScreenRect(s->replay->Object());
        const SDL_Color c =
            t->At(int(r.x + r.width * 0.05f), int(float(t->surface->h) - (r.y + r.height / 2)));
        const SDL_Color want = {56, 189, 115, 255};  // UiTheme::Positive
        EXPECT_NEAR(c.r, want.r, 2);
        EXPECT_NEAR(c.g, want.g, 2);
        EXPECT_NEAR(c.b, want.b, 2);
    }

    // Text ink grows with the canvas scale (450/1080 vs 1440/1080), and the capitals are about as tall as
    // the font size says (cap height is ~3/4 of the cap-to-descender height).
    const float ratio = (1440.0f / 1080) / (450.0f / 1080);
    auto checkInk = [&](UiText* SampleScreen::*label) {
        const FloatRect ra = *UiLayout::ScreenRect((a.*label)->Object());
        const FloatRect rb = *UiLayout::ScreenRect((b.*label)->Object());
        const SDL_Rect ia = ta.Ink(ra, 600), ib = tb.Ink(rb, 600);
        SCOPED_TRACE((a.*label)->Text());
        ASSERT_GT(ia.h, 0);
        ASSERT_GT(ib.h, 0);
        EXPECT_NEAR(float(ib.h) / float(ia.h), ratio, ratio * 0.1f);
        EXPECT_NEAR(float(ib.w) / float(ia.w), ratio, ratio * 0.1f);
        EXPECT_NEAR(float(ib.h), (b.*label)->fontSize * (1440.0f / 1080) * 0.76f, 6.0f);
        // Anti-aliased but not blurred: the strokes have fully white pixels.
        int solid = 0;
        for (int y = ia.y; y < ia.y + ia.h; ++y)
            for (int x = ia.x; x < ia.x + ia.w; ++x) solid += ta.At(x, y).r == 255 && ta.At(x, y).b == 255;
        EXPECT_GT(solid, ia.w * ia.h / 8);
    };
    checkInk(&SampleScreen::title);
    // The HUD under the dialog's backdrop is too dim to measure: hide the dialog and paint again.
    a.scene.Find("GameOverUI")->SetActive(false);
    b.scene.Find("GameOverUI")->SetActive(false);
    Render(a, ta, "hud-450x800.png");
    Render(b, tb, "hud-1440x3120.png");
    checkInk(&SampleScreen::score);
}

TEST_F(SdlUiPainterTest, LinesComeFromTheSharedCacheAndLeaveItWhenNoLongerDrawn) {
    SampleScreen s({450, 800});
    Target t(450, 800);
    t.Frame(s.scene);
    const std::size_t lines = t.text->CachedLines();
    const std::size_t made = t.text->LinesMade();
    EXPECT_GT(lines, 5u);
    t.Frame(s.scene);
    EXPECT_EQ(t.text->LinesMade(), made) << "the same texts reuse their textures";
    s.score->SetText("129");
    for (int i = 0; i < 100; ++i) t.Frame(s.scene);  // past the cache's keep time
    EXPECT_EQ(t.text->CachedLines(), lines) << "the old score's line was dropped, the new one added";
    EXPECT_EQ(t.text->LinesMade(), made + 1);
}

TEST_F(SdlUiPainterTest, MissingFontsSkipTextAndKeepShapes) {
    SampleScreen s({450, 800});
    Target t(450, 800, "/nonexistent");
    EXPECT_FALSE(t.painter->FontsOk());
    t.Frame(s.scene);
    EXPECT_EQ(t.text->CachedLines(), 0u);
    const FloatRect gem = *UiLayout::ScreenRect(s.gem->Object());
    const SDL_Color c = t.At(int(gem.x + gem.width / 2), int(800 - (gem.y + gem.height / 2)));
    // Under the dialog's backdrop the HUD band's blue is about 25, the diamond's about 76.
    EXPECT_GT(c.b, 55) << "the diamond is drawn even without fonts";
}

// Through the game's renderer: the layout is its overlay, drawn over the world with the shared text cache.
TEST_F(SdlUiPainterTest, PaintsAsTheOverlayOfTheGameRenderer) {
    SampleScreen s({450, 800});
    s.scene.Find("GameOverUI")->SetActive(false);
    SceneObject* bg = s.scene.CreateObject("Background");
    bg->SetLocalScale({20, 20, 1});
    bg->AddComponent<SpriteRenderer>()->color = Rgba::Hex(0x802020);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 450, 800, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
        Ostrelle::Platform::SdlRenderer renderer(sdl);
        SdlUiPainter ui(renderer);
        renderer.SetOverlay([&](SDL_Renderer*, int w, int h) { ui.Paint(s.scene, w, h); });
        renderer.Render(s.scene);
        const auto* px = static_cast<const Uint8*>(surface->pixels);
        auto at = [&](int x, int y) { return px + y * surface->pitch + x * 4; };
        EXPECT_EQ(at(225, 700)[0], 0x80) << "the world shows below the HUD band";
        EXPECT_EQ(at(10, 110)[0], 0x1E) << "the HUD band covers the world";
        EXPECT_GT(renderer.Text().CachedLines(), 2u);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// A picture drawn at another size than its own comes out as SDL's own scaled copy would draw it (the
// software renderer's stretch, then a blend), tint included, here made once rather than on every draw.
TEST(SdlUiPainterImage, AScaledPictureDrawsAsSdlScalesIt) {
    auto image = std::make_shared<Texture2D>();
    image->width = 37;
    image->height = 23;
    image->pixels.resize(std::size_t(image->width) * image->height * 4);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) image->pixels[i] = std::uint8_t(i * 37 % 251);
    const FloatRect where{10.4f, 20.7f, 61.6f, 30.2f};
    const Rgba tint{1, 0.8f, 0.6f, 0.9f};

    Target ours(120, 80);
    SDL_SetRenderDrawColor(ours.renderer, 20, 22, 31, 255);
    SDL_RenderClear(ours.renderer);
    ours.painter->DrawImage(where, image, tint);
    ours.painter->DrawImage(where, image, tint);  // the second draw reuses the scaled copy
    SDL_RenderFlush(ours.renderer);

    Target sdl(120, 80);
    SDL_SetRenderDrawColor(sdl.renderer, 20, 22, 31, 255);
    SDL_RenderClear(sdl.renderer);
    SDL_Texture* t = SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       image->width, image->height);
    SDL_UpdateTexture(t, nullptr, image->pixels.data(), image->width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureColorMod(t, 255, 204, 153);
    SDL_SetTextureAlphaMod(t, 230);
    const SDL_FRect dst{where.x, where.y, where.width, where.height};
    SDL_RenderCopyF(sdl.renderer, t, nullptr, &dst);
    SDL_RenderCopyF(sdl.renderer, t, nullptr, &dst);
    SDL_RenderFlush(sdl.renderer);
    SDL_DestroyTexture(t);

    int lit = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const SDL_Color a = ours.At(x, y), b = sdl.At(x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << "," << y;
            lit += a.r != 20 || a.g != 22 || a.b != 31;
        }
    EXPECT_GT(lit, 61 * 30 / 2);
}

}  // namespace
