// The volley controls: when they come up, what the speed button does, and "bring the balls back".
#include "screens/FastForward.h"

#include <gtest/gtest.h>

#include "support/PlayfieldFixture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::Playfield;

namespace {

// Counts TurnEnded calls, so a test can tell a volley that ended once from one that ended twice or
// not at all.
struct TurnCounter {
    int raised = 0;
    void OnTurnEnded() { ++raised; }
};

// Twenty balls straight up: the launch alone takes 4.75 s.
void LongVolley(Playfield& f) {
    // The player starts with one ball, so 19 more make twenty; 4.75 s over the 19 gaps between
    // them is one launch every 0.25 s.
    for (int i = 0; i < 19; ++i) f.player->AddBall();
    f.player->EndFiring({0.3f, 2, 0});
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(f.Fired());
}

TEST(FastForward, ComesUpAfterThreeSecondsOfFlightAndCyclesTheSpeed) {
    Playfield f;
    FastForward* ff = FastForward::instance;
    ASSERT_NE(ff, nullptr);
    EXPECT_FALSE(ff->Shown()) << "not while aiming";
    LongVolley(f);
    // 2.9 s and then 0.15 s more straddle the three-second threshold: still hidden at 2.9, shown
    // by 3.05.
    f.RunFor(2.9);
    EXPECT_FALSE(ff->Shown());
    EXPECT_EQ(FastForward::FramesPerShownFrame(), 1);
    f.RunFor(0.15);
    ASSERT_TRUE(ff->Shown());
    EXPECT_EQ(FastForward::FramesPerShownFrame(), 1) << "shown at 1x";

    // Real taps on the buttons, through the pointer.
    const int expected[] = {2, 3, 1, 2};
    // The third tap wraps from 3 back to 1. The fourth leaves the speed at 2, so the reset to 1
    // checked after the volley is a real change.
    for (const int speed : expected) {
        ASSERT_TRUE(Testing::Tap(f.scene, ff->speedBtn));
        EXPECT_EQ(ff->Speed(), speed);
        EXPECT_EQ(FastForward::FramesPerShownFrame(), speed);
        // At 1x the number is hidden, so its text is compared only at the other speeds.
        EXPECT_EQ(ff->speedTxt->Object().ActiveSelf(), speed != 1);
        if (speed != 1) {
            EXPECT_EQ(ff->speedTxt->Text(), std::to_string(speed));
        }
    }
    // The volley ends: the controls go and the next volley starts at 1x.
    ASSERT_TRUE(f.StepUntil([&] { return !f.player->InFlight(); }, 3000));
    f.Frames(1);
    EXPECT_FALSE(ff->Shown());
    EXPECT_EQ(ff->Speed(), 1);
    EXPECT_EQ(FastForward::FramesPerShownFrame(), 1);
}

TEST(FastForward, TheControlsHangUnderThePlayfieldsBottomRightCorner) {
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{768, 1024}, std::pair{390, 844},
                               std::pair{1280, 720}, std::pair{800, 800}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Playfield f({.width = w, .height = h});
        LongVolley(f);
        f.RunFor(3.1);
        FastForward* ff = FastForward::instance;
        ASSERT_TRUE(ff->Shown());
        const auto speed = UiLayout::ScreenRect(*ff->speedBtn);
        const auto recall = UiLayout::ScreenRect(*ff->recallBtn);
        ASSERT_TRUE(speed && recall);
        // Both walls are projected from world to screen, where y grows upwards: yMax is a button's
        // top edge, and under the floor means yMax is at most floor.y.
        const Vec2 floor = f.Screen(f.state->bottomWall->Object().WorldPosition());
        const Vec2 wall = f.Screen(f.state->rightWall->Object().WorldPosition());
        const auto banner = UiLayout::ScreenRect(*Testing::FindBelow(ff->Object().Parent(), "BannerBand"));
        ASSERT_TRUE(banner);
        for (const FloatRect& r : {*speed, *recall}) {
            EXPECT_GE(r.height, 44.0f) << "big enough for a finger";
            EXPECT_LE(r.yMax(), floor.y + 0.5f) << "under the floor line";
            EXPECT_GE(r.y, 0.0f) << "on the screen";
            EXPECT_LE(r.xMax(), wall.x + 0.5f);
            // Clear of the banner to its left, to its right or above it, with half a pixel allowed
            // for rounding.
            EXPECT_TRUE(r.xMax() <= banner->x + 0.5f || r.x >= banner->xMax() - 0.5f ||
                        r.y >= banner->yMax() - 0.5f)
                << "off the banner";
        }
        EXPECT_LT(speed->xMax(), recall->x + 0.5f) << "side by side";
    }
}

TEST(FastForward, BringingTheBallsBackEndsTheVolleyOnce) {
    Playfield f;
    TurnCounter turns;
    f.player->TurnEnded.Add<&TurnCounter::OnTurnEnded>(&turns);
    const int turn = f.state->nTurn;
    LongVolley(f);
    f.RunFor(3.1);
    const int inFlight = f.ActiveBalls();
    ASSERT_GT(inFlight, 0);
    // At 3.1 s about 13 of the 20 have left, so the recall has to deal with balls still waiting as
    // well as those in the air.
    ASSERT_LT(f.player->stopedBallsCount + inFlight, 20) << "some balls are still waiting to leave";
    // Where the first ball in flight is: it lands straight below and places the launcher.
    float firstX = 0;
    // Read before the tap, because the recall leaves no ball active to measure.
    for (Ball* b : f.player->balls)
        if (b->Object().ActiveSelf()) {
            firstX = b->Object().WorldPosition().x;
            break;
        }
    // Once a ball has landed the launcher's place is already settled, so the comparison with
    // firstX applies only if none had.
    const bool firstBack = f.player->stopedBallsCount > 0;
    const Vec3 launcher = f.LauncherPosition();

    ASSERT_TRUE(Testing::Tap(f.scene, FastForward::instance->recallBtn));
    EXPECT_EQ(turns.raised, 1);
    EXPECT_FALSE(f.player->InFlight());
    EXPECT_EQ(f.ActiveBalls(), 0);
    EXPECT_TRUE(f.player->AllBallsStoped());
    if (!firstBack) {
        EXPECT_NEAR(f.LauncherPosition().x, firstX, 1e-5);
    }
    EXPECT_EQ(f.LauncherPosition().y, launcher.y);
    // At 0.25 s a launch, one second is enough for about four waiting balls to leave if the recall
    // had not cancelled them.
    f.RunFor(1);
    EXPECT_EQ(turns.raised, 1) << "no ball left to land later";
    EXPECT_EQ(f.state->nTurn, turn + 1);
    EXPECT_TRUE(f.Listening()) << "the next turn is handed over as usual";
    for (Ball* b : f.player->balls) EXPECT_EQ(b->Object().WorldPosition(), f.LauncherPosition());
    // Outside a volley it does nothing.
    f.player->RecallBalls();
    EXPECT_EQ(turns.raised, 1);
    // The handler points at a local that is destroyed before the playfield, so it is taken off
    // first.
    f.player->TurnEnded.Remove<&TurnCounter::OnTurnEnded>(&turns);
}

}  // namespace
