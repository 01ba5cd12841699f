// The quit dialog in the real game scene: the back key opens it over a volley in flight and the game stands
// still under it; stay (or the back key again) closes it and the volley flies on; quit tells the app to end.
#include "screens/QuitDialog.h"

#include <gtest/gtest.h>

#include "common/UiLayout.h"
#include "common/UiText.h"
#include "screens/GameOverUIManager.h"
#include "support/PlayfieldFixture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Testing::Playfield;

namespace {

struct Open {
    Playfield f;
    QuitDialog& dialog = *QuitDialog::instance;
    Ball* ball = nullptr;
    Open() {
        ball = f.Launch(f.LauncherPosition() + Vec3{0, 0.5f, 0}, Vec3{0.3f, 1, 0}.Normalized());
        f.Steps(3);
    }
    SceneObject* Button(const char* name) { return Testing::FindBelow(dialog.UI, name); }
};

TEST(QuitDialog, TheBackKeyOpensAPausingDialogOverAVolley) {
    Open o;
    EXPECT_FALSE(o.dialog.UI->ActiveSelf()) << "hidden until asked for";
    o.dialog.Back();
    EXPECT_TRUE(o.dialog.UI->ActiveInHierarchy());
    EXPECT_TRUE(o.dialog.IsOpen());
    EXPECT_EQ(o.f.scene.dialogs.Top(), o.dialog.UI);
    EXPECT_TRUE(o.f.scene.dialogs.Pausing());

    const Vec3 at = o.ball->Object().WorldPosition();
    o.f.Steps(30);
    EXPECT_EQ(o.ball->Object().WorldPosition(), at) << "the ball stands still under the dialog";
    // The texts come from the language table.
    EXPECT_EQ(Testing::FindBelow(o.dialog.UI, "Title")->GetComponent<UiText>()->Text(), "LEAVE THE GAME?");
    EXPECT_EQ(Testing::FindBelow(o.dialog.UI, "Text")->GetComponent<UiText>()->Text(), "Your game is saved.");

    // A press in the playfield is no swipe while the dialog is open.
    const bool listening = o.f.Listening();
    o.f.scene.input.PushDown({225, 300});
    o.f.Frames(1);
    o.f.scene.input.PushUp({225, 200});
    o.f.Frames(1);
    EXPECT_EQ(o.f.Listening(), listening);
    EXPECT_FALSE(o.dialog.QuitChosen());
}

TEST(QuitDialog, StayOrTheBackKeyAgainClosesItAndTheVolleyFliesOn) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key again" : "stay");
        Open o;
        o.dialog.Back();
        const Vec3 at = o.ball->Object().WorldPosition();
        if (byKey)
            o.dialog.Back();
        else
            ASSERT_TRUE(Testing::Tap(o.f.scene, o.Button("Stay")));
        EXPECT_FALSE(o.dialog.IsOpen());
        EXPECT_FALSE(o.dialog.UI->ActiveSelf());
        EXPECT_TRUE(o.f.scene.dialogs.Empty());
        o.f.Steps(5);
        EXPECT_NE(o.ball->Object().WorldPosition(), at);
        EXPECT_FALSE(o.dialog.QuitChosen());
    }
}

// Screen pixels (y up) between the lower edge of above and the upper edge of below.
float GapBetween(const SceneObject& above, const SceneObject& below) {
    return UiLayout::ScreenRect(above)->y - UiLayout::ScreenRect(below)->yMax();
}

// At the game-over screen the lost game is gone: the dialog asks without saying a game is saved, its
// buttons closing up under the question as they stand under that line, and says it again over the next game.
TEST(QuitDialog, OnlyAGameInProgressIsSaidToBeSaved) {
    Playfield f;
    QuitDialog& dialog = *QuitDialog::instance;
    SceneObject* body = Testing::FindBelow(dialog.UI, "Text");
    ASSERT_EQ(body, dialog.Body);
    SceneObject& title = *Testing::FindBelow(dialog.UI, "Title");
    SceneObject& stay = *Testing::FindBelow(dialog.UI, "Stay");
    dialog.Back();
    const float underTheLine = GapBetween(*body, stay);
    EXPECT_GE(GapBetween(title, *body), 0);
    dialog.Back();
    GameOverUIManager& over = *GameOverUIManager::instance;
    for (const bool lost : {true, false, true}) {
        SCOPED_TRACE(lost ? "game over" : "playing");
        if (lost)
            over.UIShow();
        else
            over.UIHide();
        dialog.Back();
        ASSERT_TRUE(dialog.IsOpen());
        EXPECT_EQ(QuitDialog::GameInProgress(), !lost);
        EXPECT_EQ(body->ActiveInHierarchy(), !lost);
        EXPECT_TRUE(title.ActiveInHierarchy());
        if (lost) {
            EXPECT_NEAR(GapBetween(title, stay), underTheLine, 1);
        } else {
            EXPECT_NEAR(GapBetween(*body, stay), underTheLine, 1);
            EXPECT_GE(GapBetween(title, *body), 0);
        }
        dialog.Back();
        EXPECT_FALSE(dialog.IsOpen());
    }
}

TEST(QuitDialog, QuitTellsTheAppToEnd) {
    Open o;
    o.dialog.Back();
    ASSERT_TRUE(Testing::Tap(o.f.scene, o.Button("Quit")));
    EXPECT_TRUE(o.dialog.QuitChosen());
}

}  // namespace
