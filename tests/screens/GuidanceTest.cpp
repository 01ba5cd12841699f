// The playfield's guidance around the rules: the first game's lesson and its life cycle, the hint of where a
// drag starts, the reason a refused aim gives while aiming (and its silence at the release), the danger row
// one row from the line, and the flash of the bricks that ended the game, after the end-of-game picture.
// All of it looks only: the game plays the same under it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/ColourVision.h"
#include "common/FrameCapture.h"
#include "common/Localization.h"
#include "common/Services.h"
#include "flow/GameManager.h"
#include "screens/AimReason.h"
#include "screens/DangerRow.h"
#include "screens/DragStartHint.h"
#include "screens/FirstVolleyHint.h"
#include "screens/LossFlash.h"
#include "screens/RecallManager.h"
#include "support/GameFixture.h"
#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::GameFixture;
using Ostrelle::Tarvix::Testing::Playfield;

namespace {

// A swipe through the real pointer: pressed at a world point, dragged to another, held there a frame.
struct Pointer {
    Scene& scene;
    Vec2 Pixel(Vec3 world) const { return scene.camera.WorldToScreenPoint(world); }
    void Down(Vec3 at) { scene.input.PushDown(Pixel(at)); }
    void Move(Vec3 to) { scene.input.PushMove(Pixel(to)); }
    void Up(Vec3 at) { scene.input.PushUp(Pixel(at)); }
    void DownAtPixel(Vec2 pixel) { scene.input.PushDown(pixel); }
};

// The world point a swipe vector asks the pointer to be dragged to from a press point.
Vec3 DragTo(Vec3 from, Vec3 swipe) { return from - swipe; }

Vec3 FromUp(float degrees, float length = 2) {
    const float r = degrees * kDeg2Rad;
    return {std::sin(r) * length, std::cos(r) * length, 0};
}

Rgba PlayfieldColour(Scene& scene) { return scene.Find("Background")->GetComponent<SpriteRenderer>()->color; }

// An alpha colour over the playfield, as the screen shows it.
Rgba Over(Rgba c, Rgba under) { return Rgba::Lerp(under, {c.r, c.g, c.b, 1}, c.a); }

// ---- The first game's lesson ------------------------------------------------------------------------------

TEST(FirstVolleyHint, PlaysUntilTheFirstVolleyFiresAndNeverAgainAfterARestart) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    {
        GameFixture g(450, 800, store);
        FirstVolleyHint& hint = *FirstVolleyHint::instance;
        ASSERT_TRUE(g.RunUntil([&] { return g.player().Listening(); }));
        g.Frame(2);
        EXPECT_TRUE(hint.Showing()) << "a new player's first turn";
        EXPECT_EQ(hint.Label()->text, "Drag back, then let go");
        EXPECT_TRUE(hint.Label()->Object().ActiveInHierarchy());
        // It moves: the finger is somewhere else a second later.
        const Vec3 finger = g.scene.Find("HintTip")->WorldPosition();
        g.Frame(40);
        EXPECT_NE(g.scene.Find("HintTip")->WorldPosition(), finger);

        // Out of the way while the pointer is down; back after a refused release (a tap fires nothing).
        Pointer p{g.scene};
        const Vec3 at = g.player().Object().WorldPosition() + Vec3{0, 2, 0};
        p.Down(at);
        g.Frame(2);
        EXPECT_FALSE(hint.Showing());
        p.Up(at);
        g.Frame(2);
        EXPECT_TRUE(hint.Showing());
        EXPECT_FALSE(hint.Done());

        // The language switch reaches it.
        ASSERT_TRUE(Localization::Get().SwitchTo(Language::Japanese));
        g.Frame(1);
        EXPECT_EQ(hint.Label()->text, *Localization::Get().Lookup("TxtHintAim"));
        EXPECT_NE(hint.Label()->text, "Drag back, then let go");
        Localization::Get().SwitchTo(Language::English);

        // A volley fires: gone, stored, and not back at the next turn.
        p.Down(at);
        g.Frame(1);
        p.Move(DragTo(at, FromUp(20)));
        g.Frame(1);
        p.Up(DragTo(at, FromUp(20)));
        g.Frame(1);
        ASSERT_TRUE(g.player().InFlight());
        g.Frame(1);
        EXPECT_FALSE(hint.Showing());
        EXPECT_TRUE(hint.Done());
        EXPECT_EQ(store->GetInt(FirstVolleyHint::kStoreKey, 0), 1);
        ASSERT_TRUE(g.RunUntil([&] { return g.player().Listening(); }));
        g.Frame(30);
        EXPECT_FALSE(hint.Showing());
    }
    GameFixture again(450, 800, store);  // the app starts again on the same data
    ASSERT_TRUE(again.RunUntil(
        [&] { return again.player().Listening() || RecallManager::instance->UI->ActiveSelf(); }));
    again.Frame(30);
    EXPECT_TRUE(FirstVolleyHint::instance->Done());
    EXPECT_FALSE(FirstVolleyHint::instance->Showing());
}

