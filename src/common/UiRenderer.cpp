/*
 * Paints a scene's canvases through an IUiPainter, lowest sortingOrder first. For each canvas,
 * PaintCanvas has UiLayout compute the nodes, passes fades down from parent to child, and hands
 * images and texts to PaintImage and PaintText. Text takes two passes: FittedPixelSize breaks it
 * at falling sizes until it fits, then LabelLines breaks it at the chosen size and cuts it to
 * maxLines. The thread_local buffers are refilled on each use and keep their memory, so nothing in
 * them may be relied on across calls.
 */
#include "common/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "common/Canvas.h"
#include "common/IUiPainter.h"
#include "common/Scene.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiLayout.h"
#include "common/UiText.h"

namespace Ostrelle::Common {

namespace {

// Screen pixels with y up to target pixels with y down.
FloatRect ToTarget(const FloatRect& r, float targetHeight) {
    // The rectangle's top edge becomes its y: on a target 1920 high, y = 100 with height 50 gives
    // 1920 - 150 = 1770.
    return {r.x, targetHeight - (r.y + r.height), r.width, r.height};
}

// Counts the byte at the index plus the UTF-8 continuation bytes (10xxxxxx) after it. The result
// is at least 1, so callers advance even over malformed bytes.
std::size_t CodePointLength(std::string_view s, std::size_t at) {
    std::size_t n = 1;
    while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

struct Measurer {
    IUiPainter& painter;
    int px;
    bool bold;
    float Width(std::string_view s) const { return painter.MeasureText(s, px, bold).x; }
};

// Scratch for building lines; reused so that breaking text allocates nothing in a steady frame.
struct Scratch {
    // The line being filled, and that line with the next piece added; swapping them accepts the
    // piece without copying.
    std::string line, candidate;
};

// Breaks a word that is wider than the box between characters; the last piece stays open in `line`.
void BreakWord(std::string_view word, float maxWidth, const Measurer& m, UiRenderer::Lines& out, Scratch& s) {
    // Expects s.line to be empty on entry. A single character wider than the box is still placed,
    // so the loop never emits an empty line. In a box three equal characters wide, "abcdefgh"
    // emits "abc" and "def" and leaves "gh" open for the next word to join.
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t n = CodePointLength(word, i);
        s.candidate.assign(s.line).append(word.substr(i, n));
        if (!s.line.empty() && m.Width(s.candidate) > maxWidth) {
            out.Add().assign(s.line);
            s.line.assign(word.substr(i, n));
        } else {
            s.line.swap(s.candidate);
        }
        i += n;
    }
}

void WrapParagraph(std::string_view para, float maxWidth, const Measurer& m, UiRenderer::Lines& out,
                   Scratch& s) {
    s.line.clear();
    std::size_t start = 0;
    while (start <= para.size()) {
        std::size_t end = para.find(' ', start);
        if (end == std::string_view::npos) end = para.size();
        const std::string_view word = para.substr(start, end - start);
        start = end + 1;
        // Empty words come from leading, trailing or repeated spaces, so in wrapped text a run of
        // spaces shrinks to one.
        if (word.empty()) continue;
        if (s.line.empty())
            s.candidate.assign(word);
        else
            s.candidate.assign(s.line).append(" ").append(word);
        if (m.Width(s.candidate) <= maxWidth) {
            s.line.swap(s.candidate);
            continue;
        }
        // The word does not fit behind the open line, so that line is closed and the word is tried
        // again on a line of its own.
        if (!s.line.empty()) out.Add().assign(s.line);
        s.line.clear();
        if (m.Width(word) <= maxWidth)
            s.line.assign(word);
        else
            BreakWord(word, maxWidth, m, out, s);
    }
    // Added even when empty, so a blank paragraph still takes up a line.
    out.Add().assign(s.line);
}

// Whether every word of the text fits a line of maxWidth, so wrapping breaks it only at its spaces.
bool WordsWhole(std::string_view text, float maxWidth, const Measurer& m) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start && m.Width(text.substr(start, end - start)) > maxWidth) return false;
        start = end + 1;
    }
    return true;
}

// A button that cannot be used fades with everything on it (face, glyphs, caption); fade is that factor.
float OwnFade(const SceneObject& obj) {
    const auto* b = obj.GetComponent<UiButton>();
    return b && b->enabled && b->LooksDisabled() ? b->disabledAlpha : 1.0f;
}

