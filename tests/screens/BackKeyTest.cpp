// The back key in the real game scene acts on the topmost dialog only, as a phone's does: each dialog closes
// as its close control would, the ad card ignores it, and the quit prompt opens only over a bare game (where
// the key again means stay). A prompt hidden under another dialog would take the taps meant for that one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/simulated/SimulatedReview.h"
#include "screens/QuitDialog.h"
#include "screens/SettingManager.h"
#include "screens/TransManager.h"
#include "services/AdCard.h"
#include "services/LinkManager.h"
#include "services/RateUsMangaer.h"
#include "support/AdsFixture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Plus;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::FindBelow;
using Ostrelle::Tarvix::Testing::Tap;

namespace {

struct Scene_ {
    Ostrelle::Testing::AdsFixture ads;
    Ostrelle::Platform::SimulatedReview review;
    Scene& scene = ads.game.scene;
    QuitDialog& quit = *QuitDialog::instance;
    bool adClosed = false;

    SceneObject* OpenReview() {
        auto request = review.RequestReviewFlow();
        ads.game.Frame();
        review.LaunchReviewFlow(request->GetResult());
        return scene.Find("ReviewSheet");
    }
    SceneObject* OpenAdCard(bool closable) {
        AdCard& card = *AdCard::instance;
        card.OpenCard(AdFormat::Rewarded, 0, [this] {
            adClosed = true;
            AdCard::instance->CloseCard();
        });
        card.UpdateCard(closable ? 0 : 3, closable ? 1 : 0.5f, closable, closable);
        return card.UI;
    }
};

struct Case {
    std::string name;
    std::function<SceneObject*(Scene_&)> open;  // opens the dialog, gives its root
    bool closes;                                // the back key closes it (else it stays, swallowing the key)
};

const Case kCases[] = {
    {"settings",
     [](Scene_&) { return SettingManager::instance->SettingUIShow(), SettingManager::instance->SettingUI; },
     true},
    {"language", [](Scene_&) { return TransManager::instance->UIShow(), TransManager::instance->TransUI; },
     true},
    {"rate us",
     [](Scene_&) { return RateUsMangaer::instance->RateUIShow(), RateUsMangaer::instance->RateUI; }, true},
    {"review sheet", [](Scene_& s) { return s.OpenReview(); }, true},
    {"link notice", [](Scene_&) { return LinkManager::instance->UIShow(), LinkManager::instance->UI; }, true},
    {"ad card counting down", [](Scene_& s) { return s.OpenAdCard(false); }, false},
    {"ad card with its close showing", [](Scene_& s) { return s.OpenAdCard(true); }, false},
    {"quit prompt", [](Scene_& s) { return s.quit.UIShow(), s.quit.UI; }, true},
};

TEST(BackKey, ActsOnTheTopmostDialogOnly) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Scene_ s;
        SceneObject* dialog = c.open(s);
        ASSERT_TRUE(dialog);
        ASSERT_EQ(s.scene.dialogs.Top(), dialog);
        s.quit.Back();
        s.ads.game.Frame();
        EXPECT_FALSE(s.quit.IsOpen()) << "no quit prompt over (or under) another dialog";
        EXPECT_EQ(s.scene.dialogs.IsOpen(*dialog), !c.closes);
        EXPECT_EQ(dialog->ActiveSelf(), !c.closes) << "closed as its close control closes it";
        EXPECT_EQ(s.scene.dialogs.Pausing(), !c.closes);
        EXPECT_FALSE(s.quit.QuitChosen());
        EXPECT_FALSE(s.adClosed) << "the back key never closes an ad card";
    }
}

TEST(BackKey, TheAdCardsCloseStillWorksAfterTheKey) {
    Scene_ s;
    SceneObject* card = s.OpenAdCard(true);
    s.quit.Back();
    s.ads.game.Frame();
    ASSERT_TRUE(Tap(s.scene, FindBelow(card, "AdClose")));
    EXPECT_TRUE(s.adClosed);
    EXPECT_FALSE(card->ActiveSelf());
    EXPECT_TRUE(s.scene.dialogs.Empty());
}

TEST(BackKey, StackedDialogsCloseOneAtATimeThenTheQuitPromptOpens) {
    Scene_ s;
    SettingManager::instance->SettingUIShow();
    TransManager::instance->UIShow();
    s.quit.Back();
    EXPECT_FALSE(TransManager::instance->TransUI->ActiveSelf());
    EXPECT_TRUE(SettingManager::instance->SettingUI->ActiveSelf());
    EXPECT_EQ(s.scene.dialogs.Top(), SettingManager::instance->SettingUI);
    s.quit.Back();
    EXPECT_FALSE(SettingManager::instance->SettingUI->ActiveSelf());
    EXPECT_TRUE(s.scene.dialogs.Empty());
    s.quit.Back();
    EXPECT_TRUE(s.quit.IsOpen());
    EXPECT_EQ(s.scene.dialogs.Top(), s.quit.UI);
}

}  // namespace