TEST(FirstVolleyHint, AContinuedGameCountsAsFiredAndThePromptIsNotCovered) {
    auto store = std::make_shared<MemoryKeyValueStore>();
    {
        GameFixture g(450, 800, store);  // a first game left before its first volley: saved at the hand-over
        ASSERT_TRUE(g.RunUntil([&] { return g.player().Listening(); }));
    }
    ASSERT_FALSE(store->GetString("Tarvix_GameData").empty());
    GameFixture g(450, 800, store);
    ASSERT_TRUE(g.RunUntil([&] { return RecallManager::instance->UI->ActiveSelf(); }, 60));
    g.Frame(10);
    EXPECT_FALSE(FirstVolleyHint::instance->Showing()) << "not over the resume prompt";
    RecallManager::instance->RecallData();
    ASSERT_TRUE(g.RunUntil([&] { return g.player().Listening(); }));
    g.Frame(30);
    EXPECT_FALSE(FirstVolleyHint::instance->Showing());
    EXPECT_EQ(store->GetInt(FirstVolleyHint::kStoreKey, 0), 1);
}

// ---- Where a drag starts ----------------------------------------------------------------------------------

TEST(DragStartHint, APressInTheTopThirdOrATapShowsWhereADragStartsOncePerTurn) {
    {
        // A real drag that fires shows nothing, neither while it aims nor at its release.
        Playfield f;
        Pointer p{f.scene};
        const Vec3 low = f.LauncherPosition() + Vec3{0, 1.5f, 0};
        p.Down(low);
        f.Frames(1);
        p.Move(DragTo(low, FromUp(-25)));
        f.Frames(1);
        EXPECT_FALSE(DragStartHint::instance->Showing());
        p.Up(DragTo(low, FromUp(-25)));
        f.Frames(1);
        EXPECT_TRUE(f.Fired());
        EXPECT_FALSE(DragStartHint::instance->Showing());
    }

    // A drag begun in the top third: nothing reaches the launcher, and the hint comes while it moves.
    Playfield g;
    DragStartHint& top = *DragStartHint::instance;
    Pointer q{g.scene};
    const float w = float(g.scene.camera.pixelWidth), h = float(g.scene.camera.pixelHeight);
    const Vec2 high{w * 0.5f, h * 0.8f};  // y from the bottom edge
    q.DownAtPixel(high);
    g.Frames(1);
    EXPECT_FALSE(top.Showing());
    g.scene.input.PushMove({high.x + 5, high.y - 60});
    g.Frames(1);
    EXPECT_TRUE(top.Showing());
    EXPECT_EQ(top.Label()->text, "Start your drag below this line");
    EXPECT_TRUE(g.Listening()) << "the game took nothing of it";
    g.scene.input.PushUp({high.x + 5, high.y - 60});
    g.RunFor(2.0);
    EXPECT_FALSE(top.Showing()) << "brief";

    // Once per turn: a tap in the same turn shows nothing more.
    const Vec3 at = g.LauncherPosition() + Vec3{0.3f, 1.5f, 0};
    q.Down(at);
    g.Frames(1);
    q.Up(at);
    g.Frames(1);
    EXPECT_FALSE(top.Showing());

    // The next turn, a tap without a drag shows it.
    g.gm->OnTurnEnded();
    g.RunFor(0.6);
    ASSERT_TRUE(g.Listening());
    q.Down(at);
    g.Frames(1);
    EXPECT_FALSE(top.Showing()) << "a press may still become a drag";
    q.Up(at);
    g.Frames(1);
    EXPECT_TRUE(top.Showing());
    EXPECT_TRUE(g.Listening()) << "the tap fired nothing";
}

// ---- Why an aim is refused --------------------------------------------------------------------------------

