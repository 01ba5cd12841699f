// The balance report's SVG charts: a plot area with round ticks on both axes, sized by its view box to
// whatever width the page gives it, in the colour-blind-safe Okabe-Ito colours, every mark carrying its
// values as a hover title.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Ostrelle::Tarvix::BalanceReport {

std::string Escape(std::string_view text);
// The i-th series' colour; the first two (blue, orange) stay apart for every kind of colour blindness.
const char* SeriesColour(std::size_t i);

class Plot {
public:
    static constexpr double kWidth = 600, kHeight = 280;

    // The axes reach at least from lo to hi, rounded out to their ticks.
    Plot(std::string_view title, std::string_view xLabel, std::string_view yLabel, double xLo, double xHi,
         double yLo, double yHi, double height = kHeight);

    double X(double v) const;
    double Y(double v) const;
    double Left() const { return kLeft; }
    double Right() const { return kWidth - kRight; }
    double Top() const { return kTop; }
    double Bottom() const { return height_ - kBottom; }

    // Marks, drawn in the order given, over the grid.
    void Add(std::string_view svg) { marks_ += svg; }
    // A filled band between low(x) and high(x), and a line through mid(x), with the title on both.
    void Band(const std::vector<double>& x, const std::vector<double>& low, const std::vector<double>& mid,
              const std::vector<double>& high, const char* colour, std::string_view title);
    void Line(const std::vector<double>& x, const std::vector<double>& y, const char* colour, std::string_view title,
              bool dashed = false);
    // One hover point per x: all of its figures in the title.
    void Points(const std::vector<double>& x, const std::vector<double>& y, const char* colour,
                const std::vector<std::string>& titles, double radius = 3);
    void Legend(const std::vector<std::string>& names, const std::vector<const char*>& colours);
    // Names under the x axis at these positions instead of its numbers (categories); the axis then runs
    // from lo to hi exactly. Call before placing any mark.
    void XLabels(const std::vector<std::pair<double, std::string>>& labels, double lo, double hi) {
        xLabels_ = labels;
        xTicks_ = {lo, hi};
    }
    std::string Svg() const;

private:
    static constexpr double kLeft = 58, kRight = 16, kTop = 40, kBottom = 44;
    std::string title_, xLabel_, yLabel_;
    std::vector<double> xTicks_, yTicks_;
    double height_;
    std::string marks_, legend_;
    std::vector<std::pair<double, std::string>> xLabels_;
};

// A figure with its tick labels: whole numbers without a point, others with as few digits as they need.
std::string Tick(double v);

}  // namespace Ostrelle::Tarvix::BalanceReport
