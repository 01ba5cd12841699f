// Every text of every language table where the screens show it, measured with the game's own fonts on the
// smallest screen the game is made for (450 x 800): it fits its place, and a label that shrinks to fit keeps
// at least half its size.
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

// What is wrong with the label as painted in this box, or nothing.
std::string Misfit(const UiText& label, const UiNode& node, IUiPainter& painter) {
    const Vec2 box{node.rect.width, node.rect.height};
    const int designed = int(std::lround(label.fontSize * node.scale));
    const int px = UiRenderer::FittedPixelSize(label, box, node.scale, painter);
    const std::vector<std::string> lines =
        UiRenderer::BreakLines(label.Text(), label.wrap, box.x, px, label.bold, painter);
    float widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, painter.MeasureText(line, px, label.bold).x);
    const float height = painter.MeasureText("", px, label.bold).y * label.lineSpacing * float(lines.size());
    std::ostringstream why;
    if (widest > box.x + 0.5f) why << widest << " px wide in " << box.x << "; ";
    if (label.wrap && height > box.y + 0.5f)
        why << lines.size() << " lines, " << height << " px high in " << box.y << "; ";
    if (2 * px < designed) why << "shrunk from " << designed << " px to " << px << "; ";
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
                for (Canvas* canvas : UiLayout::Canvases(scene))
                    for (const UiNode& node : UiLayout::Compute(*canvas, kScreen)) {
                        const UiText* label = node.object->GetComponent<UiText>();
                        if (!label || !label->enabled || label->Text().empty()) continue;
                        // A table's text: bound to a key, or a language's own name in the picker.
                        const SceneObject* parent = node.object->Parent();
                        if (!label->Bound() && !(parent && parent->GetComponent<Ostrelle::Plus::Flag>()))
                            continue;
                        ++checked;
                        if (const std::string why = Misfit(*label, node, painter); !why.empty())
                            misfits.push_back(std::string(LanguageName(language)) + " " +
                                              PathOf(*node.object) + " \"" + label->Text() + "\": " + why);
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
