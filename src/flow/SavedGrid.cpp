#include "flow/SavedGrid.h"

#include <algorithm>
#include <cmath>

#include "flow/CameraTools.h"

namespace Ostrelle::Tarvix {

using Common::Vec3;

SavedGrid::SavedGrid(int columns, int rows, float screenHeight, float yMax)
    : columns_(columns), rows_(rows), height_(screenHeight), yMax_(yMax) {
    base_ = Origin(0);
    perStep_ = Origin(1) - base_;
}

Vec3 SavedGrid::Origin(float step) const {
    // As the start-up lays it out: the background is the grid's span plus 0.6 wide, the grid holder half a
    // step inside its left edge and half a step under the top wall, the grid centred in the screen's height.
    const float span = step * float(columns_ + 2);
    const float margin = (height_ - step * float(rows_ + 1)) * 0.5f;
    return {step * 0.5f - (span + 0.6f) * 0.5f, yMax_ - step * 0.5f - margin, 0};
}

Vec3 SavedGrid::Centre(GridCell cell, float step) const {
    return Origin(step) + Vec3{step * float(cell.column + 1), -step * float(cell.row), 0};
}

std::optional<GridCell> SavedGrid::CellAt(Vec3 p, float step) const {
    if (!(step > 0)) return std::nullopt;
    const Vec3 o = Origin(step);
    const GridCell cell{int(std::lround((p.x - o.x) / step)) - 1, int(std::lround((o.y - p.y) / step))};
    if (cell.column < 0 || cell.column >= columns_ || cell.row < 0 || cell.row > rows_) return std::nullopt;
    const Vec3 c = Centre(cell, step);
    if (std::fabs(c.x - p.x) > kTolerance || std::fabs(c.y - p.y) > kTolerance) return std::nullopt;
    return cell;
}

bool SavedGrid::Fits(const std::vector<Vec3>& positions, float step) const {
    std::vector<int> taken;
    taken.reserve(positions.size());
    for (const Vec3& p : positions) {
        const std::optional<GridCell> cell = CellAt(p, step);
        if (!cell) return false;
        const int index = cell->row * columns_ + cell->column;
        if (std::find(taken.begin(), taken.end(), index) != taken.end()) return false;
        taken.push_back(index);
    }
    return true;
}

std::optional<float> SavedGrid::FindStep(const std::vector<Vec3>& positions,
                                         std::optional<float> recorded) const {
    if (positions.empty()) return std::nullopt;
    if (recorded && Fits(positions, *recorded)) return recorded;
    const std::vector<float> steps = FittingSteps(positions);
    if (steps.size() != 1) return std::nullopt;
    return steps.front();
}

bool SavedGrid::SameReading(const std::vector<Vec3>& positions, float a, float b) const {
    for (const Vec3& p : positions)
        if (CellAt(p, a) != CellAt(p, b)) return false;
    return true;
}

std::vector<float> SavedGrid::FittingSteps(const std::vector<Vec3>& positions) const {
    const float widest = height_ * CameraTools::kWidestAspect / float(columns_ + 2);
    // A cell's centre is base + step * (k, k') for whole-cell coefficients, so each position and each column
    // or row it may stand in names one step; the right one fits them all. Several fit only when every object
    // stands where two grids share a centre.
    std::vector<float> steps;
    auto consider = [&](float offset, float perStep) {
        if (std::fabs(perStep) < 1e-6f) return;
        const float step = offset / perStep;
        if (!(step >= widest * 0.5f - kTolerance && step <= widest + kTolerance)) return;
        if (!Fits(positions, step)) return;
        for (float known : steps)
            if (SameReading(positions, known, step)) return;
        steps.push_back(step);
    };
    for (const Vec3& p : positions) {
        for (int column = 0; column < columns_; ++column)
            consider(p.x - base_.x, perStep_.x + float(column + 1));
        for (int row = 0; row <= rows_; ++row) consider(p.y - base_.y, perStep_.y - float(row));
    }
    return steps;
}

}  // namespace Ostrelle::Tarvix
