// Every text of every language table through the real fonts, headless: each code point has a glyph in
// the font chain, each line renders, and the complex scripts come out shaped.
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "common/Localization.h"
#include "platform/sdl/SdlTextRuns.h"
#include "screens/TextKeys.h"

using namespace Ostrelle::Common;
using Ostrelle::Platform::SdlText;
using Ostrelle::Platform::SdlTextRuns;
using Ostrelle::Plus::TextKeys;

namespace {

class SdlText_Scripts : public ::testing::Test {
protected:
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        text = std::make_unique<SdlText>(renderer);
        Localization::Get().Reset();
        ASSERT_TRUE(Localization::Get().LoadDefault());
    }
    void TearDown() override {
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        Localization::Get().Reset();
    }
    int Width(const std::string& s) { return text->Measure(s, 40, false).x; }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlText> text;
};

std::string Hex(const std::vector<char32_t>& cps) {
    std::ostringstream out;
    for (char32_t c : cps) out << " U+" << std::hex << std::uppercase << std::uint32_t(c);
    return out.str();
}

// A label in each of the 34 languages, every key, both weights: nothing would show as a missing-glyph box.
TEST_F(SdlText_Scripts, EveryTextOfEveryLanguageHasEveryGlyphAndRenders) {
    Localization& L = Localization::Get();
    for (Language lang : AllLanguages()) {
        ASSERT_TRUE(L.SwitchTo(lang)) << LanguageName(lang);
        std::vector<std::string> lines{std::string(L.NativeName(lang)),
                                       L.Format(TextKeys::TxtBestNum, 1234).value()};
        for (std::string_view key : TextKeys::All) lines.push_back(L.Lookup(key).value());
        for (const std::string& line : lines)
            for (bool bold : {false, true}) {
                EXPECT_EQ(Hex(text->MissingGlyphs(line, bold)), "")
                    << LanguageName(lang) << (bold ? " bold" : "") << ": \"" << line << "\"";
                const SdlText::Line* drawn = text->Get(line, 24, bold, {255, 255, 255, 255});
                ASSERT_NE(drawn, nullptr) << LanguageName(lang) << ": \"" << line << "\"";
                EXPECT_GT(drawn->width, 10);
                EXPECT_EQ(text->Measure(line, 24, bold).x, drawn->width)
                    << LanguageName(lang) << ": " << line;
            }
        text->BeginPass();
        text->EndPass();
    }
    // The picker shows every language's own name whatever the current language is.
    L.SwitchTo(Language::English);
    for (Language lang : AllLanguages())
        EXPECT_EQ(Hex(text->MissingGlyphs(std::string(L.NativeName(lang)), false)), "") << LanguageName(lang);
    EXPECT_EQ(text->GlyphsNotDrawn(), 0u) << "the count a browser run reports";
}

TEST_F(SdlText_Scripts, ACodePointNoFontHasIsReported) {
    EXPECT_EQ(text->MissingGlyphs("OK \U000F0000 ok \U000F0000", false), (std::vector<char32_t>{0xF0000}));
    EXPECT_TRUE(text->MissingGlyphs("Tarvix", true).empty());
}

// What a run reports as not drawn: each code point once, whether drawn or measured, and every code point
// of a script whose font file is absent (a browser that has not fetched a language's faces yet).
TEST_F(SdlText_Scripts, CodePointsNoFontDrawsAreCountedOnceEach) {
    const SDL_Color white{255, 255, 255, 255};
    ASSERT_NE(text->Get("OK \U000F0000", 40, false, white), nullptr);
    text->Measure("ok \U000F0000 \U000F0001", 40, true);
    text->Get("Tarvix 120", 40, true, white);
    EXPECT_EQ(text->GlyphsNotDrawn(), 2u);

    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "latin-only-fonts";
    std::filesystem::create_directories(dir);
    for (bool bold : {false, true}) {
        const std::filesystem::path latin = text->FontPath(0, bold);
        std::filesystem::remove(dir / latin.filename());
        std::filesystem::create_symlink(latin, dir / latin.filename());
    }
    SdlText latinOnly(renderer);
    latinOnly.SetFontDir(dir.string());
    latinOnly.Get("Score 57", 30, false, white);
    EXPECT_EQ(latinOnly.GlyphsNotDrawn(), 0u);
    latinOnly.Get("日本語 日本", 30, false, white);
    latinOnly.Get("ไทย", 30, true, white);
    EXPECT_EQ(latinOnly.GlyphsNotDrawn(), 3u + 3u);

    SdlText none(renderer);
    none.SetFontDir((dir / "absent").string());
    none.Get("ab", 30, false, white);
    none.Measure("abc", 30, false);
    EXPECT_EQ(none.GlyphsNotDrawn(), 3u) << "no font at all: every letter asked for";
}

// Shaped text is narrower than its letters drawn apart: Arabic letters join, Indic consonants form
// conjuncts. Unshaped, the sums would match (or a lone virama would even add a dotted circle).
TEST_F(SdlText_Scripts, ArabicJoinsAndIndicConjunctsForm) {
    int apart = 0;
    const auto arabic = SdlTextRuns::Decode("سلام");
    for (std::size_t i = 0; i < arabic.size(); ++i) apart += Width(SdlTextRuns::Encode(arabic, i, i + 1));
    EXPECT_LT(Width("سلام"), apart);
    EXPECT_LT(Width("क्ष"), Width("क") + Width("ष"));
    EXPECT_LT(Width("ক্ষ"), Width("ক") + Width("ষ"));
}

// The same Han characters differ between the Simplified and the Traditional face, so a language switch
// makes a new line rather than reusing the other variant's.
TEST_F(SdlText_Scripts, HanLinesFollowTheLanguagesFace) {
    Localization& L = Localization::Get();
    L.SwitchTo(Language::Chinese);
    ASSERT_NE(text->Get("最佳 57", 30, true, {255, 255, 255, 255}), nullptr);
    const std::size_t made = text->LinesMade();
    ASSERT_NE(text->Get("最佳 57", 30, true, {255, 255, 255, 255}), nullptr);
    EXPECT_EQ(text->LinesMade(), made);
    L.SwitchTo(Language::ChineseTW);
    ASSERT_NE(text->Get("最佳 57", 30, true, {255, 255, 255, 255}), nullptr);
    EXPECT_EQ(text->LinesMade(), made + 1);
}

}  // namespace
