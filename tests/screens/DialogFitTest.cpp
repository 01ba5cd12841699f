// The dialogs a finger works in the real game scene: the language picker's entries are a finger's height
// and all on screen, the rate card fits its buttons with or without the never button, and the settings rows
// read from the right in a right-to-left language.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/Language.h"
#include "common/Localization.h"
#include "common/UiLayout.h"
#include "common/UiText.h"
#include "screens/SettingManager.h"
#include "screens/TransManager.h"
#include "services/RateUsMangaer.h"
#include "support/GameFixture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Plus;
using Ostrelle::Tarvix::Testing::FindBelow;
using Ostrelle::Tarvix::Testing::GameFixture;

namespace {

FloatRect Rect(const SceneObject* o) {
    const std::optional<FloatRect> r = o ? UiLayout::ScreenRect(*o) : std::nullopt;
    EXPECT_TRUE(r) << (o ? o->name : "(null)");
    return r.value_or(FloatRect{});
}

bool Inside(const FloatRect& inner, const FloatRect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMax() <= outer.yMax() + 0.5f;
}

bool Overlap(const FloatRect& a, const FloatRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

TEST(DialogFit, EveryLanguageInThePickerIsAFingersHeightAndOnTheCard) {
    GameFixture f;
    TransManager& picker = *TransManager::instance;
    picker.UIShow();
    f.Frame();
    const FloatRect card = Rect(FindBelow(picker.TransUI, "Card"));
    const FloatRect close = Rect(FindBelow(picker.TransUI, "Close"));
    ASSERT_EQ(picker.TransList->Children().size(), kLanguageCount);
    std::optional<FloatRect> previous;
    for (const auto& entry : picker.TransList->Children()) {
        SCOPED_TRACE(entry->name);
        const FloatRect r = Rect(entry.get());
        EXPECT_GE(r.height, 44.0f);
        EXPECT_TRUE(Inside(r, card)) << "reachable without scrolling";
        EXPECT_FALSE(Overlap(r, close));
        if (previous) {
            EXPECT_FALSE(Overlap(r, *previous));
        }
        previous = r;
    }
    ASSERT_TRUE(Ostrelle::Tarvix::Testing::Tap(f.scene, FindBelow(picker.TransList, "Welsh")));
    EXPECT_EQ(Localization::Get().Current(), Language::Welsh) << "the last entry takes its tap";
    Localization::Get().SwitchTo(Language::English);
}

TEST(DialogFit, TheRateCardEndsBelowItsLowestButtonWithOrWithoutNever) {
    GameFixture f;
    RateUsMangaer& rate = *RateUsMangaer::instance;
    std::optional<float> margin;
    for (bool never : {true, false}) {
        SCOPED_TRACE(never ? "with never" : "without never");
        // The prompt after a launched review shows never; the settings panel's button does not.
        if (never) {
            f.store().SetInt("InAppRate", 1);
            f.store().SetInt("ShowRate", 5);
            rate.RateUIAutoShow();
        } else {
            rate.RateUIShow();
        }
        f.Frame();
        ASSERT_EQ(rate.NeverBtn->ActiveSelf(), never);
        const FloatRect card = Rect(FindBelow(rate.RateUI, "Card"));
        const FloatRect lowest = Rect(FindBelow(rate.RateUI, never ? "NeverBtn" : "Later"));
        EXPECT_TRUE(Inside(Rect(FindBelow(rate.RateUI, "RateNow")), card));
        EXPECT_TRUE(Inside(lowest, card));
        // Screen y grows upwards: a bottom edge is a rectangle's y.
        const float below = lowest.y - card.y;
        if (margin) {
            EXPECT_NEAR(below, *margin, 1.0f) << "no empty band where the never button would be";
        }
        margin = below;
        rate.RateUIHide();
    }
}

// Where the row's switch sits against its caption: left of it or right of it.
bool SwitchLeftOfCaption(SceneObject* look) {
    return Rect(FindBelow(look, "Track")).x < Rect(FindBelow(look, "Text")).x;
}

TEST(DialogFit, TheSettingsRowsMirrorForRightToLeftLanguages) {
    GameFixture f;
    SettingManager& panel = *SettingManager::instance;
    panel.SettingUIShow();
    const std::pair<Language, bool> cases[] = {{Language::English, false},
                                               {Language::Arabic, true},
                                               {Language::French, false},
                                               {Language::Arabic, true}};
    for (const auto& [language, rtl] : cases) {
        SCOPED_TRACE(std::string(LanguageName(language)));
        ASSERT_TRUE(Localization::Get().SwitchTo(language));
        // Both looks of each switch at once, so both are measured.
        for (SceneObject* row : {panel.buttonSound, panel.buttonPalette})
            for (const auto& look : row->Children()) look->SetActive(true);
        f.Frame();
        for (SceneObject* row : {panel.buttonSound, panel.buttonPalette})
            for (const auto& look : row->Children()) {
                SCOPED_TRACE(look->name);
                EXPECT_EQ(SwitchLeftOfCaption(look.get()), rtl);
                EXPECT_TRUE(Inside(Rect(FindBelow(look.get(), "Track")), Rect(row)));
                const UiText* caption = FindBelow(look.get(), "Text")->GetComponent<UiText>();
                EXPECT_EQ(HorizontalPart(caption->alignment), rtl ? 2 : 0) << "the caption keeps to its edge";
            }
    }
    Localization::Get().SwitchTo(Language::English);
}

}  // namespace
