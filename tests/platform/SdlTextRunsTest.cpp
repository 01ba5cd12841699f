/*
 * Checks how a line of UTF-8 text is prepared for drawing: decoded to code points, cut into pieces
 * of one script and one direction level, and put in left-to-right screen order. Itemize works on
 * the decoded code points and gives pieces in logical order; VisualOrder needs only their levels.
 * A separate choice picks the Han variant for a text.
 */
#include "platform/sdl/SdlTextRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Ostrelle::Platform::SdlTextRuns;
using Script = SdlTextRuns::Script;
using Han = SdlTextRuns::Han;

namespace {

// Even levels read left to right and odd levels right to left.
struct Expected {
    std::string text;
    Script script;
    int level;
};

// Pieces of a line, as text, in logical order.
std::vector<Expected> Pieces(const std::string& line) {
    const auto cps = SdlTextRuns::Decode(line);
    std::vector<Expected> out;
    // A piece is a half-open range of code point indices, not bytes, so it is encoded back from
    // the same decoded line.
    for (const auto& p : SdlTextRuns::Itemize(cps))
        out.push_back({SdlTextRuns::Encode(cps, p.begin, p.end), p.script, p.level});
    return out;
}

void ExpectPieces(const std::string& line, const std::vector<Expected>& want) {
    const auto got = Pieces(line);
    // The sizes must agree before the loop indexes got by the length of want; on a mismatch the
    // helper returns here.
    ASSERT_EQ(got.size(), want.size()) << line;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << line << " piece " << i;
        EXPECT_EQ(got[i].script, want[i].script) << line << " piece " << i;
        EXPECT_EQ(got[i].level, want[i].level) << line << " piece " << i;
    }
}

TEST(SdlTextRuns, Utf8RoundTripsAndBrokenBytesBecomeReplacements) {
    // Covers UTF-8 lengths of one to four bytes.
    const std::string text = "Aé€😀ک";
    const auto cps = SdlTextRuns::Decode(text);
    EXPECT_EQ(cps, (std::vector<char32_t>{U'A', U'é', U'€', U'😀', U'ک'}));
    EXPECT_EQ(SdlTextRuns::Encode(cps, 0, cps.size()), text);
    EXPECT_EQ(SdlTextRuns::Decode("a\xC3"), (std::vector<char32_t>{U'a', 0xFFFD}));
    // E2 announces two more bytes, but 28 is a plain "(" and not a continuation byte. Only E2 is
    // replaced, the bracket survives, and the stray A1 gets a replacement of its own.
    EXPECT_EQ(SdlTextRuns::Decode("\xE2\x28\xA1"), (std::vector<char32_t>{0xFFFD, U'(', 0xFFFD}));
}

// Spaces, digits and punctuation go with the script around them; each script of the tables gets its own
// piece, so its own font.
TEST(SdlTextRuns, CommonCharactersJoinTheirNeighbours) {
    ExpectPieces("BEST 57", {{"BEST 57", Script::Latin, 0}});
    ExpectPieces("¡Gracias!", {{"¡Gracias!", Script::Latin, 0}});
    // With no letter to join, digits fall back to Latin. In "5 后关闭" the leading digit instead
    // takes the script that follows it.
    ExpectPieces("57", {{"57", Script::Latin, 0}});
    ExpectPieces("РЕКОРД 57", {{"РЕКОРД 57", Script::Cyrillic, 0}});
    ExpectPieces("5 后关闭", {{"5 后关闭", Script::Cjk, 0}});
    ExpectPieces("Tarvix에서 벽돌", {{"Tarvix", Script::Latin, 0}, {"에서 벽돌", Script::Cjk, 0}});
    ExpectPieces("सर्वश्रेष्ठ 57", {{"सर्वश्रेष्ठ 57", Script::Devanagari, 0}});
    ExpectPieces("ধন্যবাদ!।", {{"ধন্যবাদ!।", Script::Bengali, 0}});
    ExpectPieces("சிறந்தது 9", {{"சிறந்தது 9", Script::Tamil, 0}});
    ExpectPieces("สูงสุด 9", {{"สูงสุด 9", Script::Thai, 0}});
}

// Arabic is right to left (odd level) and its numbers and Latin words left to right inside it (level 2).
TEST(SdlTextRuns, ArabicGetsBidiLevelsAndVisualOrder) {
    // The number keeps the Arabic script, and so its font, but still becomes a piece of its own
    // because its level differs.
    ExpectPieces("الأفضل 57", {{"الأفضل ", Script::Arabic, 1}, {"57", Script::Arabic, 2}});
    ExpectPieces(
        "هل تستمتع بـ Tarvix؟",
        {{"هل تستمتع بـ ", Script::Arabic, 1}, {"Tarvix", Script::Latin, 2}, {"؟", Script::Arabic, 1}});
    // The result lists logical indices from left to right. Runs are reversed from the highest
    // level down to 1: for {1, 2} the lone level 2 piece stays put, then both swap, giving {1, 0}.
    EXPECT_EQ(SdlTextRuns::VisualOrder({1, 2}), (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(SdlTextRuns::VisualOrder({1, 2, 1}), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_EQ(SdlTextRuns::VisualOrder({0, 0, 0}), (std::vector<std::size_t>{0, 1, 2}));
    // Two numbers in a right-to-left line keep their own left-to-right insides but swap places.
    EXPECT_EQ(SdlTextRuns::VisualOrder({1, 2, 1, 2}), (std::vector<std::size_t>{3, 2, 1, 0}));
    EXPECT_EQ(SdlTextRuns::VisualOrder({0, 1, 1, 0}), (std::vector<std::size_t>{0, 2, 1, 3}));
}

// Kana or Hangul in the text overrides the preferred variant, as in the first two cases. Text of
// Han characters alone gives no such sign, so the preference decides, and the same "設定" comes out
// as Traditional or Japanese.
TEST(SdlTextRuns, HanFaceFollowsKanaAndHangulElseTheLanguage) {
    auto han = [](const std::string& s, Han preferred) {
        return SdlTextRuns::HanFor(SdlTextRuns::Decode(s), preferred);
    };
    EXPECT_EQ(han("ベスト更新", Han::Simplified), Han::Japanese);
    EXPECT_EQ(han("최고 기록", Han::Traditional), Han::Korean);
    EXPECT_EQ(han("設定", Han::Traditional), Han::Traditional);
    EXPECT_EQ(han("设置", Han::Simplified), Han::Simplified);
    EXPECT_EQ(han("設定", Han::Japanese), Han::Japanese);
}

}  // namespace
