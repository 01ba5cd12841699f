/*
 * Checks what the UI renderer draws by handing it a painter that records calls instead of putting
 * pixels on a screen. Tests build a small tree under the fixture's canvas, paint it, and read the
 * recorded calls by index, so the order of calls is part of what is checked. The painter also
 * supplies text measurements, with widths simple enough to work out by hand, and the line breaking
 * and font fitting tests rest on these. Recorded rectangles have y growing downwards from the top
 * of the target, unlike layout rectangles.
 */
#include "common/UiRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Canvas.h"
#include "common/IUiPainter.h"
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiText.h"

using namespace Ostrelle::Common;

namespace {

// Monospaced: each code point is half the pixel size wide; lines are 1.25 x the size high.
class RecordingPainter : public IUiPainter {
public:
    // One record serves all three kinds of call. Fields that a kind does not carry keep their
    // defaults, so a recorded shape has radius 0 whatever the renderer passed, and only text sets
    // px.
    struct Call {
        std::string what{};  // "rect", "shape", "text"
        FloatRect rect{};
        Rgba color{};
        float radius = 0;
        Shape shape = Shape::Rect;
        std::string text{};
        int px = 0;
        TextAlign align = TextAlign::MiddleCenter;
    };
    std::vector<Call> calls;

    void FillRect(const FloatRect& r, const Rgba& c, float radius) override {
        calls.push_back({"rect", r, c, radius});
    }
    void FillShape(const FloatRect& r, Shape s, const Rgba& c, float) override {
        calls.push_back({"shape", r, c, 0, s});
    }
    void DrawText(std::string_view t, const FloatRect& r, int px, const Rgba& c, bool, TextAlign a) override {
        calls.push_back({"text", r, c, 0, Shape::Rect, std::string(t), px, a});
    }
    Vec2 MeasureText(std::string_view t, int px, bool) override {
        int n = 0;
        // UTF-8 continuation bytes have the bit form 10xxxxxx and are skipped, so a Japanese
        // character of three bytes counts once.
        for (unsigned char ch : t) n += (ch & 0xC0) != 0x80;
        // The height does not depend on the text, so measuring an empty string gives the height of
        // one line.
        return {float(n) * float(px) / 2, float(px) * 1.25f};
    }
    std::vector<Call> Texts() const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.what == "text") out.push_back(c);
        return out;
    }
};

TEST(UiRenderer, BreakLines) {
    RecordingPainter p;  // px 20: 10 pixels per character
    using V = std::vector<std::string>;
    EXPECT_EQ(UiRenderer::BreakLines("one two three", false, 50, 20, false, p), V{"one two three"});
    // The parentheses around V keep the commas of the braced list from splitting the macro's
    // arguments; a list of one element does without them.
    EXPECT_EQ(UiRenderer::BreakLines("one\ntwo", false, 500, 20, false, p), (V{"one", "two"}));
    // Eight characters fit in 80 pixels: "one two" takes seven, but "three four" would take ten
    // and is split.
    EXPECT_EQ(UiRenderer::BreakLines("one two three four", true, 80, 20, false, p),
              (V{"one two", "three", "four"}));
    EXPECT_EQ(UiRenderer::BreakLines("one  two", true, 500, 20, false, p), V{"one two"});
    EXPECT_EQ(UiRenderer::BreakLines("a\n\nb", true, 500, 20, false, p), (V{"a", "", "b"}));
    // A word wider than the line is cut every four characters. Its rest "ij" does not share a line
    // with "xy", because the two with their space would take 50 of 40 pixels.
    EXPECT_EQ(UiRenderer::BreakLines("abcdefghij xy", true, 40, 20, false, p),
              (V{"abcd", "efgh", "ij", "xy"}));
    // Without spaces (as in Chinese or Japanese) lines break between code points, never inside one.
    EXPECT_EQ(UiRenderer::BreakLines("日本語のテキスト", true, 30, 20, false, p),
              (V{"日本語", "のテキ", "スト"}));
}

class UiPaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.camera.Resize(450, 800);
        canvas = UiBuilder::CreateCanvas(scene, "Canvas");
    }
    // Clearing first makes calls[0] the first call of the latest paint, so a test can change
    // something and paint again.
    void Paint(Vec2 screen = {450, 800}) {
        painter.calls.clear();
        UiRenderer::PaintScene(scene, painter, screen);
    }
    Scene scene;
    SceneObject* canvas = nullptr;
    RecordingPainter painter;
};

// On a 1080 x 1920 target one canvas unit is one pixel. The gem is centred in the panel, so its x
// is (540 - 96) / 2 = 222 and its y is (480 - 96) / 2 = 192.
TEST_F(UiPaintTest, PaintsInTreeOrderWithYDownTargetRects) {
    UiBuilder ui(*canvas);
    UiImage* panel =
        ui.Panel("Panel", UiPlacement::Anchored({0, 1}, {0, 0}, {540, 480}), Rgba::Hex(0x223344), 48);
    ui.Into(panel).Image("Gem", UiPlacement::Center({0, 0}, {96, 96}), UiTheme::Accent, Shape::Diamond);
    ui.Label("Score", UiPlacement::BottomBand(240), "123", {.size = 96, .bold = true});
    Paint({1080, 1920});
    ASSERT_EQ(painter.calls.size(), 3u);
    EXPECT_EQ(painter.calls[0].what, "rect");
    EXPECT_EQ(painter.calls[0].rect, (FloatRect{0, 0, 540, 480}))
        << "the top-left panel starts at target y 0";
    EXPECT_EQ(painter.calls[0].radius, 48);
    EXPECT_EQ(painter.calls[1].what, "shape");
    EXPECT_EQ(painter.calls[1].shape, Shape::Diamond);
    EXPECT_EQ(painter.calls[1].rect, (FloatRect{222, 192, 96, 96}));
    EXPECT_EQ(painter.calls[2].what, "text");
    EXPECT_EQ(painter.calls[2].text, "123");
    EXPECT_EQ(painter.calls[2].px, 96);

    // At 450 x 800 everything is 450/1080 of that, text sizes included.
    Paint();
    EXPECT_NEAR(painter.calls[0].rect.width, 225, 1e-3);
    // 48 * 450 / 1080 = 20; in the same way the font size 96 becomes 40 below.
    EXPECT_NEAR(painter.calls[0].radius, 20, 1e-3);
    EXPECT_EQ(painter.calls[2].px, 40);
}

// Three separate reasons to draw nothing: an inactive object, which also hides the label beneath
// it, a disabled text component on an active object, and a text that is empty.
TEST_F(UiPaintTest, HiddenAndDisabledPartsAreNotPainted) {
    UiBuilder ui(*canvas);
    UiImage* a = ui.Image("A", UiPlacement::Stretch(), UiTheme::Card);
    ui.Into(a).Label("AText", UiPlacement::Stretch(), "x");
    UiText* b = ui.Label("B", UiPlacement::Stretch(), "y");
    UiText* empty = ui.Label("Empty", UiPlacement::Stretch(), "");
    (void)empty;
    a->Object().SetActive(false);
    b->enabled = false;
    Paint();
    EXPECT_TRUE(painter.calls.empty());
}

TEST_F(UiPaintTest, CornerRadiusIsCappedAndButtonsShowTheirState) {
    UiBuilder ui(*canvas);
    UiButton* b = ui.Button(
        "B", UiPlacement::Center({0, 0}, {400, 100}), Rgba{1, 1, 1, 1}, [] {}, 500);
    scene.camera.Resize(1080, 1920);
    Paint({1080, 1920});
    EXPECT_EQ(painter.calls[0].radius, 50) << "at most half the smaller side";
    EXPECT_EQ(painter.calls[0].color, (Rgba{1, 1, 1, 1}));
    // The face is white, so its red channel after shading equals pressedShade itself.
    UiButton::SetHeld(b);
    Paint({1080, 1920});
    EXPECT_NEAR(painter.calls[0].color.r, b->pressedShade, 1e-6);
    // The held button is set through the class, not through b, so it has to be cleared here before
    // the disabled look is checked.
    UiButton::SetHeld(nullptr);
    b->interactable = false;
    Paint({1080, 1920});
    EXPECT_NEAR(painter.calls[0].color.a, b->disabledAlpha, 1e-6);
}

