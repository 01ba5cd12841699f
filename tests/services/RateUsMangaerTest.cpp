// The rate-us prompt: the game-over count, the review routine and its fallback to the own dialog, never,
// the store link, and the dialog standing the game still.
#include "services/RateUsMangaer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "common/Scene.h"
#include "common/Services.h"
#include "common/Time.h"
#include "common/UiBuilder.h"
#include "support/FakeReview.h"
#include "support/LogCapture.h"
#include "support/RecordingLinks.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Plus;
using Ostrelle::Tarvix::Testing::FindBelow;
using Ostrelle::Tarvix::Testing::Tap;
using Ostrelle::Testing::FakeReview;
using Ostrelle::Testing::RecordingLinks;

namespace {

// Drives the prompt in a bare scene with a store in memory, a review service whose operations the
// test completes by hand, and a recording link opener. The state sits in three store keys:
// ShowRate counts game overs, InAppRate chooses between the in-app review and the own dialog, and
// AutoShowRate at 1 ends the automatic prompt. The review routine moves on with the scene's
// frames, so a test completes an operation and then calls Frame before it looks at the result.
class RatePrompt : public ::testing::Test {
protected:
    void SetUp() override {
        Services::Reset();
        store = std::make_shared<MemoryKeyValueStore>();
        review = std::make_shared<FakeReview>();
        links = std::make_shared<RecordingLinks>();
        Services::Set<IKeyValueStore>(store);
        Services::Set<IInAppReview>(review);
        Services::Set<ILinkOpener>(links);
        // The table tests call SetUp again for each case; this ends the old scene before the next
        // one is built, so two never exist at once.
        scene.reset();
        scene = std::make_unique<Scene>();
        SceneObject* canvas = UiBuilder::CreateCanvas(*scene, "Canvas");
        UiBuilder ui(*canvas);
        rate = RateUsMangaer::Build(*scene, ui, "market://details?id=com.ostrelle.tarvix");
        scene->WakeAll();
    }
    void TearDown() override {
        scene.reset();
        Services::Reset();
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) scene->RunFrame(1.0 / 60);
    }
    bool DialogOpen() const { return rate->RateUI->ActiveSelf(); }
    // Reads the button's own flag, which can stay set inside a closed dialog, so closing has to
    // clear it separately.
    bool NeverShown() const { return rate->NeverBtn->ActiveSelf(); }

    std::unique_ptr<Scene> scene;
    std::shared_ptr<MemoryKeyValueStore> store;
    std::shared_ptr<FakeReview> review;
    std::shared_ptr<RecordingLinks> links;
    // Points into the scene and is good only as long as that scene lives; SetUp sets it anew.
    RateUsMangaer* rate = nullptr;
};

TEST_F(RatePrompt, GameOversCountUpToFiveAndTheSixthPrompts) {
    struct Case {
        // nullopt leaves the key unwritten, which has to count like 0: both give 1 after the call.
        std::optional<int> showRate;
        int inAppRate;
        int after;
        bool review;  // the in-app review was asked for
        bool dialog;  // the own dialog opened, with the never button
    };
    // A stored 4 becomes 5 without a prompt; a stored 5 prompts and goes back to 0. Seven does the
    // same, so the limit is a threshold and not an exact match. InAppRate then decides: 0 asks for
    // the review, 1 opens the dialog.
    const Case cases[] = {
        {std::nullopt, 0, 1, false, false},
        {0, 0, 1, false, false},
        {4, 0, 5, false, false},
        {5, 0, 0, true, false},
        {7, 0, 0, true, false},
        {5, 1, 0, false, true},
        {7, 1, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "ShowRate " << c.showRate.value_or(-1) << ", InAppRate " << c.inAppRate);
        SetUp();
        if (c.showRate) store->SetInt("ShowRate", *c.showRate);
        store->SetInt("InAppRate", c.inAppRate);
        // Taken after the case has written its keys, so the difference of one is the work of the
        // call alone.
        const int flushes = store->flushes;
        rate->RateUIAutoShow();
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(store->GetInt("ShowRate", -1), c.after);
        EXPECT_EQ(store->flushes, flushes + 1);
        EXPECT_EQ(review->requests.size(), c.review ? 1u : 0u);
        EXPECT_EQ(DialogOpen(), c.dialog);
        EXPECT_EQ(NeverShown(), c.dialog);
        EXPECT_EQ(scene->dialogs.Pausing(), c.dialog);
    }
}

TEST_F(RatePrompt, NeverAskedAgainMeansNoCountAndNoWrite) {
    store->SetInt("AutoShowRate", 1);
    // Five would make the prompt due, so only AutoShowRate can be holding it back.
    store->SetInt("ShowRate", 5);
    const int writes = store->writes, flushes = store->flushes;
    rate->RateUIAutoShow();
    EXPECT_EQ(store->writes, writes);
    EXPECT_EQ(store->flushes, flushes);
    EXPECT_EQ(store->GetInt("ShowRate", -1), 5);
    EXPECT_TRUE(review->requests.empty());
    EXPECT_FALSE(DialogOpen());
}

TEST_F(RatePrompt, AFailedRequestFallsBackToTheOwnDialogAndTriesTheReviewNextTime) {
    store->SetInt("ShowRate", 5);
    store->SetInt("InAppRate", 0);
    TestSupport::LogCapture log;
    rate->RateUIAutoShow();
    ASSERT_EQ(review->requests.size(), 1u);
    Frame(3);
    EXPECT_FALSE(DialogOpen());  // still waiting for the store
    // Completing only sets the result; the waiting routine picks it up in the next frame.
    review->requests[0]->Complete(ReviewErrorCode::PlayStoreNotFound);
    Frame();
    EXPECT_TRUE(log.Contains("requestFlowOperation:PlayStoreNotFound"));
    // Staying at 0 is what makes the next due prompt ask for the review again.
    EXPECT_EQ(store->GetInt("InAppRate", -1), 0);
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(NeverShown());
    EXPECT_TRUE(review->launches.empty());
    EXPECT_TRUE(scene->dialogs.Pausing());
}

