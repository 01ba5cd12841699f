// The game on every window shape from 16:9 landscape to 9:22 portrait, and after the window is resized: the
// whole playfield on screen between its walls, the walls standing on the floor, the HUD above it within the
// playfield's width with buttons a finger can hit, and the cross-promotion panel clear of the grid and the
// HUD with the game's name legible on it, and the first game's lesson drawn above the floor.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/UiLayout.h"
#include "common/UiRenderer.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlUiPainter.h"
#include "screens/FirstVolleyHint.h"
#include "screens/GameUIManager.h"
#include "screens/WorldText.h"
#include "services/AppButton.h"
#include "services/BannerStrip.h"
#include "services/RandomAppsManager.h"
#include "support/PlayfieldFixture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Testing::Playfield;
using Testing::PlayfieldOptions;

namespace {

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{1280, 720}, {800, 800},   {700, 800}, {768, 1024}, {450, 800}, {450, 975},
                         {420, 960},  {1080, 2340}, {390, 844}, {450, 1100}};  // the last is 9:22

std::string Name(Shape s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

bool Finite(const FloatRect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

constexpr float kSlack = 0.5f;  // pixels

bool Inside(const FloatRect& inner, const FloatRect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.xMax() <= outer.xMax() + kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

bool Overlap(const FloatRect& a, const FloatRect& b) {
    return a.x < b.xMax() - kSlack && b.x < a.xMax() - kSlack && a.y < b.yMax() - kSlack &&
           b.y < a.yMax() - kSlack;
}

std::vector<SceneObject*> HudButtons(GameUIManager& hud) {
    return {hud.AddBallBtn, hud.FreeDiamondsBtn, Testing::FindBelow(&hud.Object(), "SettingBtn")};
}

std::vector<SceneObject*> HudParts(GameUIManager& hud) {
    std::vector<SceneObject*> parts = HudButtons(hud);
    parts.push_back(&hud.CurrentScoreTxt->Object());
    parts.push_back(&hud.BestScoreTxt->Object());
    parts.push_back(Testing::FindBelow(&hud.Object(), "Diamonds"));
    return parts;
}

// Screen pixels (y up) of the playfield's inside: the walls' inner faces, the floor's face; and the side
// walls' outer faces.
struct Field {
    float left, right, top, floor;
    float leftOuter, rightOuter;
};
Field FieldOnScreen(const Playfield& f) {
    const GameState& gm = *f.state;
    const auto x = [&](const BoxCollider2D* wall, float side) {
        return f.Screen(wall->Object().WorldPosition() + Vec3{side * wall->size.x / 2, 0, 0}).x;
    };
    const float top = f.Screen(gm.topWall->Object().WorldPosition() - Vec3{0, gm.topWall->size.y / 2, 0}).y;
    const float floor = f.Screen(gm.bottomWall->Object().WorldPosition()).y;
    return {x(gm.leftWall, 1), x(gm.rightWall, -1), top, floor, x(gm.leftWall, -1), x(gm.rightWall, 1)};
}

// Screen pixels of a wall's drawn bar.
FloatRect BarOnScreen(const Playfield& f, const BoxCollider2D* wall) {
    const SceneObject* look = Testing::FindBelow(const_cast<SceneObject*>(&wall->Object()), "Look");
    if (!look) return {};
    const Vec2 lo = f.Screen(look->TransformPoint({-0.5f, -0.5f, 0}));
    const Vec2 hi = f.Screen(look->TransformPoint({0.5f, 0.5f, 0}));
    return {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x), std::abs(hi.y - lo.y)};
}

// The side walls stand on the floor's line (not down into the launcher's band or the bars under the
// playfield) and rise to the window's top, past the HUD beside them; nothing of the world shows beside them.
void ExpectWallsFrameThePlayfield(Playfield& f) {
    const Camera& cam = f.scene.camera;
    const GameState& gm = *f.state;
    const FloatRect floor = BarOnScreen(f, gm.bottomWall);
    const Field field = FieldOnScreen(f);
    EXPECT_NEAR(floor.yMax(), field.floor, kSlack) << "the floor's line at its face";
    for (const BoxCollider2D* wall : {gm.leftWall, gm.rightWall}) {
        SCOPED_TRACE(wall->Object().name);
        const FloatRect bar = BarOnScreen(f, wall);
        ASSERT_TRUE(Finite(bar) && bar.height > 0);
        EXPECT_NEAR(bar.y, floor.y, kSlack) << "the wall ends at the floor's line";
        EXPECT_GE(bar.yMax(), float(cam.pixelHeight)) << "the wall reaches the window's top";
    }
    const FloatRect framed = cam.FramedPixels();
    EXPECT_NEAR(framed.x, field.leftOuter, kSlack) << "the view's left side at the left wall";
    EXPECT_NEAR(framed.xMax(), field.rightOuter, kSlack) << "the view's right side at the right wall";
}

// What every shape must show, judged on the screen as it stands now.
void ExpectWholeView(Playfield& f) {
    const Camera& cam = f.scene.camera;
    const float W = float(cam.pixelWidth), H = float(cam.pixelHeight);
    const FloatRect screen{0, 0, W, H};
    ASSERT_TRUE(std::isfinite(cam.orthographicSize) && cam.orthographicSize > 0);
    ASSERT_TRUE(std::isfinite(cam.position.x) && std::isfinite(cam.position.y));

    // The playfield: its walls, every cell and the launcher with its ball count under it.
    const Field field = FieldOnScreen(f);
    EXPECT_GE(field.leftOuter, -kSlack) << "the left wall stands past the screen's edge";
    EXPECT_LE(field.rightOuter, W + kSlack) << "the right wall stands past the screen's edge";
    EXPECT_LE(field.top, H + kSlack);
    EXPECT_GE(field.floor, -kSlack);
    const float half = f.Step() / 2;
    for (int row : {0, f.state->numberOfRow})
        for (int col : {0, f.state->numberOfColumn - 1}) {
            const Vec3 c = f.CellCentre(col, row);
            const Vec2 lo = f.Screen(c - Vec3{half, half, 0}), hi = f.Screen(c + Vec3{half, half, 0});
            EXPECT_TRUE(Inside({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}, screen))
                << "cell " << col << "," << row;
            EXPECT_GT(lo.x, field.left) << "cell " << col << "," << row;
            EXPECT_LT(hi.x, field.right) << "cell " << col << "," << row;
        }
    const Vec3 launcher = f.LauncherPosition();
    const float r = f.player->Object().LocalScale().y / 2;
    EXPECT_GE(f.Screen(launcher - Vec3{0, r, 0}).y, -kSlack) << "the launcher is cut off";
    ExpectWallsFrameThePlayfield(f);

    // The HUD: inside the window, above the playfield, buttons at least 44 px tall.
    GameUIManager& hud = *GameUIManager::instance;
    SceneObject* band = Testing::FindBelow(&hud.Object(), "HudBand");
    ASSERT_NE(band, nullptr);
    const std::optional<FloatRect> bandRect = UiLayout::ScreenRect(*band);
    ASSERT_TRUE(bandRect && Finite(*bandRect));
    EXPECT_TRUE(Inside(*bandRect, screen));
    EXPECT_GT(bandRect->height, 0);
    const SceneObject& backdrop = *f.state->background;
    const float backdropTop = f.Screen(backdrop.WorldPosition() + Vec3{0, backdrop.WorldScale().y / 2, 0}).y;
    EXPECT_GE(backdropTop, field.top) << "the backdrop reaches the top wall";
    std::vector<FloatRect> placed;
    for (SceneObject* part : HudParts(hud)) {
        ASSERT_NE(part, nullptr);
        SCOPED_TRACE(part->name);
        const std::optional<FloatRect> rect = UiLayout::ScreenRect(*part);
        ASSERT_TRUE(rect && Finite(*rect));
        EXPECT_TRUE(Inside(*rect, screen));
        EXPECT_GE(rect->y, backdropTop - kSlack) << "over the playfield's backdrop";
        EXPECT_GT(rect->width, 0);
        EXPECT_GE(rect->x, field.left - kSlack) << "left of the playfield";
        EXPECT_LE(rect->xMax(), field.right + kSlack) << "right of the playfield";
        for (const FloatRect& other : placed) EXPECT_FALSE(Overlap(*rect, other)) << "on another HUD part";
        placed.push_back(*rect);
    }
    for (SceneObject* button : HudButtons(hud)) {
        SCOPED_TRACE(button->name);
        EXPECT_GE(UiLayout::ScreenRect(*button)->height, 44);
    }
}

// The game's fonts, measured as the window draws them, with no display.
struct Fonts {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<Ostrelle::Platform::SdlText> text =
        std::make_unique<Ostrelle::Platform::SdlText>(renderer);
    std::unique_ptr<Ostrelle::Platform::SdlUiPainter> painter =
        std::make_unique<Ostrelle::Platform::SdlUiPainter>(renderer, *text);
    ~Fonts() {
        painter.reset();
        text.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

Fonts& GameFonts() {
    static Fonts fonts;
    return fonts;
}

// Each listed game's name in the panel, as painted: at least 12 px on a 450 x 800 phone (a playfield laid
// out for another shape and resized to it leaves the HUD less room), in at most two lines inside its place
// on the card, and whole.
void ExpectNamesReadable(Playfield& f, const FloatRect& card, bool fresh) {
    auto& panel = *Ostrelle::Plus::RandomAppsManager::Instance;
    const Camera& cam = f.scene.camera;
    const Vec2 screen{float(cam.pixelWidth), float(cam.pixelHeight)};
    Fonts& fonts = GameFonts();
    for (std::size_t i = 0; i < panel.uiList.size(); ++i) {
        panel._showIcon(int(i));
        const UiText& name = *panel.uiList[i]->text;
        SCOPED_TRACE(name.Text());
        const UiNode* node = nullptr;
        std::vector<UiNode> nodes;
        for (Canvas* canvas : UiLayout::Canvases(f.scene)) {
            nodes = UiLayout::Compute(*canvas, screen);
            for (const UiNode& n : nodes)
                if (n.object == &name.Object()) node = &n;
            if (node) break;
        }
        ASSERT_NE(node, nullptr) << "the name is not laid out";
        EXPECT_TRUE(Inside(node->rect, card)) << "the name's place on the card";
        IUiPainter& painter = *fonts.painter;
        const int px =
            UiRenderer::FittedPixelSize(name, {node->rect.width, node->rect.height}, node->scale, painter);
        if (fresh && cam.pixelWidth == 450 && cam.pixelHeight == 800) {
            EXPECT_GE(px, 12);
        }
        EXPECT_GE(px, 9) << "illegible";
        UiRenderer::Lines lines;
        UiRenderer::LabelLines(name, node->rect.width, px, painter, lines);
        ASSERT_GE(lines.count, 1u);
        EXPECT_LE(lines.count, 2u);
        std::string shown;
        for (std::size_t l = 0; l < lines.count; ++l) {
            EXPECT_LE(painter.MeasureText(lines.lines[l], px, name.bold).x, node->rect.width + kSlack)
                << lines.lines[l];
            shown += (l ? " " : "") + lines.lines[l];
        }
        const float lineHeight = painter.MeasureText("", px, name.bold).y * name.lineSpacing;
        EXPECT_LE(lineHeight * float(lines.count), node->rect.height + kSlack) << "lines below the card";
        EXPECT_EQ(shown, name.Text()) << "the packaged names show whole, broken at their spaces";
    }
}

// The cross-promotion panel, shown with an entry, covers no cell of the grid (so no brick or pickup, nor
// its number) and no HUD part, and stays on screen within the playfield's width.
void ExpectPanelClear(Playfield& f, bool fresh = true) {
    auto& panel = *Ostrelle::Plus::RandomAppsManager::Instance;
    ASSERT_FALSE(panel.uiList.empty());
    panel.RandomAppsShow();
    f.Frames(1);
    const std::optional<FloatRect> card = UiLayout::ScreenRect(*panel.holder);
    ASSERT_TRUE(card && Finite(*card));
    const Camera& cam = f.scene.camera;
    EXPECT_TRUE(Inside(*card, {0, 0, float(cam.pixelWidth), float(cam.pixelHeight)}));
    EXPECT_GE(card->height, 44) << "big enough to tap";
    const Field field = FieldOnScreen(f);
    EXPECT_TRUE(card->x >= field.left - kSlack && card->xMax() <= field.right + kSlack)
        << "within the playfield's width";
    EXPECT_GE(card->y, float((cam.pixelHeight / 3) * 2) - kSlack) << "in the top third";
    const float half = f.Step() / 2;
    for (int row = 0; row <= f.state->numberOfRow; ++row)
        for (int col = 0; col < f.state->numberOfColumn; ++col) {
            const Vec3 c = f.CellCentre(col, row);
            const Vec2 lo = f.Screen(c - Vec3{half, half, 0}), hi = f.Screen(c + Vec3{half, half, 0});
            EXPECT_FALSE(Overlap(*card, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}))
                << "on cell " << col << "," << row;
        }
    for (SceneObject* part : HudParts(*GameUIManager::instance)) {
        SCOPED_TRACE(part->name);
        EXPECT_FALSE(Overlap(*card, *UiLayout::ScreenRect(*part))) << "on a HUD part";
    }
    ExpectNamesReadable(f, *card, fresh);
    panel.holder->SetActive(false);
    f.Frames(1);
}

// The banner's band along the bottom edge: on phones taller than 1.65 the screen's width and the share of
// its height a full-width banner takes, else a banner's height; the strip fills it, clear of the playfield
// (the launcher and its ball count over it) and so of the HUD above.
void ExpectBannerBand(Playfield& f) {
    const Camera& cam = f.scene.camera;
    const float W = float(cam.pixelWidth), H = float(cam.pixelHeight);
    SceneObject* band = Testing::FindBelow(GameUIManager::instance->Object().Parent(), "BannerBand");
    ASSERT_NE(band, nullptr);
    const std::optional<FloatRect> rect = UiLayout::ScreenRect(*band);
    ASSERT_TRUE(rect && Finite(*rect));
    EXPECT_TRUE(Inside(*rect, {0, 0, W, H}));
    EXPECT_NEAR(rect->y, 0, kSlack) << "on the bottom edge";
    EXPECT_NEAR(rect->x + rect->width / 2, W / 2, kSlack) << "centred";
    const float ratio = H / W;
    if (ratio > 1.65f) {
        EXPECT_NEAR(rect->width, W, kSlack);
        EXPECT_NEAR(rect->height, float(cam.pixelHeight / int(ratio * 10)), kSlack);
    } else {
        EXPECT_GE(rect->height, 32) << "a banner's height";
        EXPECT_LE(rect->height, 0.1f * H);
    }

    const TextLabel& count = *f.player->nRemainingBalls;
    ASSERT_TRUE(count.Object().ActiveInHierarchy());
    const Vec3 under =
        count.Object().WorldPosition() - Vec3{0, count.height * count.Object().WorldScale().y / 2, 0};
    EXPECT_LE(rect->yMax(), f.Screen(under).y + kSlack) << "over the launcher's ball count";

    auto* banner = band->GetComponent<Ostrelle::Plus::BannerStrip>();
    ASSERT_NE(banner, nullptr);
    banner->ShowBanner(0);
    f.Frames(1);
    const std::optional<FloatRect> strip = UiLayout::ScreenRect(*banner->strip);
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->height, rect->height, kSlack) << "the strip fills the band";
    EXPECT_NEAR(strip->width, rect->width, kSlack) << "the strip fills the band";
    const std::optional<FloatRect> name = UiLayout::ScreenRect(banner->name->Object());
    ASSERT_TRUE(name);
    EXPECT_TRUE(Inside(*name, *strip)) << "the game's name inside the strip";
}

Playfield Start(Shape s) {
    PlayfieldOptions o;
    o.width = s.w;
    o.height = s.h;
    return Playfield(o);
}

void Settle(Playfield& f) {
    GameUIManager::instance->ShowFreeDiamondsBtn();  // where it appears once a video has loaded
    f.Frames(2);
}

TEST(ScreenShapes, EveryShapeShowsTheWholePlayfieldAndHud) {
    for (const Shape s : kShapes) {
        SCOPED_TRACE(Name(s));
        Playfield f = Start(s);
        Settle(f);
        ExpectWholeView(f);
        ExpectBannerBand(f);
        ExpectPanelClear(f);
    }
}

// Wider than 9:16 the playfield is a portrait rectangle centred between bars (with its walls 0.57 of its
// height across); taller shapes fill the width (losing at most a wall's breadth of height to thin bars above
// and below).
TEST(ScreenShapes, WideScreensShowAPortraitPlayfieldBetweenBars) {
    for (const Shape s : kShapes) {
        SCOPED_TRACE(Name(s));
        Playfield f = Start(s);
        const FloatRect framed = f.scene.camera.FramedPixels();
        const float widest = std::min(float(s.w), 0.57f * float(s.h));
        EXPECT_TRUE(std::abs(framed.width - widest) <= 1 || std::abs(framed.height - float(s.h)) <= 1)
            << "fills the window one way: " << framed.width << " x " << framed.height;
        EXPECT_LE(framed.width, widest + 1);
        EXPECT_GE(framed.width, widest * 0.9f);
        EXPECT_LE(framed.height, float(s.h) + 1);
        EXPECT_GE(framed.height, float(s.h) * 0.9f);
        EXPECT_NEAR(framed.x + framed.width / 2, float(s.w) / 2, 1) << "centred";
    }
}

// Screen pixels of the box round a drawn sprite, turned as it is.
FloatRect SpriteOnScreen(const Playfield& f, const SceneObject& look) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec3 corner : {Vec3{-0.5f, -0.5f, 0}, Vec3{0.5f, -0.5f, 0}, Vec3{-0.5f, 0.5f, 0}, Vec3{0.5f, 0.5f, 0}}) {
        const Vec2 p = f.Screen(look.TransformPoint(corner));
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The lesson's finger, its press ring and the dotted line, through a whole press, drag and release: above the
// floor's line (in the playfield, not in the margin under it) and off the launcher's ball count.
TEST(ScreenShapes, TheFirstGamesLessonDragsAboveTheFloorAndClearOfTheBallCount) {
    for (const Shape s : kShapes) {
        SCOPED_TRACE(Name(s));
        Playfield f = Start(s);
        f.Frames(2);
        const FirstVolleyHint& hint = *FirstVolleyHint::instance;
        ASSERT_TRUE(hint.Showing()) << "a new player's first turn";
        const float floor = FieldOnScreen(f).floor;
        const TextLabel& count = *f.player->nRemainingBalls;
        ASSERT_TRUE(count.Object().ActiveInHierarchy());
        const float h = count.height * count.Object().WorldScale().y;
        const float w = EstimatedWidth(count.text, h);
        const Vec2 lo = f.Screen(count.Object().WorldPosition() - Vec3{w / 2, h / 2, 0});
        const Vec2 hi = f.Screen(count.Object().WorldPosition() + Vec3{w / 2, h / 2, 0});
        const FloatRect countRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};

        struct Part {
            std::string name;
            float lowest = 1e9f;
            int onCount = -1;  // the first frame it covered the count
        };
        std::vector<Part> parts;
        const int frames = int(std::ceil(hint.cycle / Playfield::kFrame)) + 1;
        for (int frame = 0; frame < frames; ++frame) {
            f.Frames(1);
            ASSERT_TRUE(hint.Showing());
            for (const auto& child : f.scene.Find("HintLook")->Children()) {
                const auto* look = child->GetComponent<SpriteRenderer>();
                if (!look || look->color.a < 0.01f) continue;
                auto part = std::find_if(parts.begin(), parts.end(), [&](const Part& p) { return p.name == child->name; });
                if (part == parts.end()) part = parts.insert(parts.end(), Part{child->name});
                const FloatRect r = SpriteOnScreen(f, *child);
                part->lowest = std::min(part->lowest, r.y);
                if (part->onCount < 0 && Overlap(r, countRect)) part->onCount = frame;
            }
        }
        for (const std::string name : {"HintTip", "HintFinger", "HintPress", "HintDot"})
            EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const Part& p) { return p.name == name; }))
                << name << " never drawn";
        for (const Part& part : parts) {
            EXPECT_GE(part.lowest, floor - kSlack) << part.name << " below the floor's line";
            EXPECT_LT(part.onCount, 0) << part.name << " over the ball count at frame " << part.onCount;
        }
    }
}

