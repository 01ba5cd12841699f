/*
 * Flies single balls through a simulated playfield and checks how they move, bounce, land and keep
 * the clock that detects a stuck flight. A flight starts either with the launcher's own shot or
 * with a ball placed directly at a chosen point and direction. The physics then advances step by
 * step until a condition on the ball holds, and the ball, the bricks, the score and the counted
 * sounds are compared with what the flight should have left. Fresh playfields keep one flight from
 * affecting the next.
 */
#include "launcher/Ball.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "launcher/LauncherTestSupport.h"
#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::Playfield;
using Ostrelle::Tarvix::Testing::SoundProbe;

namespace {

// Counts the broken-brick events and keeps the last sender, so a test can tell a single event from
// a repeated one. The brick is given this object's address, so the listener has to outlive the
// hits.
struct BreakListener {
    int calls = 0;
    IHitableByBall* sender = nullptr;
    void OnBroken(IHitableByBall* s) {
        ++calls;
        sender = s;
    }
};

// With the unit direction (0.6, 0.8) the ball must be at (0.12, 0.16) after one step. The step
// lasts 0.02 s, so 0.2 per step corresponds to a speed of 10, and the ball's clock gains the same
// 0.02.
TEST(Ball, MovesBySpeedTimesStepEveryPhysicsStep) {
    Playfield f;
    Ball* ball = f.Launch({0, 0, 0}, {0.6f, 0.8f, 0});
    f.Steps(1);
    const Vec3 p = ball->Object().WorldPosition();
    EXPECT_NEAR(p.x, 0.6 * 0.2, 1e-5);
    EXPECT_NEAR(p.y, 0.8 * 0.2, 1e-5);
    EXPECT_NEAR(ball->timer, 0.02, 1e-6);
}

// No brick stands in the way, so the top wall must reverse y without adding any x. The launcher
// then has to end up at the x where the ball started, because a vertical flight lands where it
// began.
TEST(Ball, StraightUpUnderAnEmptyColumnComesBackStraightDown) {
    Playfield f;
    f.player->EndFiring({0, 1, 0});
    Ball* ball = f.player->balls[0];
    const float x = ball->Object().WorldPosition().x;
    ASSERT_TRUE(f.StepUntil([&] { return ball->Direction.y < 0; }, 200));
    EXPECT_NEAR(ball->Direction.x, 0, 1e-6);
    EXPECT_NEAR(ball->Direction.y, -1, 1e-6);
    EXPECT_LT(ball->Object().WorldPosition().y, f.state->topWall->Object().WorldPosition().y);

    ASSERT_TRUE(f.StepUntil([&] { return !ball->Object().ActiveSelf(); }, 200)) << "lands on the floor";
    EXPECT_NEAR(f.LauncherPosition().x, x, 1e-5);
    EXPECT_EQ(f.player->stopedBallsCount, 1);
}

// The angle is measured from the vertical, which is why x takes the sine and y the cosine. An
// offsetRotation of 10, for example, would give a shot 80 degrees away from straight up. Three
// steps are enough to show a ball that meets the floor right after leaving the launcher.
TEST(Ball, ShallowestAllowedShotDoesNotLandAtOnce) {
    Playfield f;
    const float r = (90 - f.player->offsetRotation) * kDeg2Rad;
    f.player->EndFiring({std::sin(r), std::cos(r), 0});
    ASSERT_TRUE(f.Fired());
    f.Steps(3);
    EXPECT_TRUE(f.player->balls[0]->Object().ActiveSelf());
    EXPECT_EQ(f.player->stopedBallsCount, 0);
}

struct Shape {
    int width, height;
};
// From 4:3 to 9:22: the ball's collider follows the grid step, its speed does not.
const Shape kShapes[] = {{768, 1024},  {450, 800}, {450, 975}, {450, 1000},
                         {1080, 2340}, {390, 844}, {450, 1100}};

// A ball covers 0.2 a step: whatever the phase and the screen's shape, a falling ball must touch the floor.
TEST(Ball, FallingBallNeverSkipsTheFloor) {
    for (const Shape shape : kShapes) {
        for (const float dy : {-1.0f, -1.09f, -0.6f}) {
            // The start height moves by 0.01 from 0 to 0.19, covering a whole 0.2 stride. The ball
            // therefore reaches the floor at twenty different points of its step, including those
            // where a thin floor would be easiest to jump over.
            for (int k = 0; k < 20; ++k) {
                SCOPED_TRACE(testing::Message()
                             << shape.width << "x" << shape.height << " dy " << dy << " phase " << k);
                Playfield f({.width = shape.width, .height = shape.height});
                const Vec3 from = f.LauncherPosition() + Vec3{1.0f, 1.0f + 0.01f * float(k), 0};
                Ball* ball = f.Launch(from, {0, dy, 0});
                EXPECT_TRUE(f.StepUntil([&] { return !ball->Object().ActiveSelf(); }, 30));
                // Becoming inactive is not enough: the ball must also have stopped less than half
                // a grid step below the launcher, otherwise it has sunk through the floor before
                // being noticed.
                EXPECT_GT(ball->Object().WorldPosition().y, f.LauncherPosition().y - f.Step() * 0.5f);
            }
        }
    }
}

// The flattest shots the launcher allows climb away from the floor before they come back down to it.
TEST(Ball, TheFlattestAllowedShotRisesBeforeItLands) {
    for (const Shape shape : kShapes) {
        for (const float degrees : {80.0f, -80.0f, 79.85f, 79.5f}) {
            SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " at " << degrees);
            Playfield f({.width = shape.width, .height = shape.height});
            const float r = degrees * kDeg2Rad;
            // Just inside the angle rule: 80.00 degrees computed in floats may come out a hair over.
            const Vec3 swipe{std::sin(r) * 2, std::cos(r) * 2 + (std::fabs(degrees) == 80 ? 1e-5f : 0), 0};
            // The swipe has length 2, so the shot depends on its angle and not on unit length. At
            // exactly 80 degrees y is raised by 0.00001, which tilts the swipe slightly towards
            // the vertical and keeps rounding from getting it refused.
            f.player->EndFiring(swipe);
            ASSERT_TRUE(f.Fired());
            Ball* ball = f.player->balls[0];
            const float launchY = f.LauncherPosition().y;
            float highest = launchY;
            // The predicate also records the peak while it waits for the landing. A ball that
            // lands at once leaves the peak near launchY and fails the check that it rose more
            // than one grid step.
            f.StepUntil([&] {
                highest = std::max(highest, ball->Object().WorldPosition().y);
                return !ball->Object().ActiveSelf();
            });
            EXPECT_GT(highest, launchY + f.Step()) << "landed before it had risen";
        }
    }
}

