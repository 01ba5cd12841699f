// Lines drawn from the glyph atlas against the same lines rendered whole by SDL_ttf, on the software
// renderer: the same box, the same pixels; and the texts that need SDL_ttf's shaping still go to it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/Localization.h"
#include "platform/sdl/SdlText.h"
#include "screens/TextKeys.h"

using namespace Ostrelle::Common;
using Ostrelle::Platform::SdlText;
using Ostrelle::Plus::TextKeys;

namespace {

// One text cache on its own software surface.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 420, 140, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<SdlText> text = std::make_unique<SdlText>(renderer);
    explicit Target(bool atlas) { text->SetAtlasEnabled(atlas); }
    ~Target() {
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // The line over a dark background, at a position off the pixel grid as a world label's is.
    const SdlText::Line* Draw(const std::string& s, int px, bool bold, SDL_Color color) {
        SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
        SDL_RenderClear(renderer);
        text->BeginPass();
        const SdlText::Line* line = text->Get(s, px, bold, color);
        if (line) text->Draw(*line, {12.7f, 9.4f}, color);
        text->EndPass();
        SDL_RenderFlush(renderer);
        return line;
    }
    std::uint32_t At(int x, int y) const {
        return static_cast<const std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

int ChannelDiff(std::uint32_t a, std::uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift < 24; shift += 8)
        worst = std::max(worst, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return worst;
}

class SdlGlyphAtlas_Lines : public ::testing::Test {
protected:
    void SetUp() override {
        Localization::Get().Reset();
        ASSERT_TRUE(Localization::Get().LoadDefault());
    }
    void TearDown() override { Localization::Get().Reset(); }
    Target atlas{true}, whole{false};
};

// Kerned pairs (AV, To, Ty), ligature candidates (fi, ffl), accents, Cyrillic, Greek, kana and Han, a
// Latin run beside a CJK one (two fonts in one line), digits at brick sizes, faded and tinted colours.
TEST_F(SdlGlyphAtlas_Lines, SameBoxAndPixelsAsTheLineSdlTtfRenders) {
    struct Case {
        const char* text;
        int px;
        bool bold;
        SDL_Color color;
    };
    const Case cases[] = {
        {"0123456789", 40, true, {255, 255, 255, 255}},
        {"7", 23, true, {255, 255, 255, 255}},
        {"x12", 17, true, {230, 236, 245, 255}},
        {"AVATAR To Ty fi ffl", 30, false, {255, 200, 40, 255}},
        {"Meilleur: 1 234 €", 26, false, {255, 255, 255, 128}},
        {"Привет, Ёж! Ω αβγ", 28, true, {120, 220, 255, 200}},
        {"ベスト 57", 30, true, {255, 255, 255, 255}},
        {"広告 Skyhop Drift", 24, true, {250, 250, 250, 255}},
        {"Ça gèle, Łódź, Straße", 22, false, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string s = c.text;
        EXPECT_EQ(atlas.text->Measure(s, c.px, c.bold).x, whole.text->Measure(s, c.px, c.bold).x);
        EXPECT_EQ(atlas.text->Measure(s, c.px, c.bold).y, whole.text->Measure(s, c.px, c.bold).y);
        const std::size_t rendered = atlas.text->LinesRendered();
        const SdlText::Line* a = atlas.Draw(s, c.px, c.bold, c.color);
        const SdlText::Line* w = whole.Draw(s, c.px, c.bold, c.color);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(atlas.text->LinesRendered(), rendered) << "drawn from the atlas";
        EXPECT_EQ(a->texture, nullptr);
        EXPECT_EQ(a->width, w->width);
        EXPECT_EQ(a->height, w->height);
        EXPECT_EQ(a->capMiddle, w->capMiddle);
        // SDL blends a tinted atlas glyph with its generic blitter and a line's own picture with a faster
        // one; they round differently, by up to two levels. Where two glyphs' pictures overlap SDL_ttf ORs
        // their coverage; no pixel of these lines needs that.
        int worst = 0, lit = 0;
        for (int y = 0; y < atlas.surface->h; ++y)
            for (int x = 0; x < atlas.surface->w; ++x) {
                worst = std::max(worst, ChannelDiff(atlas.At(x, y), whole.At(x, y)));
                lit += whole.At(x, y) != whole.At(0, 0);
            }
        EXPECT_GT(lit, 20);
        EXPECT_LE(worst, 2);
    }
}

// Joined, reordered and stacked scripts and combining marks keep SDL_ttf's whole-line picture.
TEST_F(SdlGlyphAtlas_Lines, ShapedScriptsAndCombiningMarksStayWithSdlTtf) {
    const char* shaped[] = {"سلام 12", "नमस्ते", "ক্ষমা", "வணக்கம்", "สวัสดี", "e\u0301te\u0301", "שלום"};
    for (const char* s : shaped) {
        SCOPED_TRACE(s);
        const std::size_t rendered = atlas.text->LinesRendered();
        const SdlText::Line* line = atlas.Draw(s, 30, false, {255, 255, 255, 255});
        ASSERT_NE(line, nullptr);
        EXPECT_NE(line->texture, nullptr);
        EXPECT_EQ(atlas.text->LinesRendered(), rendered + 1);
        EXPECT_EQ(atlas.text->Measure(s, 30, false).x, whole.text->Measure(s, 30, false).x);
    }
}

// What layout and the text-fit checks measure, for every text of every language at a HUD size and a
// dialog size: the atlas's boxes are SDL_ttf's.
TEST_F(SdlGlyphAtlas_Lines, EveryLanguagesTextsMeasureAsSdlTtfMeasuresThem) {
    Localization& L = Localization::Get();
    int fromAtlas = 0;
    for (Language lang : AllLanguages()) {
        ASSERT_TRUE(L.SwitchTo(lang)) << LanguageName(lang);
        for (std::string_view key : TextKeys::All) {
            const std::string line = L.Lookup(key).value();
            for (int px : {19, 34})
                for (bool bold : {false, true}) {
                    const SDL_Point a = atlas.text->Measure(line, px, bold),
                                    w = whole.text->Measure(line, px, bold);
                    EXPECT_TRUE(a.x == w.x && a.y == w.y)
                        << LanguageName(lang) << " " << px << (bold ? " bold" : "") << ": \"" << line << "\" "
                        << a.x << "x" << a.y << " vs " << w.x << "x" << w.y;
                }
            const std::size_t rendered = atlas.text->LinesRendered();
            if (atlas.text->Get(line, 19, false, {255, 255, 255, 255}))
                fromAtlas += atlas.text->LinesRendered() == rendered;
        }
        atlas.text->BeginPass();
        atlas.text->EndPass();
    }
    EXPECT_GT(fromAtlas, 1000) << "most languages' labels are drawn from the atlas";
}

}  // namespace
