// The dialog stack as the player meets it: covering dialogs make the swipe input deaf until the last one
// closes, a tap on a dialog never becomes a swipe, only the topmost dialog takes taps, and a pausing dialog
// stands the game's clock still.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/Scene.h"
#include "common/Time.h"
#include "common/UiBuilder.h"
#include "common/UiButton.h"
#include "common/UiLayout.h"
#include "launcher/InputManager.h"
#include "launcher/LauncherTestSupport.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::SwipeRecorder;

namespace {

constexpr double kFrame = 1.0 / 60.0;
const Vec2 kPlayfield{225, 300};  // well below the swipe line of a 450 x 800 screen

struct DialogScene {
    Scene scene;
    InputManager* input = nullptr;
    SceneObject* first = nullptr;
    SceneObject* second = nullptr;
    std::vector<std::string> taps;
    std::function<void()> onFirst;  // what the first dialog's button does besides being recorded

    DialogScene() {
        scene.camera.orthographicSize = 5;
        scene.camera.Resize(450, 800);
        input = scene.CreateObject("InputManager")->AddComponent<InputManager>();
        SceneObject* canvas = UiBuilder::CreateCanvas(scene, "Canvas");
        UiBuilder ui(*canvas);
        // Two dialogs over the playfield, the second smaller and on top of the first.
        first = ui.Group("First", UiPlacement::Center({0, -300}, {900, 900}));
        UiBuilder(*first).Button("Close", UiPlacement::Stretch(), UiTheme::Neutral, [this] {
            taps.push_back("first");
            if (onFirst) onFirst();
        });
        second = ui.Group("Second", UiPlacement::Center({0, -300}, {500, 500}));
        UiBuilder(*second).Button("Close", UiPlacement::Stretch(), UiTheme::Neutral,
                                  [this] { taps.push_back("second"); });
        scene.WakeAll();
    }
    void Frame() { scene.RunFrame(kFrame); }
    void Tap(Vec2 at) {
        scene.input.PushDown(at);
        Frame();
        scene.input.PushUp(at);
        Frame();
    }
    void Swipe() {
        scene.input.PushDown(kPlayfield);
        Frame();
        scene.input.PushMove({kPlayfield.x, kPlayfield.y - 80});
        Frame();
        scene.input.PushUp({kPlayfield.x, kPlayfield.y - 80});
        Frame();
    }
};

TEST(DialogStack, InputStaysBlockedUntilTheLastDialogCloses) {
    DialogScene s;
    s.first->SetActive(false);
    s.second->SetActive(false);  // no buttons over the playfield: swipes are plain swipes
    SwipeRecorder rec;

    s.scene.dialogs.Push(*s.first, false);
    s.scene.dialogs.Push(*s.second, false);
    s.scene.dialogs.Pop(*s.first);
    s.Swipe();
    EXPECT_TRUE(s.input->Blocked());
    EXPECT_TRUE(rec.started.empty());
    EXPECT_TRUE(rec.ended.empty());

    s.scene.dialogs.Pop(*s.second);
    EXPECT_FALSE(s.input->Blocked());
    s.Swipe();
    EXPECT_EQ(rec.started.size(), 1u);
    EXPECT_EQ(rec.ended.size(), 1u);
}

TEST(DialogStack, ATapThatClosesADialogNeverReachesTheGame) {
    DialogScene s;
    SwipeRecorder rec;
    s.second->SetActive(false);
    s.scene.dialogs.Push(*s.first, false);
    // The close button pops the dialog on the release frame; the release must not end a swipe.
    s.onFirst = [&] {
        s.scene.dialogs.Pop(*s.first);
        s.first->SetActive(false);
    };
    s.Tap(kPlayfield);
    EXPECT_TRUE(s.scene.dialogs.Empty());
    EXPECT_TRUE(rec.started.empty());
    EXPECT_TRUE(rec.swipes.empty());
    EXPECT_TRUE(rec.ended.empty());

    // A button over the playfield with no dialog open is a tap too, never a swipe.
    s.first->SetActive(true);
    s.onFirst = nullptr;
    s.Tap(kPlayfield);
    EXPECT_EQ(s.taps, (std::vector<std::string>{"first", "first"}));
    EXPECT_TRUE(rec.started.empty());
    EXPECT_TRUE(rec.ended.empty());
}

TEST(DialogStack, OnlyTheTopmostDialogTakesTaps) {
    DialogScene s;
    const Vec2 outsideSecond{225, 100};  // on the first dialog, outside the second
    s.scene.dialogs.Push(*s.first, false);
    s.scene.dialogs.Push(*s.second, false);
    s.Tap(outsideSecond);
    s.Tap(kPlayfield);
    EXPECT_EQ(s.taps, std::vector<std::string>{"second"});

    s.scene.dialogs.Pop(*s.second);
    s.second->SetActive(false);
    s.Tap(outsideSecond);
    EXPECT_EQ(s.taps, (std::vector<std::string>{"second", "first"}));
}

TEST(DialogStack, APausingDialogStandsTheGameClockStill) {
    DialogScene s;
    s.Frame();
    const double before = Time::time();
    s.scene.dialogs.Push(*s.first, false);  // covers, but lets the game run
    s.Frame();
    EXPECT_GT(Time::time(), before);

    s.scene.dialogs.Push(*s.second, true);
    const double paused = Time::time();
    for (int i = 0; i < 10; ++i) s.Frame();
    EXPECT_EQ(Time::time(), paused);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), float(kFrame));

    s.scene.dialogs.Pop(*s.second);
    s.Frame();
    EXPECT_NEAR(Time::time() - paused, kFrame, 1e-9);
}

TEST(DialogStack, ReopeningMovesToTheTopAndDestroyedDialogsLeaveTheStack) {
    DialogScene s;
    s.scene.dialogs.Push(*s.first, false);
    s.scene.dialogs.Push(*s.second, true);
    s.scene.dialogs.Push(*s.first, false);
    EXPECT_EQ(s.scene.dialogs.Count(), 2u);
    EXPECT_EQ(s.scene.dialogs.Top(), s.first);
    EXPECT_TRUE(s.scene.dialogs.Pausing());

    s.scene.Destroy(s.second);
    EXPECT_FALSE(s.scene.dialogs.IsOpen(*s.second));
    EXPECT_FALSE(s.scene.dialogs.Pausing());
    s.scene.dialogs.Pop(*s.second);  // closing one that is not open does nothing
    EXPECT_EQ(s.scene.dialogs.Count(), 1u);
}

}  // namespace
