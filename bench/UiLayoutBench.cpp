// The screen layout's share of a frame: laying out and painting a HUD and two hidden dialogs, with a painter
// that draws nothing, so only the layout's own work (tree walk, rectangles, line breaking) is measured.
#include <benchmark/benchmark.h>

#include "common/IUiPainter.h"
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiRenderer.h"
#include "common/UiText.h"

using namespace Ostrelle::Common;

namespace {

// Counts the draw calls so that the benchmarks have a result to hand to DoNotOptimize after the
// loop.
class NullPainter : public IUiPainter {
public:
    void FillRect(const FloatRect&, const Rgba&, float) override { ++calls; }
    void FillShape(const FloatRect&, Shape, const Rgba&, float) override { ++calls; }
    void DrawText(std::string_view, const FloatRect&, int, const Rgba&, bool, TextAlign) override { ++calls; }
    Vec2 MeasureText(std::string_view t, int px, bool) override {
        // An estimate from the byte count, with no font needed: "1280" at 110 px measures 4 * 110
        // * 0.55 = 242 wide and 110 * 1.2 = 132 high. The same text always gets the same size, so
        // measuring cannot make line breaks vary between passes.
        return {float(t.size()) * float(px) * 0.55f, float(px) * 1.2f};
    }
    long calls = 0;
};

void Build(Scene& scene) {
    SceneObject* canvas = UiBuilder::CreateCanvas(scene, "Canvas");
    UiBuilder ui(*canvas);
    UiBuilder hud = ui.Into(*ui.Group("Hud", UiPlacement::TopBand(300)));
    hud.Label("Score", UiPlacement::Anchored({0.5f, 1}, {0, -40}, {500, 130}), "1280",
              {.size = 110, .bold = true});
    hud.Label("Best", UiPlacement::Anchored({0.5f, 1}, {0, -180}, {500, 70}), "BEST 5120");
    hud.Button("Settings", UiPlacement::Anchored({1, 1}, {-50, -50}, {110, 110}), UiTheme::Neutral, [] {});
    hud.TextButton("AddBall", UiPlacement::Anchored({0, 1}, {60, -200}, {260, 90}), "BtnNow", [] {});
    for (const char* name : {"GameOverUI", "SettingUI"}) {
        auto d = ui.Dialog(name, {900, 1100}, "TxtGameOver");
        // At 46 px the 76 bytes of this text measure about 1923 wide, far more than the 900 given
        // for the dialog, so the wrapping has real line breaks to find.
        ui.Into(d.card).Label("Body", UiPlacement::Stretch(60, 400, 60, 220),
                              "Drag to aim, release to fire. Break the bricks before they reach the bottom!",
                              {.size = 46, .wrap = true});
        d.root->SetActive(false);
    }
}

void BM_LayoutAndPaintHud(benchmark::State& state) {
    Scene scene;
    Build(scene);
    NullPainter painter;
    for (auto _ : state) UiRenderer::PaintScene(scene, painter, {1080, 1920});
    benchmark::DoNotOptimize(painter.calls);
}
BENCHMARK(BM_LayoutAndPaintHud)->Unit(benchmark::kMicrosecond);

void BM_LayoutAndPaintDialog(benchmark::State& state) {
    Scene scene;
    Build(scene);
    // The name must match a dialog that Build creates, since the result is dereferenced directly.
    // SettingUI stays hidden and the HUD stays active, so the gap to BM_LayoutAndPaintHud is the
    // cost of one open dialog.
    scene.Find("GameOverUI")->SetActive(true);
    NullPainter painter;
    for (auto _ : state) UiRenderer::PaintScene(scene, painter, {1080, 1920});
    benchmark::DoNotOptimize(painter.calls);
}
BENCHMARK(BM_LayoutAndPaintDialog)->Unit(benchmark::kMicrosecond);

}  // namespace