TEST(AimReason, SaysWhyWhileAimingAndNothingAtTheRelease) {
    Playfield f;
    AimReason& reason = *AimReason::instance;
    Pointer p{f.scene};
    struct Case {
        const char* what;
        float launcherX;  // world x
        Vec3 swipe;
        AimRefusal shown;
        const char* text;
    };
    const float left = f.LeftWallX(), right = f.RightWallX();
    const float nearLeft = f.player->ScreenRect.xMin() + 0.05f,
                nearRight = f.player->ScreenRect.xMax() - 0.05f;
    const Case cases[] = {
        {"up and to the right fires", 0.0f, FromUp(30), AimRefusal::None, ""},
        {"flat to the right", 0.0f, FromUp(85), AimRefusal::Flat, "too flat"},
        {"flat to the left", 0.0f, FromUp(-84), AimRefusal::Flat, "too flat"},
        {"downwards", 0.0f, FromUp(150), AimRefusal::Flat, "too flat"},
        {"into the left wall it stands against", nearLeft, FromUp(-30), AimRefusal::Wall,
         "too close to the wall"},
        {"into the right wall", nearRight, FromUp(40), AimRefusal::Wall, "too close to the wall"},
        {"away from the wall it stands against", nearLeft, FromUp(30), AimRefusal::None, ""},
        {"a tap: no aim to explain", 0.0f, FromUp(10, 0.05f), AimRefusal::None, ""},
    };
    const Rgba field = PlayfieldColour(f.scene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 launcher = f.LauncherPosition();
        f.player->Object().SetWorldPosition({c.launcherX, launcher.y, 0});
        const Vec3 at = Vec3{0, launcher.y + 2.5f, 0};
        p.Down(at);
        f.Frames(1);
        p.Move(DragTo(at, c.swipe));
        f.Frames(2);
        EXPECT_EQ(f.player->Refusal(c.swipe) == AimRefusal::None,
                  c.shown == AimRefusal::None && c.swipe.Length() > 1);
        EXPECT_EQ(reason.Shown(), c.shown);
        const TextLabel& label = *reason.Label();
        EXPECT_EQ(label.Object().ActiveInHierarchy(), c.shown != AimRefusal::None);
        if (c.shown != AimRefusal::None) {
            EXPECT_EQ(label.text, c.text);
            // Near the launcher, inside the walls, legible against the playfield; the line beside it too.
            const Vec3 l = label.Object().WorldPosition();
            EXPECT_GT(l.y, f.player->Object().WorldPosition().y);
            EXPECT_LT(l.y, f.player->Object().WorldPosition().y + 2 * f.Step());
            EXPECT_GT(l.x, left);
            EXPECT_LT(l.x, right);
            EXPECT_GE(ColourVision::Contrast(Over(label.color, field), field), 3.0);
            const Rgba dot = f.player->trajectoryDots[0]->GetComponent<SpriteRenderer>()->color;
            EXPECT_EQ(dot, f.player->refusedAimColor);
            EXPECT_GE(ColourVision::Contrast(Over(dot, field), field), 3.0);
        }
        // The release: a refused aim does nothing, and says nothing more.
        const std::size_t sounds = f.audio->oneShots.size();
        p.Up(DragTo(at, c.swipe));
        f.Frames(1);
        EXPECT_EQ(reason.Shown(), AimRefusal::None);
        EXPECT_FALSE(reason.Label()->Object().ActiveSelf());
        if (c.shown != AimRefusal::None) {
            EXPECT_TRUE(f.Listening()) << "nothing fired";
            EXPECT_EQ(f.ActiveBalls(), 0);
            EXPECT_EQ(f.audio->oneShots.size(), sounds) << "silently";
        }
        if (!f.Listening()) {  // the shot that fired: play its volley out
            ASSERT_TRUE(f.StepUntil([&] { return f.Listening(); }, 4000));
        }
    }
}