Rgba FaceColor(const SceneObject& obj, Rgba c, float fade) {
    // Compares against the button on the image's own object, so captions and child icons are not
    // darkened. A button made non-interactable while held loses the shade at once.
    if (const auto* b = obj.GetComponent<UiButton>();
        b && b->enabled && b->interactable && UiButton::Held() == b)
        c = {c.r * b->pressedShade, c.g * b->pressedShade, c.b * b->pressedShade, c.a};
    c.a *= fade;
    return c;
}

void PaintImage(const UiImage& img, const UiNode& node, float targetHeight, IUiPainter& painter, float fade) {
    const Rgba c = FaceColor(*node.object, img.color, fade);
    if (c.a <= 0 || node.rect.width <= 0 || node.rect.height <= 0) return;
    const FloatRect r = ToTarget(node.rect, targetHeight);
    // A texture with no decoded pixels falls through to the plain shape.
    if (img.texture && !img.texture->Decoded().Empty()) {
        painter.DrawImage(r, img.texture, c);
        return;
    }
    if (img.shape == Shape::Rect || img.shape == Shape::RoundedRect) {
        // The radius is in canvas units and node.scale turns it into pixels: 48 at scale 0.5 is
        // 24, capped to 15 in a 40 x 30 box. A negative radius ends up as 0.
        const float radius = std::min(img.cornerRadius * node.scale, std::min(r.width, r.height) / 2);
        painter.FillRect(r, c, std::max(radius, 0.0f));
    } else {
        painter.FillShape(r, img.shape, c, img.ringWidth);
    }
}

void PaintText(const UiText& label, const UiNode& node, float targetHeight, IUiPainter& painter, float fade) {
    Rgba color = label.color;
    color.a *= fade;
    if (label.Text().empty() || color.a <= 0) return;
    const FloatRect r = ToTarget(node.rect, targetHeight);
    const int px = UiRenderer::FittedPixelSize(label, {r.width, r.height}, node.scale, painter);
    if (px < 1) return;
    thread_local UiRenderer::Lines broken;
    UiRenderer::LabelLines(label, r.width, px, painter, broken);
    // Measured on an empty string, so the line height depends on size and weight and not on the
    // characters shown. FittedPixelSize uses the same formula; keep the two alike, or fitted text
    // will miss its box.
    const float lineHeight = painter.MeasureText("", px, label.bold).y * label.lineSpacing;
    const float total = lineHeight * float(broken.count);
    float top = r.y;
    switch (VerticalPart(label.alignment)) {
        case 1:
            top = r.y + (r.height - total) / 2;
            break;
        case 2:
            top = r.y + r.height - total;
            break;
        default:
            break;
    }
    // The vertical part is already spent on top, so just the horizontal part of the label's
    // alignment goes into each line.
    const auto lineAlign = static_cast<TextAlign>(3 + HorizontalPart(label.alignment));
    for (std::size_t i = 0; i < broken.count; ++i) {
        // Nothing to draw, but the line keeps its height, because positions come from the index i.
        if (broken.lines[i].empty()) continue;
        const FloatRect lineRect{r.x, top + lineHeight * float(i), r.width, lineHeight};
        painter.DrawText(broken.lines[i], lineRect, px, color, label.bold, lineAlign);
    }
}

}  // namespace

// Reuses strings left from earlier use, so entries from count onwards are stale and readers must
// stop at count. The returned reference holds until the next Add, which may move the strings.
std::string& UiRenderer::Lines::Add() {
    if (count == lines.size()) lines.emplace_back();
    std::string& line = lines[count++];
    line.clear();
    return line;
}

