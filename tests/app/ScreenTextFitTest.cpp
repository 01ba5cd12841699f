// Every text of every language table where the screens show it, measured with the game's own fonts on the
// smallest screen the game is made for (450 x 800): it fits its place, a label that shrinks to fit keeps at
// least half its size and stays legible, a dialog's title keeps clear of its close button, a text on a
// badge or button keeps a margin to its edges and a gap to an icon beside it.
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
#include "support/Processes.h"

namespace {

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;

constexpr Vec2 kScreen{450, 800};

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

TEST(ScreenTextFit, EveryTextOfEveryLanguageFitsItsPlaceAt450x800) {
    AppOptions o;
    o.headless = true;
    o.fixedStep = true;
    o.seed = 3;
    o.dataDir = Testing::TempDir("textfit").string();
    o.logLevel = "warn";
    o.logLevelGiven = true;
    o.width = int(kScreen.x);
    o.height = int(kScreen.y);
    o.frames = 3;

    AppHooks hooks;
    std::vector<std::string> misfits;
    int checked = 0;
    hooks.perFrameHook = [&](Scene& scene) {
        // Once every component has started; the run ends here, so nothing acts on the opened panels.
        if (Time::frameCount() < 2) return;
        hooks.shouldQuit = true;
        for (const auto& root : scene.Roots())
            if (root->GetComponent<Canvas>()) ShowAll(*root);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, int(kScreen.x), int(kScreen.y), 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        {
            Ostrelle::Platform::SdlText text(renderer);
            Ostrelle::Platform::SdlUiPainter painter(renderer, text);
            for (Language language : AllLanguages()) {
                ASSERT_TRUE(Localization::Get().SwitchTo(language));
                text.BeginPass();
                for (Canvas* canvas : UiLayout::Canvases(scene)) {
                    const std::vector<UiNode> nodes = UiLayout::Compute(*canvas, kScreen);
                    for (std::size_t at = 0; at < nodes.size(); ++at) {
                        const UiNode& node = nodes[at];
                        const UiText* label = node.object->GetComponent<UiText>();
                        if (!label || !label->enabled || label->Text().empty()) continue;
                        // A table's text: bound to a key, or a language's own name in the picker.
                        const SceneObject* parent = node.object->Parent();
                        if (!label->Bound() && !(parent && parent->GetComponent<Ostrelle::Plus::Flag>()))
                            continue;
                        ++checked;
                        if (const std::string why = Misfit(nodes, at, painter); !why.empty())
                            misfits.push_back(std::string(LanguageName(language)) + " " +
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
    EXPECT_GT(checked, int(kLanguageCount) * 20) << "the screens' labels were not reached";
    std::string all;
    for (const std::string& m : misfits) all += "\n  " + m;
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " text(s) do not fit:" << all;
}

}  // namespace
