// The review stand-in: a request completes a frame later (never inside the call), a launch shows the sheet
// over the game and pauses it until the player submits or declines; both can be made to fail.
#include "platform/simulated/SimulatedReview.h"

#include <gtest/gtest.h>

#include "common/Scene.h"
#include "common/Services.h"
#include "common/Time.h"
#include "common/UiButton.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Platform;
using Ostrelle::Tarvix::Testing::FindBelow;
using Ostrelle::Tarvix::Testing::Tap;

namespace {

void Frame(Scene& scene, int n = 1) {
    for (int i = 0; i < n; ++i) scene.RunFrame(1.0 / 60);
}

TEST(SimulatedReview, TheRequestCompletesOnALaterFrame) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "fails" : "works");
        Scene scene;
        SimulatedReview review({.requestFails = fails});
        auto op = review.RequestReviewFlow();
        EXPECT_FALSE(op->IsDone());
        Frame(scene);
        ASSERT_TRUE(op->IsDone());
        EXPECT_EQ(op->Error() == ReviewErrorCode::NoError, !fails);
        if (!fails) {
            EXPECT_GT(op->GetResult().id, 0);
        }
    }
}

TEST(SimulatedReview, TheSheetPausesTheGameUntilThePlayerSubmits) {
    Scene scene;
    SimulatedReview review;
    auto request = review.RequestReviewFlow();
    Frame(scene);
    auto launch = review.LaunchReviewFlow(request->GetResult());
    SceneObject* sheet = scene.Find("ReviewSheet");
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->ActiveSelf());
    EXPECT_TRUE(scene.dialogs.Pausing());
    const double frozen = Time::time();
    Frame(scene, 10);
    EXPECT_EQ(Time::time(), frozen);
    EXPECT_FALSE(launch->IsDone());

    // Submit needs stars first.
    SceneObject* submit = FindBelow(sheet, "Submit");
    EXPECT_FALSE(submit->GetComponent<UiButton>()->interactable);
    ASSERT_TRUE(Tap(scene, FindBelow(sheet, "Star4")));
    EXPECT_TRUE(submit->GetComponent<UiButton>()->interactable);
    ASSERT_TRUE(Tap(scene, submit));
    EXPECT_FALSE(sheet->ActiveSelf());
    EXPECT_TRUE(scene.dialogs.Empty());
    EXPECT_EQ(review.LastRating(), 4);
    Frame(scene);
    ASSERT_TRUE(launch->IsDone());
    EXPECT_EQ(launch->Error(), ReviewErrorCode::NoError);

    // Not now ends the flow the same way, as the store reports nothing about the player's choice.
    auto again = review.LaunchReviewFlow(request->GetResult());
    ASSERT_TRUE(Tap(scene, FindBelow(sheet, "NotNow")));
    Frame(scene);
    EXPECT_EQ(again->Error(), ReviewErrorCode::NoError);
    EXPECT_EQ(review.LastRating(), 0);
}

TEST(SimulatedReview, AFailingLaunchShowsNothing) {
    Scene scene;
    SimulatedReview review({.launchFails = true});
    auto request = review.RequestReviewFlow();
    Frame(scene);
    auto launch = review.LaunchReviewFlow(request->GetResult());
    EXPECT_FALSE(launch->IsDone());
    Frame(scene);
    ASSERT_TRUE(launch->IsDone());
    EXPECT_NE(launch->Error(), ReviewErrorCode::NoError);
    EXPECT_FALSE(scene.Find("ReviewSheet")->ActiveSelf());
    EXPECT_TRUE(scene.dialogs.Empty());
}

}  // namespace
