/*
 * Drives the launcher through a Playfield fixture and checks its state after start-up, which
 * swipes it fires, the aim line, the pace of a volley and the end of a turn. Most tests hand a
 * swipe vector straight to StartFiring, Fire or EndFiring, while one sends pointer events through
 * the scene's input. Each test builds its own Playfield, so nothing carries over between them.
 * Frames, Steps and StepUntil move the game on, so a check placed right after EndFiring sees what
 * the release itself did.
 */
#include "launcher/Player.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "launcher/LauncherTestSupport.h"
#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::Playfield;

namespace {

// Builds a swipe from an angle measured from straight up, with positive angles leaning right,
// hence sine for x and cosine for y. FromUp(-30) is about (-1, 1.73, 0), and angles beyond 90
// point downwards. A length of 0 gives the zero vector, which stands for a tap.
Vec3 FromUp(float degrees, float length = 2) {
    const float r = degrees * kDeg2Rad;
    return {std::sin(r) * length, std::cos(r) * length, 0};
}

// Counts how often TurnEnded is raised. It is registered by address and, being declared after the
// Playfield, is destroyed before it, so the test that adds it must also remove it.
struct TurnCounter {
    int raised = 0;
    void OnTurnEnded() { ++raised; }
};

TEST(Player, StartUpGivesScaleSettingsDotsAndOneBall) {
    Playfield f;
    EXPECT_FLOAT_EQ(f.player->Object().LocalScale().x, 0.625f);
    EXPECT_FLOAT_EQ(f.player->Speed, 10);
    EXPECT_FLOAT_EQ(f.player->SpawnFrequency, 0.25f);
    EXPECT_FLOAT_EQ(f.player->BallScale, 0.625f);
    ASSERT_EQ(f.player->trajectoryDots.size(), 30u);
    for (SceneObject* dot : f.player->trajectoryDots) {
        EXPECT_FALSE(dot->ActiveSelf());
        EXPECT_EQ(dot->Parent(), f.player->PointDotsPool);
        EXPECT_NEAR(dot->LocalScale().x, 0.12f * 0.625f, 1e-6);
    }
    // The count is asserted, not just expected, because the next line indexes the first ball.
    ASSERT_EQ(f.player->balls.size(), 1u);
    SceneObject& ball = f.player->balls[0]->Object();
    EXPECT_EQ(ball.name, "Ball");
    EXPECT_EQ(ball.Parent(), f.player->BallsPool);
    EXPECT_FALSE(ball.ActiveSelf());
    EXPECT_NEAR(ball.LocalScale().x, 0.26f * 0.625f, 1e-6);
    EXPECT_TRUE(f.Listening());
    EXPECT_EQ(f.player->nRemainingBalls->text, "x1");
    EXPECT_TRUE(f.player->nRemainingBalls->Object().ActiveSelf());
}

// The pairs 79/81 and -79/-81 close in on the limit from both sides. Exactly 80 is left untested,
// so these cases do not say which way it falls.
TEST(Player, AngleRuleAllowsUpToEightyDegreesFromUp) {
    struct Case {
        float degrees;
        bool fires;
    };
    for (const Case c : {Case{0, true}, Case{45, true}, Case{79, true}, Case{-79, true}, Case{81, false},
                         Case{-81, false}, Case{90, false}, Case{135, false}, Case{180, false}}) {
        SCOPED_TRACE(c.degrees);
        Playfield f;
        f.player->EndFiring(FromUp(c.degrees));
        EXPECT_EQ(f.Fired(), c.fires);
        EXPECT_EQ(f.ActiveBalls(), c.fires ? 1 : 0);
        // Listening is the opposite of fired: a shot ends the aiming for this turn, while a
        // refused release leaves the launcher ready for another swipe.
        EXPECT_EQ(f.Listening(), !c.fires);
    }
}

// The launcher stands against an edge: shots into that wall are refused, others leave.
TEST(Player, WallRulesNearTheEdges) {
    struct Case {
        const char* name;
        float x;  // where the launcher is put before the turn starts (clamped by StartTurn)
        Vec3 swipe;
        bool fires;
    };
    const Case cases[] = {
        {"left edge, up-left", -10, FromUp(-30), false},  {"left edge, up-right", -10, FromUp(30), true},
        {"left edge, straight up", -10, FromUp(0), true}, {"right edge, up-right", 10, FromUp(30), false},
        {"right edge, up-left", 10, FromUp(-30), true},   {"right edge, straight up", 10, FromUp(0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Playfield f;
        Vec3 p = f.LauncherPosition();
        // An x of -10 or 10 lies beyond the screen edge and z = 3 lies off the playing plane, so
        // StartTurn has to correct both before the swipe is tried.
        f.player->Object().SetWorldPosition({c.x, p.y, 3});
        f.player->StartTurn();
        p = f.LauncherPosition();
        const float edge = c.x < 0 ? f.player->ScreenRect.xMin() : f.player->ScreenRect.xMax();
        // After the clamp the launcher's centre is exactly its own scale away from the edge. That
        // is less than scale plus threshold, so the shot towards the near wall is refused in the
        // cases above.
        EXPECT_NEAR(std::fabs(p.x - edge), f.player->Object().LocalScale().x, 1e-5) << "clamped";
        EXPECT_EQ(p.z, 0);
        f.player->EndFiring(c.swipe);
        EXPECT_EQ(f.Fired(), c.fires);
    }
}

// Tries the wall margin 0.001 to either side. The launcher is moved without a StartTurn after it,
// because the clamp in StartTurn would pull it back from the spot under test.
TEST(Player, WallRuleIsStrictlyWithinScalePlusThreshold) {
    Playfield f;
    const float reach = f.player->Object().LocalScale().x + f.player->threshold;
    const float y = f.LauncherPosition().y;
    f.player->Object().SetWorldPosition({f.player->ScreenRect.xMin() + reach + 0.001f, y, 0});
    f.player->EndFiring(FromUp(-30));
    EXPECT_TRUE(f.Fired()) << "just outside the margin";

    Playfield g;
    // The height was read from the first playfield and is reused here, which relies on both
    // playfields starting with the same layout.
    g.player->Object().SetWorldPosition({g.player->ScreenRect.xMin() + reach - 0.001f, y, 0});
    g.player->EndFiring(FromUp(-30));
    EXPECT_FALSE(g.Fired());
}

// Sends real pointer events, so the path from the input to the launcher is covered too. Pressing
// and releasing at one screen point gives a swipe of length zero.
TEST(Player, ZeroSwipeReleaseIsIgnoredAndTheLauncherKeepsListening) {
    Playfield f;
    const Vec2 at = f.Screen({0, -1, 0});
    f.scene.input.PushDown(at);
    // A frame runs after each pointer event so that the launcher has taken it in before the next
    // check.
    f.Frames(1);
    EXPECT_TRUE(f.player->trajectoryDots[0]->ActiveSelf()) << "the press shows the dots";
    f.scene.input.PushUp(at);
    f.Frames(1);
    EXPECT_FALSE(f.Fired());
    EXPECT_EQ(f.ActiveBalls(), 0);
    EXPECT_TRUE(f.Listening());
    EXPECT_FALSE(f.player->trajectoryDots[0]->ActiveSelf());

    // The same turn goes on: a real swipe fires.
    f.scene.input.PushDown(at);
    f.Frames(1);
    // The drag goes down by 1 and right by 0.2 and still fires, although EndFiring refuses vectors
    // that point down. The aim therefore runs against the drag, as with a slingshot.
    f.scene.input.PushMove(f.Screen({0.2f, -2, 0}));
    f.Frames(1);
    f.scene.input.PushUp(f.Screen({0.2f, -2, 0}));
    f.Frames(1);
    EXPECT_TRUE(f.Fired());
    EXPECT_EQ(f.ActiveBalls(), 1);
}

// Buying closes while aiming and opens again after any release that fires nothing.
TEST(Player, SwipeStartClosesBuyingAndARefusedReleaseOpensItAgain) {
    // Too flat, a tap, backwards, and a drag brought back near the press point (a fifth of a 0.625 step).
    for (const Vec3 swipe : {FromUp(85), FromUp(0, 0), FromUp(-120), FromUp(5, 0.125f)}) {
        Playfield f;
        ASSERT_TRUE(f.state->canBuyBall);
        f.player->StartFiring({});
        EXPECT_FALSE(f.state->canBuyBall);
        f.player->EndFiring(swipe);
        EXPECT_FALSE(f.Fired());
        EXPECT_TRUE(f.state->canBuyBall);
        // The refusal left the turn open, so the second swipe needs no StartTurn. This time the
        // release fires, and buying has to stay closed after it.
        f.player->StartFiring({});
        f.player->EndFiring(FromUp(20));
        EXPECT_TRUE(f.Fired());
        EXPECT_FALSE(f.state->canBuyBall);
    }
}

// EndFiring has to close buying by itself, since a release can arrive with no StartFiring before
// it.
TEST(Player, FiringClosesBuyingEvenWithoutASwipeStart) {
    Playfield f;
    ASSERT_TRUE(f.state->canBuyBall);
    f.player->EndFiring(FromUp(10));  // the press was in the top third: no start was sent
    EXPECT_TRUE(f.Fired());
    EXPECT_FALSE(f.state->canBuyBall);
}

// Returns the positions of the visible dots in the order of trajectoryDots, which lets a test walk
// along the aim line. They are copies, so a list taken earlier can be compared with a later one.
std::vector<Vec3> ShownDots(const Playfield& f) {
    std::vector<Vec3> out;
    for (SceneObject* dot : f.player->trajectoryDots)
        if (dot->ActiveSelf()) out.push_back(dot->WorldPosition());
    return out;
}

// Aimed at the left wall: the dots run straight to its inner face, turn there, and go a short way back in.
TEST(Player, TheAimLineRunsToTheFirstWallAndShowsTheBounce) {
    Playfield f;
    const Vec3 p = f.LauncherPosition();
    const float face = f.LeftWallX() + 0.05f;
    f.player->StartFiring({});
    f.player->Fire(FromUp(-45));
    const std::vector<Vec3> dots = ShownDots(f);
    ASSERT_GE(dots.size(), 8u);
    // At 45 degrees the line rises as far as it moves left, so the height gained at the wall
    // equals the distance to its face. From x = 0 to a face at x = -3, the hit would lie 3 above
    // the launcher.
    const float hitY = p.y + (p.x - face);
    int straight = 0, bounced = 0;
    for (std::size_t i = 0; i < dots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(dots[i].x, face - 1e-4f) << "inside the playfield";
        // On the straight part, the rise above the launcher equals the distance moved left. After
        // the bounce, the rise above the hit point equals the distance moved right from the face.
        const bool onLine = std::fabs((dots[i].y - p.y) - (p.x - dots[i].x)) < 1e-3f;
        const bool onBounce = std::fabs((dots[i].y - hitY) - (dots[i].x - face)) < 1e-3f;
        EXPECT_TRUE(onLine || onBounce);
        // A dot right at the corner fits both lines and is counted with the bounce, so it cannot
        // break the check that the straight part comes first.
        if (onLine && !onBounce) {
            EXPECT_EQ(bounced, 0) << "the straight part comes first";
            ++straight;
        } else if (onBounce) {
            EXPECT_GE(dots[i].y, hitY - 1e-3f);
            EXPECT_LE(dots[i].x - face, f.player->bounceDots * f.Step() + 1e-3f) << "only the first bounce";
            ++bounced;
        }
    }
    EXPECT_GE(straight, 5);
    EXPECT_GE(bounced, 3) << "the bounce is shown";
    // A zero vector leaves the dots where they were; the release hides them.
    f.player->Fire({0, 0, 0});
    EXPECT_EQ(ShownDots(f), dots);
    f.player->EndFiring(FromUp(-45));
    EXPECT_TRUE(ShownDots(f).empty());
}

// Straight up under a brick: the line stops at the brick's lower face, not at the length of the swipe.
TEST(Player, TheAimLineStopsAtTheFirstBrick) {
    Playfield f;
    const Vec3 p = f.LauncherPosition();
    const Vec3 brick = f.CellCentre(3, 4);
    // The launcher is put under the brick's column, so a straight shot meets the middle of the
    // lower face and each dot must share the brick's x.
    f.player->Object().SetWorldPosition({brick.x, p.y, 0});
    f.PlaceBrick(3, 4, 5);
    f.Frames(1);  // the physics step puts the new brick's collider in place
    // One pull is short and the other is sixteen times as long. Both must end at the same brick,
    // so the length of the swipe must not set the length of the line.
    for (const float pull : {0.5f, 8.0f}) {
        SCOPED_TRACE(pull);
        f.player->Fire({0, pull, 0});
        const std::vector<Vec3> dots = ShownDots(f);
        ASSERT_FALSE(dots.empty());
        float top = -100;
        for (const Vec3& d : dots) {
            EXPECT_NEAR(d.x, brick.x, 1e-4);
            top = std::max(top, d.y);
        }
        // The lower face is half a grid step below the cell's centre. The dots are spaced out, so
        // the last one may stop a little short of the face, and the check below allows it another
        // half step.
        const float faceY = brick.y - f.Step() * 0.5f;
        EXPECT_LE(top, faceY + 1e-3f);
        EXPECT_GT(top, faceY - f.Step() * 0.5f) << "it reaches the brick";
    }
}

// The colour shown while aiming and the answer of ShotAllowed must agree, or the line would
// promise a shot that the release then refuses. The refused cases are too flat, too short and
// pointing down.
TEST(Player, TheAimLineGreysOutWhileTheReleaseWouldBeRefused) {
    Playfield f;
    auto tint = [&] { return f.player->trajectoryDots[0]->GetComponent<SpriteRenderer>()->color; };
    struct Case {
        Vec3 swipe;
        bool fires;
    };
    for (const Case c : {Case{FromUp(30), true}, Case{FromUp(85), false}, Case{FromUp(-60), true},
                         Case{FromUp(10, 0.1f), false}, Case{FromUp(-120), false}}) {
        SCOPED_TRACE(testing::Message() << c.swipe.x << "," << c.swipe.y);
        f.player->Fire(c.swipe);
        EXPECT_EQ(f.player->ShotAllowed(c.swipe), c.fires);
        EXPECT_EQ(tint(), c.fires ? f.player->aimColor : f.player->refusedAimColor);
    }
}

TEST(Player, VolleyCadenceAndTheCountdownLabel) {
    Playfield f;
    // Four balls added to the one from start-up make five, which is what the label shows once the
    // turn has started.
    for (int i = 0; i < 4; ++i) f.player->AddBall();
    f.player->StartTurn();
    EXPECT_EQ(f.player->nRemainingBalls->text, "x5");

    const Vec3 launch = f.LauncherPosition();
    f.player->EndFiring({0, 1, 0});
    EXPECT_EQ(f.player->nRemainingBalls->text, "x4") << "the first ball leaves in the frame of the release";
    EXPECT_EQ(f.ActiveBalls(), 1);
    const Ball* first = f.player->balls[0];
    EXPECT_EQ(first->Direction, (Vec3{0, 1, 0}));
    EXPECT_FLOAT_EQ(first->Speed, 10);

    // 0.25 s is 15 frames at 60 per second.
    for (int launched = 2; launched <= 5; ++launched) {
        // Fourteen frames are about 0.233 s, just short of the interval, and the fifteenth reaches
        // 0.25 s. Checking on both sides pins the launch to that frame. The label then shows 5 -
        // launched, so x3 after the second ball.
        f.Frames(14);
        EXPECT_FALSE(f.player->balls[std::size_t(launched - 1)]->Object().ActiveSelf()) << launched;
        f.Frames(1);
        EXPECT_TRUE(f.player->balls[std::size_t(launched - 1)]->Object().ActiveSelf()) << launched;
        EXPECT_EQ(f.player->nRemainingBalls->text, fmt::format("x{}", 5 - launched));
    }
    EXPECT_EQ(f.player->nRemainingBalls->text, "x0");
    // Twice 0.25 s is 30 frames, so the label must still be there after 29 and gone after one
    // more.
    f.Frames(29);
    EXPECT_TRUE(f.player->nRemainingBalls->Object().ActiveSelf());
    f.Frames(1);
    EXPECT_FALSE(f.player->nRemainingBalls->Object().ActiveSelf()) << "2 x SpawnFrequency after the fifth";
    (void)launch;
}

TEST(Player, FirstBallBackMovesTheLauncherButLaterBallsLeaveFromTheLaunchPoint) {
    Playfield f;
    // Two balls added to the first make three, so one ball is still to come when the test ends.
    for (int i = 0; i < 2; ++i) f.player->AddBall();
    const Vec3 launch = f.LauncherPosition();
    f.player->EndFiring({0, 1, 0});
    ASSERT_FALSE(f.player->spriteRenderer->enabled);

    Ball* first = f.player->balls[0];
    // The ball is placed by hand and its event raised directly, which gives an exact x without
    // waiting for the physics. It sits 0.05 below the launch height to show that the launcher
    // takes over the x and keeps its own y.
    first->Object().SetWorldPosition({2.7f, launch.y - 0.05f, 0});
    first->HitFloor.Raise(first);  // as the floor contact does
    EXPECT_FALSE(first->Object().ActiveSelf());
    EXPECT_NEAR(f.LauncherPosition().x, 2.7f, 1e-6);
    EXPECT_FLOAT_EQ(f.LauncherPosition().y, launch.y);
    EXPECT_TRUE(f.player->spriteRenderer->enabled);
    EXPECT_NEAR(first->Object().WorldPosition().x, 2.7f, 1e-6) << "parked at the launcher";
    EXPECT_EQ(f.player->stopedBallsCount, 1);

    // Fifteen frames make one spawn interval, so the second ball leaves now. The launcher already
    // stands at 2.7, so a ball that started from its current position would fail the check below.
    f.Frames(15);
    Ball* second = f.player->balls[1];
    ASSERT_TRUE(second->Object().ActiveSelf());
    EXPECT_NEAR(second->Object().WorldPosition().x, launch.x, 0.01) << "from the remembered launch point";

    second->Object().SetWorldPosition({-1.5f, launch.y - 0.05f, 0});
    second->HitFloor.Raise(second);
    EXPECT_NEAR(f.LauncherPosition().x, 2.7f, 1e-6) << "only the first ball back moves the launcher";
    EXPECT_NEAR(second->Object().WorldPosition().x, 2.7f, 1e-6);
    EXPECT_EQ(f.player->stopedBallsCount, 2);
    // Two of the three balls are back and the third has not been launched, so the turn must not
    // count as over.
    EXPECT_FALSE(f.player->AllBallsStoped());
}

TEST(Player, TurnEndedIsRaisedOnceByTheLastBallBack) {
    Playfield f;
    for (int i = 0; i < 2; ++i) f.player->AddBall();
    TurnCounter counter;
    f.player->TurnEnded.Add<&TurnCounter::OnTurnEnded>(&counter);
    const int turn = f.state->nTurn;

    f.player->EndFiring(FromUp(20));
    int backBeforeLast = -1;
    ASSERT_TRUE(f.StepUntil([&] {
        // Notes how often the event had been raised when two of the three balls were first seen
        // back. The start value -1 means not seen yet, so if the last two returned within one step
        // the test would fail instead of passing unnoticed.
        if (f.player->stopedBallsCount == 2 && backBeforeLast < 0) backBeforeLast = counter.raised;
        return f.player->AllBallsStoped();
    }));
    EXPECT_EQ(backBeforeLast, 0) << "earlier balls do not end the turn";
    EXPECT_EQ(counter.raised, 1);
    EXPECT_EQ(f.state->nTurn, turn + 1) << "the controller heard it too";
    // Runs on well past the end of the turn to catch an event raised a second time.
    f.Steps(100);
    EXPECT_EQ(counter.raised, 1);
    EXPECT_EQ(f.ActiveBalls(), 0);
    f.player->TurnEnded.Remove<&TurnCounter::OnTurnEnded>(&counter);
}

TEST(Player, NewGameReplacesTheBalls) {
    Playfield f;
    f.player->AddBall();
    f.player->AddBall();
    f.player->SetUpBalls();
    ASSERT_EQ(f.player->balls.size(), 1u);
    // The list of balls is checked at once, but the pool only after a frame, by which time the old
    // ball objects must have left it.
    f.Frames(1);
    EXPECT_EQ(f.player->BallsPool->ChildCount(), 1u) << "the old balls are gone";
}

}  // namespace
