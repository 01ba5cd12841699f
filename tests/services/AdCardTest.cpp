// The ad card's countdown: whole seconds rounded up, so a 5 s card opens on 5 and its last second reads 1.
#include <gtest/gtest.h>

#include <string>

#include "common/Localization.h"
#include "screens/TextKeys.h"
#include "services/AdCard.h"
#include "support/GameFixture.h"

using namespace Ostrelle;
using namespace Ostrelle::Common;

namespace {

TEST(AdCard, TheCountdownShowsTheWholeSecondsLeftRoundedUp) {
    Tarvix::Testing::GameFixture f{450, 800, nullptr, {}, true};
    Plus::AdCard& card = *Plus::AdCard::instance;
    card.OpenCard(AdFormat::Interstitial, 0, [] {});
    const struct {
        float left;
        int reads;
    } cases[] = {{5.0f, 5}, {4.99f, 5}, {4.0f, 4}, {3.5f, 4}, {1.0f, 1}, {0.4f, 1}, {0.01f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        card.UpdateCard(c.left, 0.5f, false, false);
        EXPECT_EQ(card.countdown->Text(), *Localization::Get().Format(Plus::TextKeys::TxtAdCloseIn, c.reads));
    }
}

}  // namespace
