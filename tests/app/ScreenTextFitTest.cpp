// Every screen and dialog at every window shape, every text of every language table where the screens show
// it, measured with the game's own fonts: each control is a finger's size with room to the next, each text
// fits its place, keeps at least 80 % of the size it is designed at (wrapping or a wider control make room)
// and stays legible, a dialog's title keeps clear of its close button, a text on a badge or button keeps a
// margin to its edges and a gap to an icon beside it.
#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppRunner.h"
#include "common/Canvas.h"
#include "common/Language.h"
#include "common/Localization.h"
#include "common/Scene.h"
#include "common/Time.h"
#include "common/UiButton.h"
#include "common/UiImage.h"
#include "common/UiLayout.h"
#include "common/UiRenderer.h"
#include "common/UiText.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlUiPainter.h"
#include "screens/Flag.h"
#include "services/RateUsMangaer.h"
#include "support/Processes.h"

namespace {

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;

// Every panel, dialog and alternative look at once: each label keeps the place the layout gives it.
void ShowAll(SceneObject& obj) {
    obj.SetActive(true);
    for (const auto& child : obj.Children()) ShowAll(*child);
}

std::string PathOf(const SceneObject& obj) {
    return obj.Parent() ? PathOf(*obj.Parent()) + "/" + obj.name : obj.name;
}

// A text shrunk below this many pixels on the smallest screen is no longer read at a glance.
constexpr int kLegiblePx = 14;
// Canvas units of room a text keeps to the edges of the badge or button it is on, and to an icon beside it.
constexpr float kPadding = 12;
constexpr float kIconGap = 16;

bool HasText(const SceneObject& obj) {
    if (obj.GetComponent<UiText>()) return true;
    for (const auto& child : obj.Children())
        if (HasText(*child)) return true;
    return false;
}

// Scripts written without spaces between words (Chinese, Japanese, Thai) break a line anywhere.
bool WrittenWithoutSpaces(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xE0 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xFC) == 0xB8) return true;
        if (c >= 0xE3 && c <= 0xE9) return true;  // U+3000 to U+9FFF
    }
    return false;
}

// Lines that put back together with a space at each break differ from the text: a word was cut.
bool BreaksInsideAWord(const std::string& text, const std::vector<std::string>& lines) {
    if (lines.size() < 2 || WrittenWithoutSpaces(text)) return false;
    std::string joined, plain;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : " ") + line;
    for (char c : text) plain += c == '\n' ? ' ' : c;
    return joined != plain;
}

bool InButton(const SceneObject& obj) {
    for (const SceneObject* o = obj.Parent(); o; o = o->Parent())
        if (o->GetComponent<UiButton>()) return true;
    return false;
}

