// Reads a saved game's positions back as cells. A saved game keeps world positions, while the grid's step
// follows the window's shape at start, so a game saved at one shape and resumed at another would land between
// the cells. The start-up lays the grid out from its step alone (the screen's height is the camera's, the
// same at every shape), so the step the save recorded beside the game tells the saved grid. A save without
// one can be read only when a single step puts every position on a cell of its own: a lone object, or every
// object in the middle column, often sits on a cell of several grids, each a different cell.
#pragma once

#include <optional>
#include <vector>

#include "common/Math.h"

namespace Ostrelle::Tarvix {

struct GridCell {
    int column = 0, row = 0;
    bool operator==(const GridCell&) const = default;
};

class SavedGrid {
public:
    // A position this close to a cell's centre (world units) sits on it: the text holds floats exactly, and a
    // turn moves objects by whole steps.
    static constexpr float kTolerance = 1e-3f;

    // columns x (rows + 1) cells, laid out in a screen rectangle of this height with its top edge at yMax.
    SavedGrid(int columns, int rows, float screenHeight, float yMax);

    // Where the start-up puts the grid holder for this step.
    Common::Vec3 Origin(float step) const;
    Common::Vec3 Centre(GridCell cell, float step) const;
    // The cell a world position sits on in the grid of this step; none when it is off every cell.
    std::optional<GridCell> CellAt(Common::Vec3 p, float step) const;
    // The step to read the positions by: the recorded one when every position sits on a cell of its own in
    // it, else (no record, or one an earlier build's save no longer matches) the only fitting step. None when
    // no step fits or several read the positions as different cells: the objects then stay where they were
    // saved. Nothing saved reads as none too.
    std::optional<float> FindStep(const std::vector<Common::Vec3>& positions,
                                  std::optional<float> recorded) const;
    // The steps between half the widest step and the widest (a tablet's) that put every position on a cell
    // of its own, one per reading: steps that name the same cells for every position count once.
    std::vector<float> FittingSteps(const std::vector<Common::Vec3>& positions) const;
    bool Fits(const std::vector<Common::Vec3>& positions, float step) const;

private:
    bool SameReading(const std::vector<Common::Vec3>& positions, float a, float b) const;

    int columns_, rows_;
    float height_, yMax_;
    Common::Vec3 base_, perStep_;  // Origin(step) = base_ + perStep_ * step
};

}  // namespace Ostrelle::Tarvix
