// The layout of the game's screens on the three shapes the game is checked on: a 9:16 phone, a tall phone
// and a 4:3 tablet.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/Canvas.h"
#include "common/Localization.h"
#include "common/PackagedResources.h"
#include "common/Services.h"
#include "common/UiButton.h"
#include "common/UiLayout.h"
#include "common/UiText.h"
#include "flow/GameManager.h"
#include "screens/Flag.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "screens/HudFit.h"
#include "screens/QuitDialog.h"
#include "screens/RecallManager.h"
#include "services/AppParseManager.h"
#include "services/RandomAppsManager.h"
#include "support/GameFixture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Testing::GameFixture;

namespace {

struct Size {
    int w, h;
    bool wide;  // the HUD in one row
};
// A 3:4 tablet lays out a phone's playfield between bars, with the room for the two-row HUD above it.
const Size kSizes[] = {{450, 800, false}, {1080, 2340, false}, {768, 1024, false}};

bool Inside(const FloatRect& inner, const FloatRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

bool Overlap(const FloatRect& a, const FloatRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

FloatRect Rect(const SceneObject* o) {
    const std::optional<FloatRect> r = o ? UiLayout::ScreenRect(*o) : std::nullopt;
    EXPECT_TRUE(r) << (o ? o->name : "(null)");
    return r.value_or(FloatRect{});
}

void CollectTexts(SceneObject& obj, std::vector<const UiText*>& out) {
    if (const auto* t = obj.GetComponent<UiText>()) out.push_back(t);
    for (const auto& c : obj.Children()) CollectTexts(*c, out);
}

bool Digits(const std::string& s) {
    for (char ch : s)
        if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    return true;
}

// The HUD stays in the top third (where the swipe input starts nothing) and above the playfield, on screen,
// with no two of its parts on top of each other.
TEST(GameScreens, TheHudSitsAboveThePlayfieldInTheTopThird) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        GameFixture f(s.w, s.h);
        GameUIManager& hud = *GameUIManager::instance;
        hud.ShowFreeDiamondsBtn();  // where it appears once a video has loaded
        f.Frame();
        const FloatRect screen{0, 0, float(s.w), float(s.h)};
        const float topThird = float((s.h / 3) * 2);
        const Camera& cam = f.scene.camera;
        const float wallTop = cam.WorldToScreenPoint(f.gm().topWall->Object().WorldPosition()).y +
                              0.05f / (2 * cam.orthographicSize) * float(s.h);
        SceneObject* band = Testing::FindBelow(&hud.Object(), "HudBand");
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->GetComponent<HudFit>()->Wide(), s.wide);

        const std::vector<const SceneObject*> parts = {hud.AddBallBtn,
                                                       hud.FreeDiamondsBtn,
                                                       &hud.CurrentScoreTxt->Object(),
                                                       &hud.BestScoreTxt->Object(),
                                                       Testing::FindBelow(&hud.Object(), "SettingBtn"),
                                                       Testing::FindBelow(&hud.Object(), "Diamonds")};
        std::vector<FloatRect> rects;
        for (const SceneObject* p : parts) {
            SCOPED_TRACE(p ? p->name : "(null)");
            const FloatRect r = Rect(p);
            EXPECT_TRUE(Inside(r, screen));
            EXPECT_GT(r.y, topThird);
            EXPECT_GE(r.y, wallTop - 1) << "over the playfield";
            for (const FloatRect& other : rects) EXPECT_FALSE(Overlap(r, other));
            rects.push_back(r);
        }
        // Big enough to hit with a finger: at least 7 % of the screen's width.
        EXPECT_GE(Rect(hud.AddBallBtn).width, 0.07f * float(s.w));
        EXPECT_GE(Rect(hud.AddBallBtn).height, 0.035f * float(s.h));
    }
}

TEST(GameScreens, TheDialogsAndTheirButtonsAreOnScreen) {
    for (const Size s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        GameFixture f(s.w, s.h);
        GameOverUIManager& over = *GameOverUIManager::instance;
        RecallManager& prompt = *RecallManager::instance;
        over.UIShow();
        over.RewardButton->SetActive(true);
        prompt.UIShow();
        QuitDialog::instance->UIShow();
        f.Frame();
        const FloatRect screen{0, 0, float(s.w), float(s.h)};
        for (SceneObject* root : {over.UI, prompt.UI, QuitDialog::instance->UI}) {
            for (const char* name :
                 {"Card", "Repaly", "ShareBtnAndroid", "More", "Continue", "NewGame", "Stay", "Quit"}) {
                SceneObject* o = Testing::FindBelow(root, name);
                if (!o) continue;
                SCOPED_TRACE(name);
                EXPECT_TRUE(Inside(Rect(o), screen));
                if (std::string(name) != "Card") {
                    EXPECT_TRUE(Inside(Rect(o), Rect(Testing::FindBelow(root, "Card"))));
                }
            }
        }
        EXPECT_TRUE(Inside(Rect(over.RewardButton), screen));
        EXPECT_FALSE(Overlap(Rect(over.RewardButton), Rect(Testing::FindBelow(over.UI, "Card"))));
    }
}

// The names of the publisher's games, which the ad screens show as the list gives them.
bool PromotedName(const std::string& text) {
    const Ostrelle::Plus::AppParseManager list(
        Services::Get<IPackagedResources>().LoadText(Ostrelle::Plus::RandomAppsManager::kAppList));
    for (const auto& app : list.GetAppList())
        if (app.name == text) return true;
    return false;
}

// Fixed texts come from the language tables; only numbers are set by code, and the language picker's
// entries, which name each language in its own words.
TEST(GameScreens, EveryTextIsAKeyOrANumber) {
    GameFixture f;
    f.gm().GameOver();
    f.Frame();
    std::vector<const UiText*> texts;
    for (Canvas* c : UiLayout::Canvases(f.scene)) CollectTexts(c->Object(), texts);
    CollectTexts(*RecallManager::instance->UI, texts);
    ASSERT_GT(texts.size(), 10u);
    for (const UiText* t : texts) {
        SCOPED_TRACE(t->Object().name + ": " + t->Text());
        if (const auto* flag = t->Object().Parent()->GetComponent<Ostrelle::Plus::Flag>()) {
            EXPECT_EQ(t->Text(), Localization::Get().NativeName(flag->language));
            continue;
        }
        EXPECT_TRUE(t->Bound() || Digits(t->Text()) || PromotedName(t->Text()));
        EXPECT_FALSE(t->Text().empty()) << "every key has its English text";
    }
}

}  // namespace