void ExpectSameRect(const std::optional<FloatRect>& a, const std::optional<FloatRect>& b, const char* what) {
    ASSERT_TRUE(a && b) << what;
    EXPECT_NEAR(a->x, b->x, 0.01f) << what;
    EXPECT_NEAR(a->y, b->y, 0.01f) << what;
    EXPECT_NEAR(a->width, b->width, 0.01f) << what;
    EXPECT_NEAR(a->height, b->height, 0.01f) << what;
}

// A resize re-fits the camera and the layout. Between shapes that lay out the same playfield (any two at
// least as wide as 9:16, or two of one shape) the picture equals a fresh start at the new size: the same
// window shows the same playfield and HUD whichever way it was reached. Between any two shapes the new view
// is whole.
TEST(ScreenShapes, AResizedWindowLooksLikeAFreshStart) {
    struct Resize {
        Shape from, to;
    };
    const Resize same[] = {{{1280, 720}, {800, 800}},   {{800, 800}, {1280, 720}}, {{450, 800}, {900, 1600}},
                           {{768, 1024}, {1536, 2048}}, {{450, 800}, {768, 1024}}, {{768, 1024}, {450, 800}},
                           {{1280, 720}, {450, 800}},   {{700, 800}, {768, 1024}}, {{390, 844}, {780, 1688}}};
    for (const Resize r : same) {
        SCOPED_TRACE(Name(r.from) + " -> " + Name(r.to));
        Playfield fresh = Start(r.to);
        Settle(fresh);
        struct Seen {
            Camera camera;
            Field field;
            std::vector<std::optional<FloatRect>> hud;
        };
        auto see = [](Playfield& f) {
            Seen s{f.scene.camera, FieldOnScreen(f), {}};
            for (SceneObject* part : HudParts(*GameUIManager::instance))
                s.hud.push_back(UiLayout::ScreenRect(*part));
            return s;
        };
        const Seen want = see(fresh);

        Playfield f = Start(r.from);
        Settle(f);
        f.scene.camera.Resize(r.to.w, r.to.h);
        f.Frames(2);
        const Seen got = see(f);
        EXPECT_NEAR(got.camera.orthographicSize, want.camera.orthographicSize, 1e-5);
        EXPECT_NEAR(got.camera.aspect, want.camera.aspect, 1e-6);
        EXPECT_NEAR(got.field.left, want.field.left, 0.01f);
        EXPECT_NEAR(got.field.right, want.field.right, 0.01f);
        EXPECT_NEAR(got.field.top, want.field.top, 0.01f);
        EXPECT_NEAR(got.field.floor, want.field.floor, 0.01f);
        ASSERT_EQ(got.hud.size(), want.hud.size());
        for (std::size_t i = 0; i < got.hud.size(); ++i) ExpectSameRect(got.hud[i], want.hud[i], "HUD part");
        ExpectWholeView(f);
    }

    for (const Shape from : {Shape{450, 800}, Shape{1280, 720}, Shape{1080, 2340}})
        for (const Shape to : kShapes) {
            SCOPED_TRACE(Name(from) + " -> " + Name(to));
            Playfield f = Start(from);
            Settle(f);
            const float step = f.Step();
            f.scene.camera.Resize(to.w, to.h);
            f.Frames(2);
            EXPECT_EQ(f.Step(), step) << "the geometry stays as measured at start";
            ExpectWholeView(f);
            ExpectBannerBand(f);
            ExpectPanelClear(f, from.w == to.w && from.h == to.h);
        }
}

}  // namespace