// A button that cannot be used looks it all over: its glyphs and caption fade with its face.
TEST_F(UiPaintTest, ADisabledButtonFadesWithEverythingOnIt) {
    UiBuilder ui(*canvas);
    UiButton* b = ui.Button("B", UiPlacement::Center({0, 0}, {400, 100}), Rgba{0, 1, 0, 1}, [] {});
    UiBuilder on = ui.Into(b->Object());
    UiImage* glyph =
        on.Image("Glyph", UiPlacement::Center({0, 0}, {50, 50}), Rgba{1, 1, 1, 1}, Shape::Circle);
    ui.Into(glyph).Label("Price", UiPlacement::Stretch(), "3", {.color = Rgba{1, 1, 1, 0.5f}});
    ui.Label("Beside", UiPlacement::Anchored({0, 0}, {0, 0}, {100, 100}), "x");
    b->interactable = false;
    Paint({1080, 1920});
    ASSERT_EQ(painter.calls.size(), 4u);
    EXPECT_NEAR(painter.calls[0].color.a, b->disabledAlpha, 1e-6);
    EXPECT_NEAR(painter.calls[1].color.a, b->disabledAlpha, 1e-6) << "glyph";
    // The caption sits two levels below the button, yet the fade is applied once, on top of the
    // label's own alpha of 0.5.
    EXPECT_NEAR(painter.calls[2].color.a, 0.5f * b->disabledAlpha, 1e-6) << "caption on the glyph";
    EXPECT_EQ(painter.calls[3].color.a, 1) << "a sibling of the button is not faded";
    b->interactable = true;
    Paint({1080, 1920});
    // Stops after the face and the glyph, because the caption's own alpha stays at 0.5 even when
    // the button is usable.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(painter.calls[std::size_t(i)].color.a, 1);
}

// Three lines of 50 pixels leave 150 of the box's 300 free. Upper alignment starts at 810, middle
// at 810 + 75 = 885 and lower at 810 + 150 = 960. Each line is painted in a rectangle of its own,
// so it keeps the horizontal part of the alignment and is vertically centred there.
TEST_F(UiPaintTest, TextLinesStackByVerticalAlignment) {
    UiBuilder ui(*canvas);
    // 1080 x 1920 target: a 400 x 300 box at the canvas centre, so target y from 810 to 1110.
    UiText* t = ui.Label("T", UiPlacement::Center({0, 0}, {400, 300}), "one two", {.size = 40});
    t->wrap = true;
    t->shrinkToFit = false;
    t->SetText("aaaaaaaaaaaa bbbbbbbbbbbb cccccccccccc");  // 20 px a character: one word a line, 50 px high
    struct Case {
        TextAlign align;
        float firstTop;
        TextAlign lineAlign;
    } cases[] = {
        {TextAlign::UpperLeft, 810, TextAlign::MiddleLeft},
        {TextAlign::MiddleCenter, 885, TextAlign::MiddleCenter},
        {TextAlign::LowerRight, 960, TextAlign::MiddleRight},
    };
    for (const auto& c : cases) {
        t->alignment = c.align;
        Paint({1080, 1920});
        const auto texts = painter.Texts();
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_FLOAT_EQ(texts[0].rect.y, c.firstTop);
        EXPECT_FLOAT_EQ(texts[2].rect.y, c.firstTop + 100);
        EXPECT_FLOAT_EQ(texts[1].rect.height, 50);
        EXPECT_EQ(texts[0].align, c.lineAlign);
        EXPECT_EQ(texts[2].text, "cccccccccccc");
    }
}