TEST(Ball, BrickBrokenByTheRayStillTurnsTheBall) {
    Playfield f;
    SoundProbe sound(f);
    Block* brick = f.PlaceBrick(3, 4, 1);
    SceneObject* brickObj = &brick->Object();
    BreakListener listener;
    // The listener has to be attached before the launch, since the brick has a count of 1 and
    // breaks on the first contact.
    brick->OnDestroyedByBall.Add<&BreakListener::OnBroken>(&listener);
    const Vec3 below = f.CellCentre(3, 4) - Vec3{0, 2, 0};
    const int score = f.state->nScore;

    Ball* ball = f.Launch(below, {0, 1, 0});
    ASSERT_TRUE(f.StepUntil([&] { return ball->Direction.y < 0; }, 100));
    EXPECT_NEAR(ball->Direction.y, -1, 1e-6) << "reflected as if the brick were still there";
    // The ball must turn below the brick's lower face, half a grid step under the cell centre.
    // Reaching the centre would mean that it entered the brick before reflecting.
    EXPECT_LT(ball->Object().WorldPosition().y, f.CellCentre(3, 4).y - f.Step() / 2);
    EXPECT_EQ(f.state->nScore, score + 1);
    EXPECT_EQ(brick->_count, 0);
    EXPECT_EQ(brick->number->text, "0");
    EXPECT_EQ(brick->Color(), f.state->cellColors[0]);
    EXPECT_EQ(listener.calls, 1);
    EXPECT_EQ(listener.sender, static_cast<IHitableByBall*>(brick));
    EXPECT_FALSE(brickObj->ActiveSelf());
    // A broken brick is parked, not destroyed: its object moves under the pool and leaves the
    // state's list. The pointers taken earlier therefore remain usable for these checks.
    EXPECT_EQ(brickObj->Parent(), f.recover->SquarePool);
    EXPECT_TRUE(std::find(f.state->gameObjsList.begin(), f.state->gameObjsList.end(), brickObj) ==
                f.state->gameObjsList.end());
    EXPECT_EQ(sound.Hits(), 1);
    // Touching a brick restarts the stuck clock, so a ball that keeps hitting bricks is not
    // tilted.
    EXPECT_EQ(ball->timer, 0);
}