bool Overlap(const FloatRect& a, const FloatRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// What is wrong with the label as painted in its box, or nothing. nodes holds its canvas's nodes, so its
// parent and siblings can be looked at.
std::string Misfit(const std::vector<UiNode>& nodes, std::size_t at, IUiPainter& painter) {
    const UiNode& node = nodes[at];
    const UiText& label = *node.object->GetComponent<UiText>();
    const Vec2 box{node.rect.width, node.rect.height};
    const int designed = int(std::lround(label.fontSize * node.scale));
    const int px = UiRenderer::FittedPixelSize(label, box, node.scale, painter);
    const std::vector<std::string> lines =
        UiRenderer::BreakLines(label.Text(), label.wrap, box.x, px, label.bold, painter);
    float widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, painter.MeasureText(line, px, label.bold).x);
    const float lineHeight = painter.MeasureText("", px, label.bold).y * label.lineSpacing;
    const float height = lineHeight * float(lines.size());
    std::ostringstream why;
    if (widest > box.x + 0.5f) why << widest << " px wide in " << box.x << "; ";
    if (label.wrap && height > box.y + 0.5f)
        why << lines.size() << " lines, " << height << " px high in " << box.y << "; ";
    if (2 * px < designed) why << "shrunk from " << designed << " px to " << px << "; ";
    if (label.wrap && BreaksInsideAWord(label.Text(), lines)) why << "a line breaks inside a word; ";
    if (px < kLegiblePx && px < designed) why << "shrunk to " << px << " px, below " << kLegiblePx << "; ";

    // Where the widest line is painted across.
    const int across = HorizontalPart(label.alignment);
    const float left = across == 0   ? node.rect.x
                       : across == 1 ? node.rect.x + (box.x - widest) / 2
                                     : node.rect.xMax() - widest;
    const float right = left + widest;
    const float pad = kPadding * node.scale, gap = kIconGap * node.scale;

    if (node.parent >= 0) {
        const UiNode& parent = nodes[std::size_t(node.parent)];
        const UiImage* face = parent.object->GetComponent<UiImage>();
        if (face && face->shape == Shape::RoundedRect && face->color.a > 0 &&
            (left < parent.rect.x + pad - 0.5f || right > parent.rect.xMax() - pad + 0.5f))
            why << "text at " << left - parent.rect.x << " and " << parent.rect.xMax() - right
                << " px from the edges of " << parent.object->name << ", less than " << pad << "; ";
    }
    // A text of the HUD (a score, not a button's) keeps a finger's gap to the buttons level with it.
    const bool onHud = PathOf(*node.object).find("/HudContent/") != std::string::npos && !InButton(*node.object);
    for (std::size_t i = 0; onHud && i < nodes.size(); ++i) {
        const UiNode& other = nodes[i];
        if (!other.object->GetComponent<UiButton>() || PathOf(*other.object).find("/HudContent/") == std::string::npos)
            continue;
        const FloatRect& r = other.rect;
        const float mid = node.rect.y + node.rect.height / 2;
        if (r.y >= mid + lineHeight / 2 || r.yMax() <= mid - lineHeight / 2) continue;
        const float room = std::max(r.x - right, left - r.xMax());
        if (room < 8 - 0.5f) why << "text " << room << " px from " << other.object->name << ", less than 8; ";
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const UiNode& other = nodes[i];
        if (i == at || other.parent != node.parent) continue;
        // The title band of a dialog ends before its close button.
        if (node.object->name == "Title" && other.object->GetComponent<UiButton>() &&
            other.object->name.find("Close") != std::string::npos && Overlap(node.rect, other.rect))
            why << "title under " << other.object->name << "; ";
        // An icon beside the text: a picture without words, level with the text and not behind it.
        const UiImage* icon = other.object->GetComponent<UiImage>();
        if (!icon || HasText(*other.object) || other.object->GetComponent<UiButton>()) continue;
        const FloatRect& r = other.rect;
        const float mid = node.rect.y + node.rect.height / 2;
        const bool level = r.y < mid + lineHeight / 2 && r.yMax() > mid - lineHeight / 2;
        const bool behind = r.x <= node.rect.x && r.xMax() >= node.rect.xMax();
        if (!level || behind) continue;
        const float room = r.x >= node.rect.x + box.x / 2 ? r.x - right : left - r.xMax();
        if (room < gap - 0.5f)
            why << other.object->name << " " << room << " px from the text, less than " << gap << "; ";
    }
    return why.str();
}

// The shapes the game is played at, from a 16:9 landscape window to a 9:22 phone.
struct Shape {
    int w, h;
};
const Shape kShapes[] = {{450, 800},   {450, 975}, {450, 1100}, {390, 844}, {1080, 2340},
                         {768, 1024}, {800, 800}, {1280, 720}, {700, 800}, {420, 960}};

std::string Name(Shape s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// A finger's target on a phone, and the room between two of them.
constexpr float kTarget = 44;
constexpr float kTargetGap = 8;
// A label keeps this share of the size it is designed at (the size English draws it at), so no title, button
// text or caption reads smaller than its neighbours of the same kind.
constexpr float kKeptShare = 0.8f;

// Which screen an object belongs to: the canvas child it hangs under. Screens shown during play share one
// name, so their controls are judged together; each dialog is judged on its own.
std::string ScreenOf(const SceneObject& obj, const std::vector<const SceneObject*>& playLayer) {
    const SceneObject* o = &obj;
    while (o->Parent() && !o->Parent()->GetComponent<Canvas>()) o = o->Parent();
    for (const SceneObject* p : playLayer)
        if (p == o) return "play";
    return o->name;
}

float Gap(const FloatRect& a, const FloatRect& b) {
    return std::max(std::max(a.x - b.xMax(), b.x - a.xMax()), std::max(a.y - b.yMax(), b.y - a.yMax()));
}

bool Same(const FloatRect& a, const FloatRect& b) {
    return std::abs(a.x - b.x) < 1 && std::abs(a.y - b.y) < 1 && std::abs(a.width - b.width) < 1 &&
           std::abs(a.height - b.height) < 1;
}

// Every control a finger works: a target's size, and the room to the next target on the same screen. Two
// controls in exactly one place are two looks of one control (shown one at a time).
void CheckTargets(const std::vector<UiNode>& nodes, const std::vector<const SceneObject*>& playLayer,
                  const std::string& shape, std::vector<std::string>& faults) {
    struct Target {
        const UiNode* node;
        std::string screen;
    };
    std::vector<Target> targets;
    for (const UiNode& node : nodes)
        // The banner is the ad network's strip, sized by its rule for the screen, not a control of ours.
        if (node.object->GetComponent<UiButton>() && node.object->name != "BannerAd")
            targets.push_back({&node, ScreenOf(*node.object, playLayer)});
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const FloatRect& r = targets[i].node->rect;
        const std::string where = shape + " " + PathOf(*targets[i].node->object);
        if (r.width < kTarget - 0.5f || r.height < kTarget - 0.5f)
            faults.push_back(where + ": " + std::to_string(int(r.width)) + " x " + std::to_string(int(r.height)) +
                             " px, less than 44");
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            if (targets[j].screen != targets[i].screen) continue;
            const FloatRect& o = targets[j].node->rect;
            if (Same(r, o)) continue;
            if (const float gap = Gap(r, o); gap < kTargetGap - 0.5f)
                faults.push_back(where + ": " + std::to_string(int(std::floor(gap))) + " px from " +
                                 PathOf(*targets[j].node->object) + ", less than 8");
        }
    }
}

