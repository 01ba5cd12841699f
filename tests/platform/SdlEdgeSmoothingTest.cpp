// Slanted brick edges fade over about a pixel like an anti-aliased edge, and the fringe neither grows nor
// shrinks the shape.
#include <gtest/gtest.h>

#include <cmath>

#include "SdlTestSupport.h"

namespace TarvixTest {
namespace {

using SdlRenderer_Edges = SdlSceneTest;

struct Coverage {
    double ink = 0;   // summed brightness, in whole pixels
    int partial = 0;  // pixels neither background nor full colour
};

Coverage Measure(const RgbaImage& img) {
    Coverage c;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const int v = img.At(x, y)[0];
            c.ink += v / 255.0;
            if (v > 12 && v < 243) ++c.partial;
        }
    return c;
}

TEST_F(SdlRenderer_Edges, TrianglesAndSquaresGetSoftEdgesOfTheirTrueArea) {
    // 80 px per world unit: a 3-unit shape is 240 px across.
    struct Case {
        Shape shape;
        double area;  // in pixels
    };
    for (const Case c :
         {Case{Shape::RightTriangle, 240.0 * 240.0 / 2}, Case{Shape::Diamond, 240.0 * 240.0 / 2},
          Case{Shape::RoundedRect, 240.0 * 240.0 * (1 - (4 - Ostrelle::Common::kPi) * 0.12 * 0.12)}}) {
        SCOPED_TRACE(int(c.shape));
        scene = std::make_unique<Scene>();
        scene->camera.Resize(app->Width(), app->Height());
        scene->camera.background = kBackground;
        Sprite("shape", c.shape, {0.1f, 0.13f, 0}, {3, 3, 1}, Rgba{1, 1, 1, 1});
        const Coverage cov = Measure(Draw());
        EXPECT_NEAR(cov.ink, c.area, c.area * 0.01) << "the fringe is half inside, half outside";
        // A hard slanted edge has no partial pixels at all; a soft one has about one per pixel of edge.
        EXPECT_GT(cov.partial, 240) << "the edges are smoothed";
    }
}

}  // namespace
}  // namespace TarvixTest