// The arguments of PlaceBrick are column, row, count and shape. One hit takes the count from 3 to
// 2, and the brick must stay active and listed while the ball still turns and one hit sound plays.
TEST(Ball, BrickThatSurvivesTurnsTheBallAndKeepsItsPlace) {
    Playfield f;
    SoundProbe sound(f);
    Block* brick = f.PlaceBrick(2, 3, 3, 0);
    Ball* ball = f.Launch(f.CellCentre(2, 3) - Vec3{0, 2, 0}, {0, 1, 0});
    ASSERT_TRUE(f.StepUntil([&] { return ball->Direction.y < 0; }, 100));
    EXPECT_EQ(brick->_count, 2);
    EXPECT_TRUE(brick->Object().ActiveSelf());
    EXPECT_EQ(f.state->gameObjsList.size(), 1u);
    EXPECT_EQ(sound.Hits(), 1);
}

TEST(Ball, PassesThroughAPickupWithTheCoinSound) {
    Playfield f;
    SoundProbe sound(f);
    SceneObject* pickup = f.PlacePickup(true, 3, 4);
    // The slight tilt gives the direction two non-zero parts, so a change to either would show in
    // the exact comparison below. The start lies two units back along the same line, which makes
    // the ball pass through the cell centre.
    const Vec3 dir = Vec3{0.1f, 1, 0}.Normalized();
    Ball* ball = f.Launch(f.CellCentre(3, 4) - dir * 2.0f, dir);
    ASSERT_TRUE(f.StepUntil([&] { return !pickup->ActiveSelf(); }, 100)) << "collected";
    EXPECT_GE(sound.Coins(), 1);
    EXPECT_EQ(sound.Hits(), 0);
    EXPECT_EQ(ball->Direction, dir) << "flies through";
    EXPECT_EQ(ball->timer, 0) << "the pickup counted as contact";
    EXPECT_EQ(f.state->ballToAddCount, 1);
}

// The ball starts 0.5 above the launcher's height and covers 0.2 per step, so it needs more than
// one step to land. Seeing it active more than once rules out a landing at launch, and the
// unchanged direction shows that the floor ends the flight without reflecting it.
TEST(Ball, FloorMetByTheRayDoesNotTurnTheBall) {
    Playfield f;
    const Vec3 dir{0, -1, 0};
    Ball* ball = f.Launch(f.LauncherPosition() + Vec3{1, 0.5f, 0}, dir);
    int active = 0;
    f.StepUntil(
        [&] {
            active += ball->Object().ActiveSelf() ? 1 : 0;
            return !ball->Object().ActiveSelf();
        },
        50);
    EXPECT_FALSE(ball->Object().ActiveSelf());
    EXPECT_EQ(ball->Direction, dir);
    EXPECT_GT(active, 1);
}

