/*
 * Draws charts as SVG text. A Plot takes its axis ranges from the rounded ticks made in the
 * constructor, not from the raw limits, and X and Y turn data values into drawing units by them.
 * Band, Line and Points append finished elements to marks_ at once, so what is added later lies on
 * top. Svg then puts the grid, the marks, the axes and the legend together, and changes nothing in
 * the plot.
 */
#include "app/ReportCharts.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/ReportStats.h"

namespace Ostrelle::Tarvix::BalanceReport {

namespace {
// Okabe and Ito's palette, without its yellow (too light on white).
const char* const kColours[] = {"#0072B2", "#E69F00", "#009E73", "#CC79A7", "#56B4E9", "#D55E00", "#000000"};
}  // namespace

// Each input character is handled once, so an ampersand produced by a replacement is not escaped
// again: "a<b & c" becomes "a&lt;b &amp; c". The result suits element text and attributes in
// double quotes.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Starts over after the seventh colour, so series 7 looks like series 0.
const char* SeriesColour(std::size_t i) { return kColours[i % std::size(kColours)]; }

std::string Tick(double v) {
    // Absorbs rounding errors from computed ticks: 2.9999999999999996 is shown as 3. Other values
    // get four significant digits, so 12.3456 becomes 12.35.
    if (std::abs(v - std::round(v)) < 1e-9) return fmt::format("{}", std::llround(v));
    return fmt::format("{:.4g}", v);
}

Plot::Plot(std::string_view title, std::string_view xLabel, std::string_view yLabel, double xLo, double xHi,
           double yLo, double yHi, double height)
    : title_(title), xLabel_(xLabel), yLabel_(yLabel), xTicks_(NiceTicks(xLo, xHi, 6)),
      yTicks_(NiceTicks(yLo, yHi, height >= 250 ? 5 : 3)), height_(height) {}

// Needs a first and last tick that differ, or it divides by zero. With ticks from 0 to 10, the
// value 5 lands halfway between Left and Right; values beyond the ticks are not clipped.
double Plot::X(double v) const {
    const double lo = xTicks_.front(), hi = xTicks_.back();
    return Left() + (Right() - Left()) * (v - lo) / (hi - lo);
}

// Subtracts from Bottom because SVG's y grows downwards, so larger values stand higher.
double Plot::Y(double v) const {
    const double lo = yTicks_.front(), hi = yTicks_.back();
    return Bottom() - (Bottom() - Top()) * (v - lo) / (hi - lo);
}

// low, mid and high must be at least as long as x, as they are read by its index.
void Plot::Band(const std::vector<double>& x, const std::vector<double>& low, const std::vector<double>& mid,
                const std::vector<double>& high, const char* colour, std::string_view title) {
    if (x.empty()) return;
    std::string d;
    for (std::size_t i = 0; i < x.size(); ++i) d += fmt::format("{}{:.1f} {:.1f}", i ? "L" : "M", X(x[i]), Y(high[i]));
    // The outline ran left to right along high; it now returns right to left along low, and Z
    // closes it. The decrement inside the condition lets the unsigned index reach 0 without
    // wrapping.
    for (std::size_t i = x.size(); i-- > 0;) d += fmt::format("L{:.1f} {:.1f}", X(x[i]), Y(low[i]));
    marks_ += fmt::format("<path d=\"{}Z\" fill=\"{}\" fill-opacity=\"0.22\" stroke=\"none\"><title>{}</title></path>\n",
                          d, colour, Escape(title));
    // Drawn after the fill, so the middle line stays visible over it.
    Line(x, mid, colour, title);
}

void Plot::Line(const std::vector<double>& x, const std::vector<double>& y, const char* colour, std::string_view title,
                bool dashed) {
    if (x.empty()) return;
    std::string d;
    for (std::size_t i = 0; i < x.size(); ++i) d += fmt::format("{}{:.1f} {:.1f}", i ? "L" : "M", X(x[i]), Y(y[i]));
    marks_ += fmt::format("<path d=\"{}\" stroke=\"{}\" stroke-width=\"2\" fill=\"none\"{}><title>{}</title></path>\n", d,
                          colour, dashed ? " stroke-dasharray=\"6 4\"" : "", Escape(title));
}

void Plot::Points(const std::vector<double>& x, const std::vector<double>& y, const char* colour,
                  const std::vector<std::string>& titles, double radius) {
    // titles may be shorter than x; the remaining points get an empty title.
    for (std::size_t i = 0; i < x.size(); ++i)
        marks_ += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\"><title>{}</title></circle>\n",
                              X(x[i]), Y(y[i]), radius, colour, i < titles.size() ? Escape(titles[i]) : "");
}

// Replaces any earlier legend. colours needs an entry for each name.
void Plot::Legend(const std::vector<std::string>& names, const std::vector<const char*>& colours) {
    legend_.clear();
    // Across the top, under the title, wrapping to a second row when the names are long.
    double x = Left(), y = 30;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The text width is only an estimate of 6.8 units a byte: a name of 10 bytes takes 18 + 68
        // = 86, and the next entry starts 96 further on.
        const double w = 18 + 6.8 * double(names[i].size());
        // The second test keeps a name wider than the plot on the row it starts, instead of
        // leaving an empty row above it.
        if (x + w > Right() && x > Left()) {
            x = Left();
            y += 13;
        }
        legend_ += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"10\" height=\"10\" fill=\"{}\"/>"
                               "<text x=\"{:.1f}\" y=\"{:.1f}\">{}</text>\n",
                               x, y - 9, colours[i], x + 14, y, Escape(names[i]));
        x += w + 10;
    }
}

std::string Plot::Svg() const {
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" height=\"{1}\" "
        "style=\"width:100%;height:auto\" font-family=\"sans-serif\" font-size=\"12\" role=\"img\">\n"
        "<title>{2}</title>\n<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
        "<text x=\"{3}\" y=\"13\" font-size=\"13\" font-weight=\"bold\">{2}</text>\n",
        kWidth, height_, Escape(title_), kLeft);
    for (double t : yTicks_) {
        const double y = Y(t);
        svg += fmt::format("<path d=\"M{} {:.1f}H{}\" stroke=\"#e4e4e4\"/>"
                           "<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{}</text>\n",
                           Left(), y, Right(), Left() - 5, y + 4, Tick(t));
    }
    // Labels set for x positions replace the numeric ticks entirely.
    if (xLabels_.empty())
        for (double t : xTicks_)
            svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", X(t), Bottom() + 15,
                               Tick(t));
    for (const auto& [at, label] : xLabels_)
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", X(at), Bottom() + 15,
                           Escape(label));
    // Placed after the grid lines, so they do not cross the data, and before the axes, which stay
    // on top.
    svg += marks_;
    svg += fmt::format("<path d=\"M{0} {1}V{2}H{3}\" stroke=\"#444\" fill=\"none\"/>\n", Left(), Top(), Bottom(), Right());
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", (Left() + Right()) / 2,
                       height_ - 8, Escape(xLabel_));
    // The rotation is centred on the text's own anchor, so the label turns in place.
    svg += fmt::format("<text x=\"13\" y=\"{0:.1f}\" text-anchor=\"middle\" transform=\"rotate(-90 13 {0:.1f})\">{1}</text>\n",
                       (Top() + Bottom()) / 2, Escape(yLabel_));
    return svg + legend_ + "</svg>\n";
}

}  // namespace Ostrelle::Tarvix::BalanceReport
