// The colour-blind palette as the bricks show it: every count's colour keeps the white number at 4.5:1, and
// counts whose colours differ stay far apart (CIEDE2000) with each full dichromacy, simulated.
#include "flow/BrickPalette.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/ColourVision.h"
#include "common/Services.h"
#include "launcher/Block.h"

namespace {

using namespace Ostrelle::Tarvix;
using Ostrelle::Common::ColourVision;
using Ostrelle::Common::Rgba;
using D = ColourVision::Deficiency;

constexpr int kStep = 10;  // the game controller's colorStep
// Well above a just noticeable difference (about 1), and far above what the standard palette keeps with
// deuteranopia or tritanopia (about 3).
constexpr double kApart = 15;

double Apart(const Rgba& x, const Rgba& y, D d) {
    return ColourVision::DeltaE2000(ColourVision::ToLab(ColourVision::Simulate(x, d)),
                                    ColourVision::ToLab(ColourVision::Simulate(y, d)));
}

std::unique_ptr<Block> Bricks(const std::vector<Rgba>& palette) {
    auto b = std::make_unique<Block>();
    b->colors = &palette;
    b->colorStep = kStep;
    return b;
}

TEST(BrickPalette, EveryCountKeepsItsWhiteNumberLegible) {
    const auto b = Bricks(BrickPalette::ColourBlind());
    const Rgba white = Rgba::Hex(0xFFFFFF);
    for (int count = 0; count <= kStep * 8; ++count) {
        SCOPED_TRACE(count);
        EXPECT_GE(ColourVision::Contrast(white, b->GetColorFromCount(count)), 4.5);
    }
}

TEST(BrickPalette, NeighbouringCountsStayApartWithEachDeficiency) {
    const std::vector<Rgba>& p = BrickPalette::ColourBlind();
    const auto b = Bricks(p);
    for (const D d : {D::None, D::Protanopia, D::Deuteranopia, D::Tritanopia}) {
        SCOPED_TRACE(int(d));
        // Where the shown colour changes from one count to the next: the end of the low blend against the
        // first full colour, and each full colour against the next.
        int changes = 0;
        for (int count = 0; count < kStep * int(p.size() - 2); ++count) {
            if ((count + 1) % kStep != 0) continue;
            ++changes;
            EXPECT_GE(Apart(b->GetColorFromCount(count), b->GetColorFromCount(count + 1), d), kApart)
                << count;
        }
        EXPECT_EQ(changes, int(p.size()) - 2) << "the second entry is only ever blended towards";
        // The low blend's two ends (count 0 and where it heads) are set apart too, and no two neighbouring
        // palette entries meet.
        for (std::size_t i = 0; i + 1 < p.size(); ++i) EXPECT_GE(Apart(p[i], p[i + 1], d), kApart) << i;
    }
}

TEST(BrickPalette, TheChoiceIsKeptByNameAndUnknownNamesMeanStandard) {
    Ostrelle::Common::Services::Reset();
    EXPECT_EQ(BrickPalette::Stored(), BrickPalette::Kind::Standard);
    BrickPalette::Store(BrickPalette::Kind::ColourBlind);
    EXPECT_EQ(Ostrelle::Common::Services::Store().GetString(BrickPalette::kStoreKey), "colour_blind");
    EXPECT_EQ(BrickPalette::Stored(), BrickPalette::Kind::ColourBlind);
    Ostrelle::Common::Services::Store().SetString(BrickPalette::kStoreKey, "sepia");
    EXPECT_EQ(BrickPalette::Stored(), BrickPalette::Kind::Standard);
    const std::vector<Rgba> standard = {Rgba::Hex(0x123456)};
    EXPECT_EQ(&BrickPalette::Colours(BrickPalette::Kind::Standard, standard), &standard);
    EXPECT_EQ(&BrickPalette::Colours(BrickPalette::Kind::ColourBlind, standard),
              &BrickPalette::ColourBlind());
    Ostrelle::Common::Services::Reset();
}

}  // namespace