// Bouncing between the side walls without a brick: the first bounce at or after 15 s is tilted down.
TEST(Ball, StuckCorrectionAfterFifteenSecondsWithoutABrick) {
    Playfield f;
    Ball* ball = f.Launch({0, 0.3f, 0}, {1, 0, 0});
    double t = 0;
    int straightBounces = 0;
    Vec3 last = ball->Direction;
    bool corrected = false;
    // A thousand steps of 0.02 s give 20 s, which leaves room for the first bounce after the 15 s
    // limit.
    for (int i = 0; i < 1000 && !corrected; ++i) {
        const float timerBefore = ball->timer;
        f.Steps(1);
        t += Playfield::kStep;
        if (ball->Direction == last) continue;
        if (ball->Direction.y == 0) {
            ++straightBounces;
            // The clock gains 0.02 before the bounce compares it, so the value read before the
            // step needs that added. The corrected case allows 0.0001 below 15 because the clock
            // is a float sum of many small steps.
            EXPECT_LT(timerBefore + 0.02f, 15.0f);
        } else {
            corrected = true;
            EXPECT_GE(timerBefore + 0.02f, 15.0f - 1e-4f);
            // The correction keeps the normal reflection in x and sets y to -0.1, which makes the
            // ball drift towards the floor instead of crossing at one height for ever.
            EXPECT_NEAR(ball->Direction.x, -last.x, 1e-6);
            EXPECT_NEAR(ball->Direction.y, -0.1, 1e-6);
            EXPECT_EQ(ball->timer, 0) << "the clock restarts";
        }
        last = ball->Direction;
    }
    EXPECT_TRUE(corrected);
    EXPECT_GT(straightBounces, 10);
    EXPECT_GE(t, 15.0);
}

// A bounce whose clock stands exactly on the limit is corrected too; one just short of it is not.
TEST(Ball, StuckCorrectionStartsAtTheLimitItself) {
    struct Flight {
        float clockAtBounce;
        Vec3 directionAfter;
    };
    // Repeats one identical flight with a chosen limit and returns the clock and direction at the
    // first bounce. The launch has x exactly 1, so any smaller x means that the ball has turned.
    auto fly = [](float limit) {
        Playfield f;
        Ball* ball = f.Launch({0, 0.3f, 0}, {1, 0, 0});
        ball->timeToConsiderBeingStuck = limit;
        f.StepUntil([&] { return ball->Direction.x < 1; });
        return Flight{ball->timer, ball->Direction};
    };
    const Flight plain = fly(1000);
    EXPECT_EQ(plain.directionAfter, (Vec3{-1, 0, 0}));
    const float clock = plain.clockAtBounce;  // the clock the bounce compares, not reset
    ASSERT_GT(clock, 0);

    // The first flight measured the clock at the bounce, and using that value as the limit makes
    // both sides equal. The next larger float then puts the limit just out of reach, so the pair
    // tells "at least" from "greater than".
    const Flight atLimit = fly(clock);
    EXPECT_NEAR(atLimit.directionAfter.y, -0.1, 1e-6);
    EXPECT_EQ(atLimit.clockAtBounce, 0);
    const Flight shortOfIt = fly(std::nextafter(clock, 2 * clock));
    EXPECT_EQ(shortOfIt.directionAfter, (Vec3{-1, 0, 0}));
}

TEST(Ball, TimerRestartsOnActivationAndDeactivation) {
    Playfield f;
    Ball* ball = f.Launch({0, 0, 0}, {1, 0, 0});
    f.Steps(5);
    ASSERT_GT(ball->timer, 0);
    ball->Object().SetActive(false);
    EXPECT_EQ(ball->timer, 0);
    // The clock is set to 3 while the ball is inactive, so the zero afterwards must come from the
    // activation itself and not from the earlier deactivation.
    ball->timer = 3;
    ball->Object().SetActive(true);
    EXPECT_EQ(ball->timer, 0);
}

}  // namespace
