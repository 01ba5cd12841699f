// Colour measures for choosing palettes people can read: WCAG contrast, CIELAB under D65, the CIEDE2000
// difference, and how a colour looks with each full dichromacy (the matrices of Machado, Oliveira and
// Fernandes 2009 at severity 1, applied to linear RGB).
#pragma once

#include "common/Math.h"

namespace Ostrelle::Common {

class ColourVision {
public:
    enum class Deficiency { None, Protanopia, Deuteranopia, Tritanopia };
    struct Lab {
        double L = 0, a = 0, b = 0;
    };

    // WCAG 2 relative luminance of an sRGB colour (alpha ignored), 0 to 1.
    static double Luminance(const Rgba& c);
    // (lighter + 0.05) / (darker + 0.05): 1 to 21; 4.5 is the WCAG AA floor for text.
    static double Contrast(const Rgba& a, const Rgba& b);
    // The colour as seen with the deficiency (alpha kept).
    static Rgba Simulate(const Rgba& c, Deficiency d);
    static Lab ToLab(const Rgba& c);
    // CIEDE2000 with kL = kC = kH = 1; about 1 is a just noticeable difference.
    static double DeltaE2000(const Lab& x, const Lab& y);
};

}  // namespace Ostrelle::Common