// A drag begun in the top third sends no start and the launcher draws no line, yet its swipe still comes from
// the last press: pulled up from there, the launcher would call it flat. The label has no line to explain.
TEST(AimReason, SaysNothingForADragBegunInTheTopThird) {
    Playfield f;
    Pointer p{f.scene};
    const Vec3 low = f.LauncherPosition() + Vec3{0, 1.5f, 0};
    p.Down(low);  // a tap: fires nothing, but is the press the next swipes come from
    f.Frames(1);
    p.Up(low);
    f.Frames(1);
    ASSERT_TRUE(f.Listening());

    const float w = float(f.scene.camera.pixelWidth), h = float(f.scene.camera.pixelHeight);
    p.DownAtPixel({w * 0.5f, h * 0.8f});  // y from the bottom edge
    f.Frames(1);
    const Vec3 above = low + Vec3{0.2f, 1.5f, 0};
    ASSERT_LT(p.Pixel(above).y, float((f.scene.camera.pixelHeight / 3) * 2)) << "below the line";
    p.Move(above);
    f.Frames(2);
    ASSERT_EQ(f.player->Refusal(low - above), AimRefusal::Flat) << "the launcher's view of this swipe";
    EXPECT_EQ(AimReason::instance->Shown(), AimRefusal::None);
    EXPECT_FALSE(AimReason::instance->Label()->Object().ActiveSelf());
    p.Up(above);
    f.Frames(1);

    // A drag begun below the line afterwards is explained again.
    p.Down(low);
    f.Frames(1);
    p.Move(DragTo(low, FromUp(86)));
    f.Frames(1);
    EXPECT_EQ(AimReason::instance->Shown(), AimRefusal::Flat);
}

TEST(AimReason, SpeaksThePlayersLanguage) {
    Playfield f;
    Pointer p{f.scene};
    ASSERT_TRUE(Localization::Get().SwitchTo(Language::Arabic));
    const Vec3 at = f.LauncherPosition() + Vec3{0, 2.5f, 0};
    p.Down(at);
    f.Frames(1);
    p.Move(DragTo(at, FromUp(88)));
    f.Frames(1);
    EXPECT_EQ(AimReason::instance->Label()->text, *Localization::Get().Lookup("TxtAimFlat"));
    EXPECT_NE(AimReason::instance->Label()->text, "too flat");
    Localization::Get().SwitchTo(Language::English);
}

// ---- Danger -----------------------------------------------------------------------------------------------

// The oldest brick one row above the last (the next turn's slide would end the game) lights the row; two rows
// above, it stays dark. Either way the next turn agrees, and breaking the brick ends the warning.
TEST(DangerRow, PulsesOneRowFromTheLineAndNotTwo) {
    const int last = Playfield().gm->numberOfRow;
    for (int rowsLeft : {1, 2}) {
        SCOPED_TRACE(rowsLeft);
        {
            // The next turn, untouched: lost exactly when warned.
            Playfield g;
            g.PlaceBrick(3, last - rowsLeft, 1);
            g.Frames(2);
            const bool warned = DangerRow::instance->InDanger();
            g.gm->OnTurnEnded();
            g.RunFor(1.1);
            EXPECT_EQ(g.gm->gameObjsList.empty(), warned);
        }
        Playfield f;
        DangerRow& danger = *DangerRow::instance;
        Block* brick = f.PlaceBrick(3, last - rowsLeft, 1);
        f.Frames(2);
        EXPECT_EQ(danger.InDanger(), rowsLeft == 1);
        EXPECT_EQ(danger.Band()->Object().ActiveSelf(), rowsLeft == 1);
        if (rowsLeft == 1) {
            // A pulse: its strength changes, and it sits on the launcher's row.
            const float a = danger.Band()->color.a;
            f.Frames(20);
            EXPECT_NE(danger.Band()->color.a, a);
            // The launcher's row: from the floor's face one step up, where the last row's bricks would stand.
            const SceneObject& band = danger.Band()->Object();
            const BoxCollider2D& floor = *f.gm->bottomWall;
            const float face = floor.Object().WorldPosition().y + floor.offset.y + floor.size.y / 2;
            const float top = f.CellCentre(3, last).y + f.Step() / 2;
            EXPECT_NEAR(band.WorldPosition().y - band.LocalScale().y / 2, face, 1e-3f);
            EXPECT_NEAR(band.WorldPosition().y + band.LocalScale().y / 2, top, 1e-3f);
            EXPECT_GT(f.LauncherPosition().y, face);
            EXPECT_LT(f.LauncherPosition().y, face + f.Step());
            EXPECT_TRUE(f.audio->oneShots.empty()) << "no sound";
        }
        if (rowsLeft == 1) {
            // The volley breaks the brick: the danger has passed.
            f.player->Object().SetWorldPosition(
                {brick->Object().WorldPosition().x, f.LauncherPosition().y, 0});
            f.player->EndFiring({0, 1, 0});
            ASSERT_TRUE(f.StepUntil([&] { return !brick->Object().ActiveSelf(); }, 400));
            f.Frames(1);
            EXPECT_FALSE(danger.InDanger());
            EXPECT_FALSE(danger.Band()->Object().ActiveSelf());
        }
    }
}

