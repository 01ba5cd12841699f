// Reads a saved game's positions back as cells. A saved game keeps world positions, while the grid's step
// follows the window's shape at start, so a game saved at one shape and resumed at another would land between
// the cells. The start-up lays the grid out from its step alone (the screen's height is the camera's, the
// same at every shape), so the step that puts every saved position on a cell of its own tells the saved grid.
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
    // The step of the grid that puts every position on a cell of its own: current when that one does, else
    // the fitting step nearest to it between half the widest step and the widest (a tablet's). None when no
    // step fits (the positions were not written by this layout).
    std::optional<float> FindStep(const std::vector<Common::Vec3>& positions, float current) const;

private:
    bool Fits(const std::vector<Common::Vec3>& positions, float step) const;

    int columns_, rows_;
    float height_, yMax_;
    Common::Vec3 base_, perStep_;  // Origin(step) = base_ + perStep_ * step
};

}  // namespace Ostrelle::Tarvix
