/*
 * Checks how pointer presses and releases become button calls. The fixture builds a canvas with
 * two buttons, pushes pointer events into the scene's input and runs a frame for each, and the
 * buttons' callbacks add names to a shared log. A call needs the press and the release on the same
 * button, which must stay active in between. Which target lies on top is decided by sibling order,
 * canvas order and the raycast flags.
 */
#include "common/UiButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Canvas.h"
#include "common/Scene.h"
#include "common/UiBuilder.h"
#include "common/UiImage.h"
#include "common/UiLayout.h"
#include "common/UiText.h"

using namespace Ostrelle::Common;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 450 x 800 screen (scale 450/1080) with two buttons side by side near the top.
class UiButtonTest : public ::testing::Test {
protected:
    // At scale 450/1080 a width of 400 is about 167 pixels. The buttons are centred on x = 112.5
    // and 337.5, which leaves a gap around x = 225 that the tests use as empty screen. The frame
    // at the end lets the scene settle before the first tap.
    void SetUp() override {
        scene.camera.Resize(450, 800);
        canvas = UiBuilder::CreateCanvas(scene, "Canvas");
        UiBuilder ui(*canvas);
        left = ui.Button("Left", UiPlacement::Anchored({0.25f, 1}, {0, -100}, {400, 200}), UiTheme::Positive,
                         [this] { log.push_back("left"); });
        right = ui.Button("Right", UiPlacement::Anchored({0.75f, 1}, {0, -100}, {400, 200}), UiTheme::Neutral,
                          [this] { log.push_back("right"); });
        scene.RunFrame(kFrame);
    }
    // Dereferences the rectangle without a check, so the button has to be there and have a place
    // on the screen.
    Vec2 Centre(const UiButton* b) {
        const FloatRect r = *UiLayout::ScreenRect(b->Object());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Runs a frame after each event, so press, move and release are handled one after the other as
    // with a real pointer.
    void Tap(Vec2 down, Vec2 up) {
        scene.input.PushDown(down);
        scene.RunFrame(kFrame);
        scene.input.PushMove(up);
        scene.RunFrame(kFrame);
        scene.input.PushUp(up);
        scene.RunFrame(kFrame);
    }
    void Tap(Vec2 at) { Tap(at, at); }

    Scene scene;
    SceneObject* canvas = nullptr;
    UiButton* left = nullptr;
    UiButton* right = nullptr;
    std::vector<std::string> log;
};

TEST_F(UiButtonTest, ATapCallsTheButtonUnderIt) {
    Tap(Centre(left));
    Tap(Centre(right));
    Tap({225, 100});  // empty screen
    EXPECT_EQ(log, (std::vector<std::string>{"left", "right"}));
}

TEST_F(UiButtonTest, PressAndReleaseMustBeOnTheSameButton) {
    // The three cases are a release on another button, a release on empty screen, and a press on
    // empty screen that ends on a button.
    Tap(Centre(left), Centre(right));
    Tap(Centre(right), {225, 100});
    Tap({225, 100}, Centre(left));
    EXPECT_TRUE(log.empty());
}

TEST_F(UiButtonTest, TheButtonLooksPressedOnlyWhileHeld) {
    scene.input.PushDown(Centre(left));
    scene.RunFrame(kFrame);
    EXPECT_EQ(UiButton::Held(), left);
    scene.input.PushUp(Centre(left));
    scene.RunFrame(kFrame);
    EXPECT_EQ(UiButton::Held(), nullptr);
}

TEST_F(UiButtonTest, HiddenOrDisabledButtonsTakeNothing) {
    left->Object().SetActive(false);
    // The only tap here that may call anything: hiding the left button does not affect the right
    // one.
    Tap(Centre(right));
    left->Object().SetActive(true);
    right->interactable = false;
    Tap(Centre(right));
    right->interactable = true;
    right->enabled = false;
    Tap(Centre(right));
    // The left button is active and enabled again, so only the canvas flag can stop this tap.
    canvas->GetComponent<Canvas>()->receivesTaps = false;
    Tap(Centre(left));
    EXPECT_EQ(log, (std::vector<std::string>{"right"}));
}

TEST_F(UiButtonTest, HidingTheButtonWhileHeldCancelsTheTap) {
    scene.input.PushDown(Centre(left));
    scene.RunFrame(kFrame);
    // The button is back under the pointer at the release, but going inactive has already
    // cancelled the press.
    left->Object().SetActive(false);
    left->Object().SetActive(true);
    scene.input.PushUp(Centre(left));
    scene.RunFrame(kFrame);
    EXPECT_TRUE(log.empty());
}

TEST_F(UiButtonTest, TopmostTargetDecides) {
    UiBuilder ui(*canvas);
    // A later sibling overlapping the left button's right half is on top there.
    UiButton* over = ui.Button("Over", UiPlacement::Anchored({0.25f, 1}, {100, -100}, {200, 200}),
                               UiTheme::Accent, [this] { log.push_back("over"); });
    // The left button reaches about 83 pixels to each side of its centre, and the new one covers
    // the right half. So 60 pixels to the right hits "over" and 60 to the left hits "left".
    const Vec2 c = Centre(left);
    Tap({c.x + 60, c.y});
    Tap({c.x - 60, c.y});
    // A tap on a label inside a button belongs to the button.
    UiText* caption = ui.Into(left->Object()).Label("Caption", UiPlacement::Stretch(), "L");
    // Makes the caption a target of its own, so the tap lands on it first and has to be passed up
    // to the button.
    caption->raycastTarget = true;
    Tap({c.x - 60, c.y});
    // A dialog on a canvas of higher order shields everything beneath it, even from a lower canvas.
    SceneObject* dialogs = UiBuilder::CreateCanvas(scene, "Dialogs", 10);
    auto dialog = UiBuilder(*dialogs).Dialog("Dialog", {600, 600});
    Tap({c.x - 60, c.y});
    // Unless its backdrop lets taps through.
    dialog.root->GetComponent<UiImage>()->raycastTarget = false;
    Tap({c.x - 60, c.y});
    // A non-interactable button on top still shields (it is a surface), and calls nothing.
    over->interactable = false;
    Tap({c.x + 60, c.y});
    // Of the six taps, the one on the dialog's backdrop and the last one on the disabled button
    // add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"over", "left", "left", "left"}));
}

TEST_F(UiButtonTest, ButtonsDoNotSwallowThePointer) {
    scene.input.PushDown(Centre(left));
    scene.RunFrame(kFrame);
    // The press is taken by a button and still has to be visible to other code that reads the
    // input.
    EXPECT_TRUE(scene.input.GetDown());
    scene.input.PushUp(Centre(left));
    scene.RunFrame(kFrame);
    EXPECT_TRUE(scene.input.GetUp());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(UiButtonTest, ListenersRunInOrderAndMayChangeTheTree) {
    left->AddListener([this] { log.push_back("second"); });
    // Hides the button in the middle of its own call; the listener after it must still run.
    left->AddListener([this] { left->Object().SetActive(false); });
    left->AddListener([this] { log.push_back("after hide"); });
    Tap(Centre(left));
    EXPECT_EQ(log, (std::vector<std::string>{"left", "second", "after hide"}));
    EXPECT_FALSE(left->Object().ActiveSelf());
}

TEST_F(UiButtonTest, DestroyedWhileHeldIsForgotten) {
    // Taken now, because the button will no longer exist when the release needs its position.
    const Vec2 at = Centre(left);
    scene.input.PushDown(at);
    scene.RunFrame(kFrame);
    scene.Destroy(&left->Object());
    scene.RunFrame(kFrame);
    // The held button must become null after destruction and not keep pointing at a freed object.
    EXPECT_EQ(UiButton::Held(), nullptr);
    scene.input.PushUp(at);
    scene.RunFrame(kFrame);
    EXPECT_TRUE(log.empty());
}

}  // namespace