TEST_F(RatePrompt, ALaunchedReviewSwitchesLaterPromptsToTheOwnDialog) {
    store->SetInt("ShowRate", 5);
    TestSupport::LogCapture log;
    rate->RateUIAutoShow();
    // 42 is a marker: finding it in launchedWith proves that the launch uses the info this request
    // returned.
    review->requests[0]->Complete(ReviewErrorCode::NoError, ReviewInfo{42});
    Frame();
    ASSERT_EQ(review->launchedWith, std::vector<int>{42});
    Frame(2);
    // The switch may not be written while the launch is still open, only once it has ended without
    // an error.
    EXPECT_FALSE(store->HasKey("InAppRate"));
    review->launches[0]->Complete(ReviewErrorCode::NoError);
    Frame();
    EXPECT_EQ(store->GetInt("InAppRate", -1), 1);
    EXPECT_TRUE(log.Contains("open review over !"));
    EXPECT_FALSE(DialogOpen());

    // The next due game over opens the own dialog with the never button.
    store->SetInt("ShowRate", 5);
    rate->RateUIAutoShow();
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(NeverShown());
    // Still the single request from before, so the dialog came up without asking for another
    // review.
    EXPECT_EQ(review->requests.size(), 1u);
}

TEST_F(RatePrompt, AFailedLaunchChangesNothingAndSaysNothing) {
    store->SetInt("InAppRate", 0);
    rate->OpenReview();
    review->requests[0]->Complete(ReviewErrorCode::NoError, ReviewInfo{1});
    Frame();
    // Begins after the request has succeeded, so the empty text speaks for the failed launch only.
    TestSupport::LogCapture log;
    review->launches[0]->Complete(ReviewErrorCode::InternalError);
    Frame(2);
    EXPECT_EQ(store->GetInt("InAppRate", -1), 0);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(RatePrompt, NeverSwitchesTheAutomaticPromptOffAndClosesTheDialog) {
    rate->RateUIShow();
    EXPECT_FALSE(NeverShown());  // opened by hand: no never button
    // Switched on by hand because only the automatic prompt and the fallback show this button.
    rate->NeverBtn->SetActive(true);
    const int flushes = store->flushes;
    ASSERT_TRUE(Tap(*scene, rate->NeverBtn));
    EXPECT_EQ(store->GetInt("AutoShowRate", 0), 1);
    EXPECT_GT(store->flushes, flushes);
    EXPECT_FALSE(DialogOpen());
    EXPECT_FALSE(NeverShown());
    EXPECT_TRUE(scene->dialogs.Empty());
    // Twelve calls would prompt twice if the count still ran, at the sixth and at the twelfth.
    for (int i = 0; i < 12; ++i) rate->RateUIAutoShow();
    EXPECT_TRUE(review->requests.empty());
    EXPECT_FALSE(DialogOpen());
}

TEST_F(RatePrompt, RateNowOpensOnlyStoreOrHttpsLinksAndEndsTheAutomaticPrompt) {
    struct Case {
        const char* link;
        bool opened;
    };
    // Stricter than the link check of the cross-promotion list: plain http is refused here. A
    // scheme with nothing after it is refused in both.
    const Case cases[] = {
        {"market://details?id=com.ostrelle.tarvix", true},
        {"itms-apps://itunes.apple.com/app/id6446817290", true},
        {"https://play.google.com/store/apps/details?id=com.ostrelle.tarvix", true},
        {"http://play.google.com/store", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"market://", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        SetUp();
        rate->Link = c.link;
        rate->RateUIShow();
        ASSERT_TRUE(Tap(*scene, FindBelow(rate->RateUI, "RateNow")));
        EXPECT_EQ(links->opened, c.opened ? std::vector<std::string>{c.link} : std::vector<std::string>{});
        // Holds for refused links as well: the tap counts as an answer, so the prompt ends and the
        // dialog closes even if nothing opened.
        EXPECT_EQ(store->GetInt("AutoShowRate", 0), 1);
        EXPECT_FALSE(DialogOpen());
    }
}

TEST_F(RatePrompt, TheDialogStandsTheGameStillUntilItCloses) {
    Frame();
    rate->RateUIShow();
    const double frozen = Time::time();
    Frame(20);
    // Exact equality is meant: twenty frames would add a third of a second if the clock were
    // running.
    EXPECT_EQ(Time::time(), frozen);
    ASSERT_TRUE(Tap(*scene, FindBelow(rate->RateUI, "Later")));
    EXPECT_FALSE(DialogOpen());
    Frame(2);
    EXPECT_GT(Time::time(), frozen);
}

TEST_F(RatePrompt, TheStarsHandOverToTheInAppReview) {
    rate->RateUIShow();
    ASSERT_TRUE(Tap(*scene, FindBelow(rate->RateUI, "Stars")));
    EXPECT_EQ(review->requests.size(), 1u);
    // The dialog goes away at the tap, before the store has answered.
    EXPECT_FALSE(DialogOpen());
    // A failed request brings the dialog back, with the never button.
    review->requests[0]->Complete(ReviewErrorCode::ServiceUnavailable);
    Frame();
    EXPECT_TRUE(DialogOpen());
    EXPECT_TRUE(NeverShown());
}

}  // namespace
