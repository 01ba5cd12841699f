// Reading saved positions back as cells of the grid they were saved on, whatever the window's shape was.
#include "flow/SavedGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::Playfield;
using Ostrelle::Tarvix::Testing::PlayfieldOptions;

namespace {

struct Shape {
    int w, h;
};
// 768x1024 and 1280x720 are wider than 9:16 and so share the 0.625 step of 450x800; 450x975 and
// 1080x2340 have the same ratio. The pairs therefore cover both equal and differing steps.
const Shape kShapes[] = {{450, 800}, {450, 975}, {450, 1100}, {768, 1024}, {1280, 720}, {1080, 2340}};

std::string Name(Shape s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// What a playfield of this shape lays out: its step, and the world centres of a few cells.
struct Laid {
    float step;
    SavedGrid grid;
    // Runs parallel to centres: centres[i] is the world centre of cells[i].
    std::vector<GridCell> cells;
    std::vector<Vec3> centres;
};
Laid LayOut(Shape s) {
    PlayfieldOptions o;
    o.width = s.w;
    o.height = s.h;
    Playfield f(o);
    const GameState& gm = *f.state;
    Laid laid{gm.stepX,
              SavedGrid(gm.numberOfColumn, gm.numberOfRow, gm.screenRect.height, gm.screenRect.yMax()),
              {{0, 1}, {6, 1}, {3, 4}, {2, 8}, {5, 3}},
              {}};
    for (GridCell c : laid.cells) laid.centres.push_back(f.CellCentre(c.column, c.row));
    const Vec3 holder = gm.gridContainer->WorldPosition();
    const Vec3 origin = laid.grid.Origin(gm.stepX);
    EXPECT_NEAR(origin.x, holder.x, 1e-5) << "the start-up's layout";
    EXPECT_NEAR(origin.y, holder.y, 1e-5) << "the start-up's layout";
    return laid;
}

TEST(SavedGrid, PositionsSavedAtAnyShapeAreReadAsTheirCellsAtAnyOther) {
    std::vector<Laid> laid;
    for (Shape s : kShapes) laid.push_back(LayOut(s));
    for (std::size_t from = 0; from < laid.size(); ++from)
        for (std::size_t to = 0; to < laid.size(); ++to) {
            SCOPED_TRACE(Name(kShapes[from]) + " -> " + Name(kShapes[to]));
            const Laid& saved = laid[from];
            const Laid& now = laid[to];
            // Five objects in different columns and rows name one grid, with or without the stored step.
            const std::optional<float> found = now.grid.FindStep(saved.centres, std::nullopt);
            ASSERT_TRUE(found);
            EXPECT_NEAR(*found, saved.step, 1e-5);
            EXPECT_EQ(now.grid.FindStep(saved.centres, saved.step), std::optional(saved.step));
            for (std::size_t i = 0; i < saved.cells.size(); ++i)
                EXPECT_EQ(now.grid.CellAt(saved.centres[i], *found), std::optional(saved.cells[i])) << i;
        }
}

TEST(SavedGrid, PositionsOffEveryGridFitNone) {
    const Laid laid = LayOut({450, 800});
    const SavedGrid& grid = laid.grid;
    const Vec3 a = laid.centres[0], b = laid.centres[1];
    const float half = laid.step / 2;
    struct Case {
        const char* what;
        std::vector<Vec3> positions;
        bool fits;
    };
    const Case cases[] = {
        {"on cells", {a, b}, true},
        {"half a step aside", {a + Vec3{half, 0, 0}, b + Vec3{half, 0, 0}}, false},
        {"a third of a step up", {a + Vec3{0, laid.step / 3, 0}, b}, false},
        {"two on one cell", {a, a}, false},
        {"far outside", {{40, 40, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(grid.FindStep(c.positions, std::nullopt).has_value(), c.fits);
        EXPECT_EQ(grid.Fits(c.positions, laid.step), c.fits);
    }
    EXPECT_EQ(grid.FindStep({}, laid.step), std::nullopt) << "nothing saved, nothing to move";
    EXPECT_EQ(grid.CellAt(a + Vec3{half, 0, 0}, laid.step), std::nullopt);
    EXPECT_EQ(grid.CellAt(laid.centres[2], laid.step), std::optional(GridCell{3, 4}));
}

// The edges of the grid: the last column and row are cells, one step past either is not.
TEST(SavedGrid, APositionOneStepPastTheLastColumnOrRowIsNoCell) {
    const Laid laid = LayOut({450, 800});
    const SavedGrid& grid = laid.grid;
    const float s = laid.step;
    const int last = 6, lastRow = 8;
    const Vec3 corner = grid.Centre({last, lastRow}, s);
    EXPECT_EQ(grid.CellAt(corner, s), std::optional(GridCell{last, lastRow}));
    EXPECT_EQ(grid.CellAt(grid.Centre({last, 2}, s) + Vec3{s, 0, 0}, s), std::nullopt)
        << "right of the last column";
    EXPECT_EQ(grid.CellAt(grid.Centre({0, 2}, s) - Vec3{s, 0, 0}, s), std::nullopt) << "left of the first";
    EXPECT_EQ(grid.CellAt(corner - Vec3{0, s, 0}, s), std::nullopt) << "below the last row";
    EXPECT_EQ(grid.CellAt(grid.Centre({2, 0}, s) + Vec3{0, s, 0}, s), std::nullopt) << "above the first";
}

// A lone object in the middle column, saved at 450 x 800 in row 7, sits on a cell of several grids: only the
// stored step reads it, and without one nothing is guessed.
TEST(SavedGrid, ALoneObjectThatSeveralGridsFitIsReadOnlyByTheStoredStep) {
    const Laid saved = LayOut({450, 800});
    const Laid now = LayOut({450, 975});
    const std::vector<Vec3> lone = {saved.grid.Centre({3, 7}, saved.step)};
    EXPECT_GT(now.grid.FittingSteps(lone).size(), 1u);
    EXPECT_EQ(now.grid.FindStep(lone, std::nullopt), std::nullopt);
    const std::optional<float> step = now.grid.FindStep(lone, saved.step);
    ASSERT_EQ(step, std::optional(saved.step));
    EXPECT_EQ(now.grid.CellAt(lone[0], *step), std::optional(GridCell{3, 7}));
    // A stored step the positions do not fit (written for another save) is passed over.
    const std::vector<Vec3> five = saved.centres;
    const std::optional<float> found = now.grid.FindStep(five, saved.step * 1.2f);
    ASSERT_TRUE(found);
    EXPECT_NEAR(*found, saved.step, 1e-5);
}

}  // namespace