// Every text of every language table where the screens show it, with every panel and dialog open at once.
void CheckScreens(Shape shape, std::vector<std::string>& faults, int& checked) {
    const Vec2 screen{float(shape.w), float(shape.h)};
    AppOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.seed = 3;
    o.dataDir = Testing::TempDir("textfit").string();
    o.logLevel = "warn";
    o.logLevelGiven = true;
    o.width = shape.w;
    o.height = shape.h;
    o.frames = 3;

    AppHooks hooks;
    hooks.perFrameHook = [&](Scene& scene) {
        // Once every component has started; the run ends here, so nothing acts on the opened panels.
        if (Time::frameCount() < 2) return;
        hooks.shouldQuit = true;
        std::vector<const SceneObject*> playLayer;  // what shows while a game is played
        for (const auto& root : scene.Roots())
            if (root->GetComponent<Canvas>()) {
                for (const auto& child : root->Children())
                    if (child->ActiveSelf()) playLayer.push_back(child.get());
                ShowAll(*root);
            }
        // The rate card makes room for its never button when it shows it.
        if (Ostrelle::Plus::RateUsMangaer::instance) Ostrelle::Plus::RateUsMangaer::instance->ShowNever(true);
        for (Canvas* canvas : UiLayout::Canvases(scene))
            CheckTargets(UiLayout::Compute(*canvas, screen), playLayer, Name(shape), faults);

        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, shape.w, shape.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        {
            Ostrelle::Platform::SdlText text(renderer);
            Ostrelle::Platform::SdlUiPainter painter(renderer, text);
            for (Language language : AllLanguages()) {
                ASSERT_TRUE(Localization::Get().SwitchTo(language));
                text.BeginPass();
                for (Canvas* canvas : UiLayout::Canvases(scene)) {
                    const std::vector<UiNode> nodes = UiLayout::Compute(*canvas, screen);
                    for (std::size_t at = 0; at < nodes.size(); ++at) {
                        const UiNode& node = nodes[at];
                        const UiText* label = node.object->GetComponent<UiText>();
                        if (!label || !label->enabled || label->Text().empty()) continue;
                        // A table's text: bound to a key, or a language's own name in the picker.
                        const SceneObject* parent = node.object->Parent();
                        if (!label->Bound() && !(parent && parent->GetComponent<Ostrelle::Plus::Flag>()))
                            continue;
                        ++checked;
                        std::string why = Misfit(nodes, at, painter);
                        const int designed = int(std::lround(label->fontSize * node.scale));
                        const int px = UiRenderer::FittedPixelSize(
                            *label, {node.rect.width, node.rect.height}, node.scale, painter);
                        if (float(px) < kKeptShare * float(designed) - 0.5f)
                            why += "drawn at " + std::to_string(px) + " px of " + std::to_string(designed) +
                                   ", less than 80 %; ";
                        if (!why.empty())
                            faults.push_back(Name(shape) + " " + std::string(LanguageName(language)) + " " +
                                             PathOf(*node.object) + " \"" + label->Text() + "\": " + why);
                    }
                }
                text.EndPass();
            }
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    };
    ASSERT_EQ(RunWithOptions(o, hooks), 0);
}

TEST(ScreenTextFit, EveryControlAndEveryTextOfEveryLanguageFitsItsPlaceAtEveryShape) {
    std::vector<std::string> faults;
    for (Shape shape : kShapes) {
        int checked = 0;
        CheckScreens(shape, faults, checked);
        EXPECT_GT(checked, int(kLanguageCount) * 20) << Name(shape) << ": the screens' labels were not reached";
    }
    std::string all;
    for (const std::string& m : faults) all += "\n  " + m;
    EXPECT_TRUE(faults.empty()) << faults.size() << " fault(s):" << all;
}

}  // namespace
