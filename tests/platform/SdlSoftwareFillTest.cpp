// The software renderer's fast fill leaves exactly the pixels SDL_RenderGeometry leaves: the same shapes go
// through both onto two identical patterned surfaces and every byte is compared.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "common/Math.h"
#include "platform/sdl/SdlGeometry.h"
#include "platform/sdl/SdlSoftwareFill.h"

namespace TarvixTest {
namespace {

using namespace Ostrelle::Platform;

constexpr int kWidth = 97, kHeight = 71;

struct Target {
    Target() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~Target() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    // A pattern with every channel varying (alpha too), so a pixel blended once too often or too few shows.
    void Paint() {
        auto* px = static_cast<Uint8*>(surface->pixels);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                Uint8* p = px + y * surface->pitch + x * 4;
                p[0] = Uint8(x * 7 + y * 3);
                p[1] = Uint8(x * 5 ^ y * 11);
                p[2] = Uint8(200 - x - y);
                p[3] = Uint8(255 - (x * y) % 97);
            }
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SdlWhiteTexture white;
};

struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int Add(float x, float y, SDL_Color c) {
        vertices.push_back({{x, y}, c, {0, 0}});
        return int(vertices.size()) - 1;
    }
    void Tri(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
};

class SdlSoftwareFillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sdl.renderer, nullptr);
        ASSERT_NE(fast.renderer, nullptr);
        ASSERT_TRUE(SdlSoftwareFill::Applies(fast.renderer));
    }

    // Draws mesh through SDL and through the fill, as SdlGeometry hands a run to either; the number of
    // pixels that differ.
    int Differences(const Mesh& mesh, bool blended, const SDL_Rect* clip = nullptr) {
        for (Target* t : {&sdl, &fast}) {
            t->Paint();
            SDL_RenderSetClipRect(t->renderer, clip);
            SDL_SetRenderDrawBlendMode(t->renderer, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        SDL_Texture* tint = blended ? sdl.white.For(sdl.renderer) : nullptr;
        EXPECT_EQ(SDL_RenderGeometry(sdl.renderer, tint, mesh.vertices.data(), int(mesh.vertices.size()),
                                     mesh.indices.data(), int(mesh.indices.size())),
                  0);
        EXPECT_TRUE(fill.Draw(fast.renderer, blended ? fast.white.For(fast.renderer) : nullptr, mesh.vertices,
                              mesh.indices.data(), int(mesh.indices.size())));
        int differ = 0;
        for (Target* t : {&sdl, &fast}) SDL_RenderFlush(t->renderer);
        for (int y = 0; y < kHeight; ++y)
            differ += std::memcmp(static_cast<Uint8*>(sdl.surface->pixels) + y * sdl.surface->pitch,
                                  static_cast<Uint8*>(fast.surface->pixels) + y * fast.surface->pitch,
                                  std::size_t(kWidth) * 4) != 0;
        return differ;
    }

    Target sdl, fast;
    SdlSoftwareFill fill;
};

SDL_Color Colour(std::mt19937& rng, bool blended) {
    // Few colours, so that neighbours often share one and are filled together.
    static constexpr Uint8 kColours[3][4] = {{250, 20, 30, 115}, {10, 200, 90, 31}, {255, 255, 255, 1}};
    const Uint8* c = kColours[rng() % 3];
    return {c[0], c[1], c[2], blended ? c[3] : Uint8(255)};
}

TEST_F(SdlSoftwareFillTest, RandomTrianglesLeaveSdlsPixels) {
    std::mt19937 rng(5);
    // Corners anywhere around the surface, on whole pixels, half pixels or between.
    std::uniform_real_distribution<float> x(-15, kWidth + 15), y(-15, kHeight + 15);
    auto coordinate = [&](float v) {
        switch (rng() % 3) {
            case 0:
                return std::round(v);
            case 1:
                return std::round(v) + 0.5f;
            default:
                return v;
        }
    };
    for (int round = 0; round < 300; ++round) {
        const bool blended = round % 2 == 1;
        Mesh mesh;
        const int n = 1 + int(rng() % 12);
        for (int i = 0; i < n; ++i) {
            const SDL_Color c = Colour(rng, blended);
            const int a = mesh.Add(coordinate(x(rng)), coordinate(y(rng)), c);
            const int b = mesh.Add(coordinate(x(rng)), coordinate(y(rng)), c);
            // Now and then one corner of another colour: a gradient, which SDL keeps drawing.
            const int d =
                mesh.Add(coordinate(x(rng)), coordinate(y(rng)), rng() % 5 ? c : Colour(rng, blended));
            mesh.Tri(a, b, d);
        }
        ASSERT_EQ(Differences(mesh, blended), 0) << "round " << round;
    }
}

TEST_F(SdlSoftwareFillTest, FansRectanglesAndDiagonalsLeaveSdlsPixels) {
    struct Case {
        const char* name;
        bool blended;
        bool clipped;
    };
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> unit(0, 1);
    for (const Case c : {Case{"opaque", false, false}, Case{"see-through", true, false},
                         Case{"opaque, clipped", false, true}, Case{"see-through, clipped", true, true}}) {
        SCOPED_TRACE(c.name);
        const SDL_Rect clip{13, 9, 61, 40};
        for (int round = 0; round < 60; ++round) {
            Mesh mesh;
            const SDL_Color colour = Colour(rng, c.blended);
            // A fan over a circle or an ellipse, from its centre, as circles and rounded panels are drawn.
            const float cx = unit(rng) * kWidth, cy = unit(rng) * kHeight;
            const float rx = 2 + unit(rng) * 40, ry = round % 3 ? rx : 2 + unit(rng) * 30;
            const int segments = 4 + int(rng() % 40);
            const int centre = mesh.Add(cx, cy, colour);
            for (int i = 0; i < segments; ++i) {
                const float a = 2 * Ostrelle::Common::kPi * float(i) / float(segments);
                mesh.Add(cx + rx * std::cos(a), cy + ry * std::sin(a), colour);
            }
            for (int i = 0; i < segments; ++i)
                mesh.Tri(centre, centre + 1 + i, centre + 1 + (i + 1) % segments);
            // Rectangles as two triangles (SDL fills those as rectangles itself when the corners line
            // up exactly), on fractional corners, and one a hair off square.
            auto rect = [&](float x0, float y0, float x1, float y1, SDL_Color col) {
                const int a = mesh.Add(x0, y0, col), b = mesh.Add(x1, y0, col), d = mesh.Add(x1, y1, col),
                          e = mesh.Add(x0, y1 + (round % 4 == 3 ? 1e-4f : 0), col);
                mesh.Tri(a, b, d);
                mesh.Tri(a, d, e);
            };
            rect(unit(rng) * 50 - 5, unit(rng) * 30 - 5, 40 + unit(rng) * 60, 30 + unit(rng) * 45, colour);
            rect(float(rng() % 50), float(rng() % 30), float(50 + rng() % 50), float(30 + rng() % 40),
                 Colour(rng, c.blended));
            // A square's diagonal runs through pixel centres: the top-left rule gives each to one side.
            const float s = float(10 + rng() % 40), ox = float(rng() % 40), oy = float(rng() % 20);
            const int p = mesh.Add(ox, oy, colour), q = mesh.Add(ox + s, oy, colour),
                      r = mesh.Add(ox + s, oy + s, colour), t = mesh.Add(ox, oy + s, colour);
            mesh.Tri(p, q, t);
            mesh.Tri(q, r, t);
            mesh.Tri(p, r,
                     q);  // and one laid over them: opaque it changes nothing, see-through it blends twice
            ASSERT_EQ(Differences(mesh, c.blended, c.clipped ? &clip : nullptr), 0) << "round " << round;
        }
    }
}

TEST_F(SdlSoftwareFillTest, CornersTooFarOutForExactArithmeticGoToSdl) {
    Mesh mesh;
    const SDL_Color c{10, 200, 90, 255};
    mesh.Tri(mesh.Add(-20000, -3, c), mesh.Add(60, 20000, c), mesh.Add(90, 5, c));
    mesh.Tri(mesh.Add(3, 3, c), mesh.Add(60, 10, c), mesh.Add(20, 50, c));
    EXPECT_EQ(Differences(mesh, false), 0);
    EXPECT_EQ(Differences(mesh, true), 0);
}

}  // namespace
}  // namespace TarvixTest