void UiRenderer::BreakLines(std::string_view text, bool wrap, float maxWidth, int px, bool bold,
                            IUiPainter& painter, Lines& out) {
    thread_local Scratch scratch;
    out.Clear();
    const Measurer m{painter, px, bold};
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view para = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (wrap)
            WrapParagraph(para, maxWidth, m, out, scratch);
        else
            out.Add().assign(para);
        // Tested after a line has been added, so empty text gives one empty line and "a\n" gives
        // "a" and an empty one.
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

void UiRenderer::LabelLines(const UiText& label, float maxWidth, int px, IUiPainter& painter, Lines& out) {
    BreakLines(label.Text(), label.wrap, maxWidth, px, label.bold, painter, out);
    if (label.maxLines <= 0 || out.count <= std::size_t(label.maxLines)) return;
    // Lowers the count alone, leaving the dropped strings in place for reuse.
    out.count = std::size_t(label.maxLines);
    // The last line kept says that more follows: as much of it as leaves room for the ellipsis.
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    const Measurer m{painter, px, label.bold};
    std::string& last = out.lines[out.count - 1];
    std::size_t end = last.size();
    while (true) {
        while (end > 0 && last[end - 1] == ' ') --end;
        last.resize(end);
        last.append(kEllipsis);
        if (end == 0 || m.Width(last) <= maxWidth) return;
        // Steps back over continuation bytes to a character's first byte, so a cut never splits
        // one: the two-byte é goes as a whole. When nothing is left, the ellipsis stands alone
        // even if it is wider than the box.
        do --end;
        while (end > 0 && (static_cast<unsigned char>(last[end]) & 0xC0) == 0x80);
    }
}

std::vector<std::string> UiRenderer::BreakLines(std::string_view text, bool wrap, float maxWidth, int px,
                                                bool bold, IUiPainter& painter) {
    Lines lines;
    BreakLines(text, wrap, maxWidth, px, bold, painter, lines);
    lines.lines.resize(lines.count);
    // The explicit move is needed because a member of a local variable would otherwise be copied
    // on return.
    return std::move(lines.lines);
}

int UiRenderer::FittedPixelSize(const UiText& label, Vec2 box, float scale, IUiPainter& painter) {
    int px = int(std::lround(label.fontSize * scale));
    if (!label.shrinkToFit || px < 1) return px;
    const int minPx = std::max(1, int(std::lround(label.minFontSize * scale)));
    // Shrink in small steps: wrapped text reflows, so the fit is not proportional to the size.
    for (int guard = 0; guard < 64 && px > minPx; ++guard) {
        thread_local Lines lines;
        BreakLines(label.Text(), label.wrap, box.x, px, label.bold, painter, lines);
        float widest = 0;
        for (std::size_t i = 0; i < lines.count; ++i)
            widest = std::max(widest, painter.MeasureText(lines.lines[i], px, label.bold).x);
        const float height =
            painter.MeasureText("", px, label.bold).y * label.lineSpacing * float(lines.count);
        const bool widthOk = widest <= box.x;
        // Height counts for wrapped text alone; an unwrapped label is shrunk for its width or its
        // line limit.
        const bool heightOk = !label.wrap || height <= box.y;
        const bool linesOk =
            label.maxLines <= 0 || (lines.count <= std::size_t(label.maxLines) &&
                                    WordsWhole(label.Text(), box.x, {painter, px, label.bold}));
        if (widthOk && heightOk && linesOk) break;
        // Steps of about 5 percent, at least one pixel: 84, 80, 76, 73.
        int next = px - std::max(1, px / 20);
        // Unwrapped width is nearly proportional to size, so this jumps ahead: 60 px measuring 400
        // in a box of 300 goes to 45 instead of 57.
        if (!widthOk && !label.wrap) next = std::min(next, int(std::floor(float(px) * box.x / widest)));
        px = std::max(minPx, next);
    }
    // The minimum size is returned without being measured, so the text may still overflow;
    // LabelLines then cuts it if maxLines is set.
    return px;
}

void UiRenderer::PaintCanvas(const Canvas& canvas, IUiPainter& painter, Vec2 screen) {
    thread_local std::vector<UiNode> nodes;  // kept between frames: painting runs every frame
    thread_local std::vector<float> fades;
    UiLayout::Compute(canvas, screen, nodes);
    fades.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& node = nodes[i];
        const SceneObject& obj = *node.object;
        // Parents come before their children, so the parent's fade is known.
        const float fade = (node.parent >= 0 ? fades[std::size_t(node.parent)] : 1.0f) * OwnFade(obj);
        fades[i] = fade;
        // Image before text, so a caption on the same object is drawn over its face.
        if (const auto* img = obj.GetComponent<UiImage>(); img && img->enabled)
            PaintImage(*img, node, screen.y, painter, fade);
        if (const auto* text = obj.GetComponent<UiText>(); text && text->enabled)
            PaintText(*text, node, screen.y, painter, fade);
    }
}

void UiRenderer::PaintScene(const Scene& scene, IUiPainter& painter, Vec2 screen) {
    thread_local std::vector<Canvas*> canvases;
    UiLayout::Canvases(scene, canvases);
    for (const Canvas* c : canvases) PaintCanvas(*c, painter, screen);
}

}  // namespace Ostrelle::Common