// ---- What ended the game ----------------------------------------------------------------------------------

// An off-screen target that notes whether any brick flashed when the picture was drawn.
class WatchingTarget : public IRenderTarget {
public:
    WatchingTarget(int& renders, int& flashingInPicture, int& dangerInPicture)
        : renders_(renders), flashing_(flashingInPicture), danger_(dangerInPicture) {}
    int Width() const override { return 450; }
    int Height() const override { return 800; }
    void Render(const Scene&) override {
        ++renders_;
        flashing_ += LossFlash::instance ? LossFlash::instance->Flashing() : 0;
        danger_ += DangerRow::instance && DangerRow::instance->Band()->Object().ActiveInHierarchy() ? 1 : 0;
    }
    RgbImage Read() override { return {1, 1, {0, 0, 0}}; }

private:
    int& renders_;
    int& flashing_;
    int& danger_;
};
class WatchingCapture : public IFrameCapture {
public:
    int renders = 0, flashingInPicture = 0, dangerInPicture = 0;
    std::unique_ptr<IRenderTarget> CreateTarget(int, int) override {
        return std::make_unique<WatchingTarget>(renders, flashingInPicture, dangerInPicture);
    }
};

TEST(LossFlash, TheBricksThatReachedTheLineFlashAfterThePictureAndBeforeTheGridIsParked) {
    auto capture = std::make_shared<WatchingCapture>();
    GameSettings settings;
    settings.brickProbability = 0;
    settings.powerUpProbability = 0;
    GameFixture g(450, 800, nullptr, settings, true, [&] { Services::Set<IFrameCapture>(capture); });
    ASSERT_TRUE(g.RunUntil([&] { return g.player().Listening(); }));
    GameManager& gm = g.gm();
    // A row at the line, a brick higher up and a pickup beside the row.
    auto place = [&](int column, int row) {
        SceneObject* brick = gm.GetBlockFromPool(0);
        brick->SetParent(gm.gridContainer, true);
        brick->SetLocalScale(Vec3::Scale(brick->LocalScale(), {gm.stepX, gm.stepX, gm.stepX}));
        brick->SetLocalPosition(gm.GetPositionFromModel(column, row));
        brick->SetActive(true);
        brick->GetComponent<Block>()->SetCount(5);
        gm.gameObjsList.push_back(brick);
        return brick;
    };
    SceneObject* a = place(1, gm.numberOfRow - 1);
    SceneObject* b = place(4, gm.numberOfRow - 1);
    place(2, 3);
    LossFlash& flash = *LossFlash::instance;
    g.Frame(1);
    ASSERT_TRUE(DangerRow::instance->InDanger()) << "the row at the line was warned of";

    gm.OnTurnEnded();
    g.Frame(1);
    EXPECT_EQ(flash.Flashing(), 0) << "not before the picture";
    ASSERT_TRUE(g.RunUntil([&] { return capture->renders > 0; }, 10));
    EXPECT_EQ(capture->flashingInPicture, 0) << "the shared picture shows the grid as it stood";
    EXPECT_EQ(capture->dangerInPicture, 0) << "and no warning over it";
    g.Frame(1);
    EXPECT_EQ(flash.Flashing(), 2);
    ASSERT_EQ(flash.Killers().size(), 2u);
    EXPECT_EQ(flash.Killers()[0], a);
    EXPECT_EQ(flash.Killers()[1], b);
    // It blinks while the bricks slide, following them, and the game-over screen comes as before.
    bool dark = false, lit = false;
    for (int i = 0; i < 45 && !gm.gameObjsList.empty(); ++i) {
        g.Frame(1);
        const float alpha = g.scene.Find("LossOverlay")->GetComponent<SpriteRenderer>()->color.a;
        (alpha < 0.05f ? dark : lit) = true;
    }
    EXPECT_TRUE(dark);
    EXPECT_TRUE(lit);
    ASSERT_TRUE(g.RunUntil([&] { return gm.gameObjsList.empty(); }, 30));
    g.Frame(1);
    EXPECT_EQ(flash.Flashing(), 0) << "gone with the parked grid";
    EXPECT_EQ(capture->renders, 1);
}

}  // namespace