TEST_F(UiPaintTest, ShrinkToFitKeepsLongTextsInsideTheBox) {
    UiBuilder ui(*canvas);
    UiText* t = ui.Label("T", UiPlacement::Center({0, 0}, {400, 100}), "SHORT", {.size = 40});
    EXPECT_EQ(UiRenderer::FittedPixelSize(*t, {400, 100}, 1, painter), 40) << "fits: left alone";
    t->SetText("A MUCH LONGER CAPTION HERE");  // 26 characters: 520 px at 40
    const int px = UiRenderer::FittedPixelSize(*t, {400, 100}, 1, painter);
    EXPECT_LE(painter.MeasureText(t->Text(), px, false).x, 400);
    // The width is 13 pixels per unit of font size, so 30 is the largest size that fits (390
    // pixels). The lower bound catches shrinking much further than needed.
    EXPECT_GE(px, 28);
    t->minFontSize = 36;
    // At 36 the text is 468 pixels wide and still overflows the 400: the minimum wins over
    // fitting.
    EXPECT_EQ(UiRenderer::FittedPixelSize(*t, {400, 100}, 1, painter), 36) << "never below the minimum";
    // Wrapped: shrinks until the lines fit the height as well.
    t->minFontSize = 8;
    t->wrap = true;
    t->SetText("one two three four five six seven eight nine ten");
    // At 40 the text breaks into three lines of 50 pixels, 150 in a box of 100, so the width alone
    // does not settle the size here.
    const int wpx = UiRenderer::FittedPixelSize(*t, {400, 100}, 1, painter);
    const auto lines = UiRenderer::BreakLines(t->Text(), true, 400, wpx, false, painter);
    EXPECT_LE(float(lines.size()) * painter.MeasureText("", wpx, false).y, 100);
    t->shrinkToFit = false;
    EXPECT_EQ(UiRenderer::FittedPixelSize(*t, {400, 100}, 1, painter), 40);
}

// A label of a few lines at most (a name on a small card): it shrinks, down to its minimum, until its whole
// text fits that many lines with each word whole; what still does not fit ends in an ellipsis.
TEST_F(UiPaintTest, ALabelOfAtMostSomeLinesShrinksToKeepWordsWholeThenEndsInAnEllipsis) {
    UiBuilder ui(*canvas);
    UiText* t = ui.Label("T", UiPlacement::Center({0, 0}, {60, 100}), "", {.size = 20, .wrap = true});
    t->minFontSize = 10;
    t->maxLines = 2;
    struct Case {
        const char* text;
        int px;  // 10 px of width per character at 20
        std::vector<std::string> lines;
    };
    // In the last two cases even the minimum of 10 is too big. Twelve characters fit on a line
    // there, and the ellipsis, three bytes but one character, needs room too: "three four" has
    // space for it, while the unbroken alphabet gives up the last letter of its second line.
    const Case cases[] = {
        {"Skyhop Drift", 20, {"Skyhop", "Drift"}},
        {"Skyhop Driftwood", 13, {"Skyhop", "Driftwood"}},  // 9 characters: 58.5 px at 13
        {"one two three", 17, {"one two", "three"}},  // 59.5 px wide at 17
        {"one two three four five six", 10, {"one two", "three four\xE2\x80\xA6"}},
        {"abcdefghijklmnopqrstuvwxyz", 10, {"abcdefghijkl", "mnopqrstuvw\xE2\x80\xA6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t->SetText(c.text);
        const int px = UiRenderer::FittedPixelSize(*t, {60, 100}, 1, painter);
        EXPECT_EQ(px, c.px);
        UiRenderer::Lines lines;
        UiRenderer::LabelLines(*t, 60, px, painter, lines);
        // Only the first count entries belong to this result, so the comparison stops there.
        EXPECT_EQ(std::vector<std::string>(lines.lines.begin(), lines.lines.begin() + long(lines.count)),
                  c.lines);
    }
    // Painted as laid out: two lines, the second cut short.
    t->SetText("one two three four five six");
    Paint({1080, 1920});
    const auto texts = painter.Texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "three four\xE2\x80\xA6");
}

TEST_F(UiPaintTest, HigherCanvasesPaintLater) {
    SceneObject* top = UiBuilder::CreateCanvas(scene, "Top", 3);
    UiBuilder(*top).Image("OnTop", UiPlacement::Stretch(), Rgba{1, 0, 0, 1});
    // Built after the image on the higher canvas but painted before it, so the order of building
    // the images does not decide.
    UiBuilder(*canvas).Image("Below", UiPlacement::Stretch(), Rgba{0, 0, 1, 1});
    Paint();
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_EQ(painter.calls[0].color, (Rgba{0, 0, 1, 1}));
    EXPECT_EQ(painter.calls[1].color, (Rgba{1, 0, 0, 1}));
}

}  // namespace
