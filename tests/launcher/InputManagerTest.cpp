/*
 * Scripts presses, moves and releases against a live InputManager and checks which swipe events
 * come out, in which frame and with what vector. The scene helper pushes one pointer event and
 * then runs one frame, so a count of recorded events can be read as a count of frames. Recorders
 * collect the class-wide events, and their lists keep growing across gestures unless a test clears
 * them. Screen y grows upward, so "above the line" means a larger y.
 */
#include "launcher/InputManager.h"

#include <gtest/gtest.h>

#include "common/Scene.h"
#include "launcher/LauncherTestSupport.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::SwipeRecorder;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// With an orthographic size of 5 the view is 10 world units high, so at 800 pixels one pixel is
// 0.0125 units. WakeAll runs last, once the component is in the scene.
struct InputScene {
    Scene scene;
    InputManager* input;
    explicit InputScene(int width = 450, int height = 800) {
        scene.camera.orthographicSize = 5;
        scene.camera.Resize(width, height);
        input = scene.CreateObject("InputManager")->AddComponent<InputManager>();
        scene.WakeAll();
    }
    void Down(Vec2 p) {
        scene.input.PushDown(p);
        scene.RunFrame(kFrame);
    }
    void Move(Vec2 p) {
        scene.input.PushMove(p);
        scene.RunFrame(kFrame);
    }
    void Hold() { scene.RunFrame(kFrame); }
    void Up(Vec2 p) {
        scene.input.PushUp(p);
        scene.RunFrame(kFrame);
    }
    Vec3 World(Vec2 p) const { return scene.camera.ScreenToWorldPoint({p.x, p.y, 0}); }
};

// The tolerance absorbs float rounding but is far below one pixel (0.0125 units at the default
// size), so a position wrong by a pixel still fails.
void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(InputManager, PublishesItselfAndClearsOnDestruction) {
    {
        // The inner scope destroys the scene before the second check, which must find the pointer
        // cleared.
        InputScene s;
        EXPECT_EQ(InputManager::Instance, s.input);
    }
    EXPECT_EQ(InputManager::Instance, nullptr);
}

// The limit is two thirds of the height, in whole pixels; a press exactly on it still counts.
TEST(InputManager, LimitLineIsTwoThirdsOfTheHeightTruncated) {
    // The limits fit cutting the third to whole pixels first and then doubling it: 800 / 3 gives
    // 266, doubled 532, whereas cutting 533.33 would give 533.
    struct Case {
        int height;
        int limit;
    };
    for (const Case c : {Case{1920, 1280}, Case{1000, 666}, Case{800, 532}, Case{1001, 666}}) {
        SCOPED_TRACE(c.height);
        InputScene s(c.height * 9 / 16, c.height);
        SwipeRecorder rec;
        s.Down({100, float(c.limit)});
        EXPECT_EQ(rec.started.size(), 1u) << "on the line";
        s.Up({100, float(c.limit)});
        EXPECT_EQ(rec.ended.size(), 1u);

        // Half a pixel above the line. The counts still hold the first press and release, so
        // staying at 1 means this gesture added nothing.
        s.Down({100, float(c.limit) + 0.5f});
        s.Hold();
        s.Up({100, float(c.limit) + 0.5f});
        EXPECT_EQ(rec.started.size(), 1u) << "above the line";
        EXPECT_TRUE(rec.swipes.empty());
        EXPECT_EQ(rec.ended.size(), 1u);
    }
}

// The drag goes 25 pixels left and 100 down, so the vector is (0.3125, 1.25) world units: it
// points right and up, opposite to the pointer's movement.
TEST(InputManager, OneEventPerFrameAndSwipeIsStartMinusPointer) {
    InputScene s;
    SwipeRecorder rec;
    const Vec2 press{225, 400}, drag{200, 300};
    s.Down(press);
    ASSERT_EQ(rec.started.size(), 1u);
    EXPECT_TRUE(rec.swipes.empty()) << "the press frame sends only the start";
    ExpectNear(rec.started[0], s.World(press));
    ExpectNear(s.input->startPosition, s.World(press));

    s.Move(drag);
    s.Hold();  // held still: sent again with the same vector
    ASSERT_EQ(rec.swipes.size(), 2u);
    ExpectNear(rec.swipes[0], s.World(press) - s.World(drag));
    ExpectNear(rec.swipes[1], rec.swipes[0]);
    EXPECT_GT(rec.swipes[0].y, 0) << "dragging down aims up";

    s.Up({180, 250});
    ASSERT_EQ(rec.ended.size(), 1u);
    EXPECT_EQ(rec.swipes.size(), 2u) << "the release frame sends only the end";
    ExpectNear(rec.ended[0], s.World(press) - s.World({180, 250}));
}

TEST(InputManager, PressAboveTheLineSendsNothingAndKeepsTheStart) {
    InputScene s;
    SwipeRecorder rec;
    s.Down({100, 200});
    s.Up({100, 200});
    const Vec3 before = s.input->startPosition;

    s.Down({300, 700});
    s.Hold();
    s.Up({300, 700});
    EXPECT_EQ(rec.started.size(), 1u);
    EXPECT_EQ(rec.ended.size(), 1u);
    // Compared exactly, because the ignored press must leave the field unwritten.
    EXPECT_EQ(s.input->startPosition, before);
}

TEST(InputManager, SwipeReleasedAboveTheLineNeverEnds) {
    InputScene s;
    SwipeRecorder rec;
    s.Down({200, 300});
    s.Move({200, 350});
    // The line is at 532 here, so y 350 is the one held frame that reports.
    s.Move({200, 600});  // above
    s.Hold();
    s.Up({200, 650});
    EXPECT_EQ(rec.started.size(), 1u);
    EXPECT_EQ(rec.swipes.size(), 1u) << "only the frame below the line";
    EXPECT_TRUE(rec.ended.empty());
}

// The first gesture exists to leave a known start behind. The second sends (100 - 200, 100 - 300)
// pixels, which is (-1.25, -2.5) units, measured from that older press.
TEST(InputManager, SwipeStartedAboveTheLineUsesThePreviousStart) {
    InputScene s;
    SwipeRecorder rec;
    s.Down({100, 100});
    s.Up({100, 100});
    const Vec3 previous = s.World({100, 100});
    rec.started.clear();
    rec.ended.clear();

    s.Down({200, 700});  // above: no start
    s.Move({200, 300});  // comes below while held
    s.Up({220, 250});
    EXPECT_TRUE(rec.started.empty());
    ASSERT_EQ(rec.swipes.size(), 1u);
    ExpectNear(rec.swipes[0], previous - s.World({200, 300}));
    ASSERT_EQ(rec.ended.size(), 1u);
    ExpectNear(rec.ended[0], previous - s.World({220, 250}));
}

TEST(InputManager, BlockedInputSendsNothingNotEvenTheRelease) {
    InputScene s;
    SwipeRecorder rec;
    s.Down({200, 300});
    s.input->BLOCK_INPUT = true;  // a dialog opens mid-swipe
    s.Hold();
    s.Up({200, 200});
    s.Down({210, 310});
    s.Up({210, 310});
    EXPECT_EQ(rec.started.size(), 1u);
    EXPECT_TRUE(rec.swipes.empty());
    EXPECT_TRUE(rec.ended.empty());

    // After unblocking, a full gesture works again: the second start adds to the one sent before
    // the block, while the only end is this one.
    s.input->BLOCK_INPUT = false;
    s.Down({200, 300});
    s.Up({200, 200});
    EXPECT_EQ(rec.started.size(), 2u);
    EXPECT_EQ(rec.ended.size(), 1u);
}

}  // namespace
