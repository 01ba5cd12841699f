// Both free-diamonds buttons, the HUD's and the game-over screen's, put the gem after the text in reading
// order: right of it in English, left of it in Arabic, and back again.
#include "screens/RtlMirror.h"

#include <gtest/gtest.h>

#include "common/Language.h"
#include "common/Localization.h"
#include "common/UiLayout.h"
#include "screens/GameOverUIManager.h"
#include "screens/GameUIManager.h"
#include "support/GameFixture.h"
#include "support/UiTap.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Testing::FindBelow;

namespace {

float MiddleX(SceneObject* obj) {
    const std::optional<FloatRect> r = obj ? UiLayout::ScreenRect(*obj) : std::nullopt;
    EXPECT_TRUE(r.has_value());
    return r ? r->x + r->width / 2 : 0;
}

TEST(RtlMirror, TheGemTrailsTheTextOnBothFreeButtonsInEitherDirection) {
    Testing::GameFixture f;
    GameUIManager::instance->ShowFreeDiamondsBtn();
    GameOverUIManager& over = *GameOverUIManager::instance;
    over.UI->SetActive(true);
    over.RewardButton->SetActive(true);
    f.Frame();
    for (const Language language : {Language::English, Language::Arabic, Language::English}) {
        SCOPED_TRACE(LanguageName(language));
        ASSERT_TRUE(Localization::Get().SwitchTo(language));
        f.Frame();
        for (SceneObject* button : {GameUIManager::instance->FreeDiamondsBtn, over.RewardButton}) {
            SCOPED_TRACE(button->name);
            const float text = MiddleX(FindBelow(button, "Text")), gem = MiddleX(FindBelow(button, "Gem"));
            if (WritesRightToLeft(language))
                EXPECT_LT(gem, text) << "the gem left of the text";
            else
                EXPECT_GT(gem, text) << "the gem right of the text";
        }
    }
}

}  // namespace
