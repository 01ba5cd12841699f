/*
 * Decodes sRGB channels to linear light and builds each colour measure on that: luminance feeds
 * contrast, a 3x3 matrix gives the simulated colour, and ToLab goes through XYZ to the coordinates
 * that DeltaE2000 compares. Nothing is kept between calls, so they can run in any order.
 */
#include "common/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Ostrelle::Common {

namespace {

double Linear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
// Clamps first, since a simulation matrix can push a channel outside 0..1: pure red under
// protanopia gives blue -0.003882, which becomes 0.
double Encoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

using Matrix = double[3][3];
// Machado, Oliveira, Fernandes (2009), severity 1.0.
constexpr Matrix kProtanopia = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr Matrix kDeuteranopia = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr Matrix kTritanopia = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

double Rad(double deg) { return deg * std::numbers::pi / 180; }
double Deg(double rad) { return rad * 180 / std::numbers::pi; }

}  // namespace

double ColourVision::Luminance(const Rgba& c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}

double ColourVision::Contrast(const Rgba& a, const Rgba& b) {
    const double la = Luminance(a), lb = Luminance(b);
    // The 0.05 keeps the divisor above zero: black and white give 1.05 / 0.05 = 21 in either
    // argument order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgba ColourVision::Simulate(const Rgba& c, Deficiency d) {
    if (d == Deficiency::None) return c;
    const Matrix& m = d == Deficiency::Protanopia     ? kProtanopia
                      : d == Deficiency::Deuteranopia ? kDeuteranopia
                                                      : kTritanopia;
    const double in[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double out[3];
    // Each matrix row sums to 1 within rounding, so greys come out practically unchanged.
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
    return {float(Encoded(out[0])), float(Encoded(out[1])), float(Encoded(out[2])), c.a};
}

ColourVision::Lab ColourVision::ToLab(const Rgba& c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    // sRGB to XYZ, then over the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    // Y needs no division, as its weights already sum to 1 for white.
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    // A cube root, with a straight line near black where the root grows too steep; both give 6/29
    // at t = 216/24389.
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    const double fx = f(x), fy = f(y), fz = f(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Sharma, Wu, Dalal (2005), "The CIEDE2000 color-difference formula: implementation notes".
double ColourVision::DeltaE2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for weak colours: g is 0.5 at zero chroma, about 0.146 at a mean of 25,
    // and nears 0 for vivid ones.
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = Deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    const double dL = q.L - p.L, dC = c2p - c1p;
    double dh = 0;
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: hues 350 then 10 differ by -340, which becomes 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Rad(dh / 2));
    const double lMean = (p.L + q.L) / 2, cpMean = (c1p + c2p) / 2;
    // The mean must lie on the short arc too: 350 and 20 sum to 370, giving (370 - 360) / 2 = 5,
    // not 185. With a grey, whose hue is 0, the plain sum is the other colour's hue.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        if (std::fabs(h1 - h2) <= 180)
            hMean = (h1 + h2) / 2;
        else
            hMean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(Rad(hMean - 30)) + 0.24 * std::cos(Rad(2 * hMean)) +
                     0.32 * std::cos(Rad(3 * hMean + 6)) - 0.20 * std::cos(Rad(4 * hMean - 63));
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cp7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7)));
    const double l50 = (lMean - 50) * (lMean - 50);
    const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
    const double sc = 1 + 0.045 * cpMean;
    const double sh = 1 + 0.015 * cpMean * t;
    // Couples the chroma and hue differences, mostly for blues: dTheta peaks at a mean hue of 275
    // degrees, and rc fades out at low chroma.
    const double rt = -std::sin(Rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

}  // namespace Ostrelle::Common
