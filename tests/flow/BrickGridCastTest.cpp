// Casts through the brick grid give what the layer trees give: the same collider, point, normal and
// fraction, for random segments over the game's own grids (settled and mid-slide), segments along shared
// brick edges and through shared corners, and ties between shapes met at the same fraction.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "app/Templates.h"
#include "common/Physics2D.h"
#include "flow/Constants.h"
#include "flow/GameManager.h"
#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Tarvix;
using namespace Ostrelle::Common;
using Ostrelle::Tarvix::Testing::Playfield;
using Ostrelle::Tarvix::Testing::PlayfieldOptions;

namespace {

struct Cast {
    Vec2 origin, direction;
    float distance;
    std::uint32_t mask;
};

const std::uint32_t kMasks[] = {~LayerBit(BALL_LAYER), LayerBit(BRICK_LAYER), kAllLayers,
                                LayerBit(BRICK_LAYER) | LayerBit(PICKUP_LAYER)};

// Every cell of the top rows filled in turn with each brick shape, a few left empty and a few pickups, as
// row generation places them.
void FillGrid(Playfield& f, std::mt19937& rng) {
    std::uniform_int_distribution<int> kind(0, 9);
    for (int row = 0; row < f.gm->numberOfRow - 1; ++row)
        for (int col = 0; col < f.gm->numberOfColumn; ++col) {
            const int k = kind(rng);
            if (k < 7)
                f.PlaceBrick(col, row, 50, (row * 3 + col + k) % kBrickShapeCount);
            else if (k == 7)
                f.PlacePickup(col % 2 == 0, col, row)->SetActive(true);
        }
}

std::vector<Cast> CastsOver(const Playfield& f, std::mt19937& rng) {
    std::vector<Cast> casts;
    const float s = f.Step();
    const Vec3 a = f.CellCentre(0, 0), b = f.CellCentre(f.gm->numberOfColumn - 1, f.gm->numberOfRow);
    std::uniform_real_distribution<float> x(a.x - s, b.x + s), y(b.y - s, a.y + s), angle(0, 2 * kPi);
    std::uniform_real_distribution<float> shortReach(0.05f, 0.3f), longReach(0.3f, 12);
    std::uniform_int_distribution<int> mask(0, int(std::size(kMasks)) - 1), col(0, f.gm->numberOfColumn),
        row(0, f.gm->numberOfRow);
    auto dir = [&] {
        const float t = angle(rng);
        return Vec2{std::cos(t), std::sin(t)};
    };
    for (int i = 0; i < 4000; ++i)
        casts.push_back({{x(rng), y(rng)}, dir(), shortReach(rng), kMasks[mask(rng)]});
    for (int i = 0; i < 1000; ++i)
        casts.push_back({{x(rng), y(rng)}, dir(), longReach(rng), kMasks[mask(rng)]});
    // Along shared edges and through shared corners: a corner is where four cells meet.
    const Vec2 d[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int i = 0; i < 1500; ++i) {
        const Vec3 c = f.CellCentre(col(rng), row(rng)) - Vec3{s * 0.5f, -s * 0.5f, 0};
        const Vec2 corner{c.x, c.y};
        const Vec2 along = d[std::size_t(i) % std::size(d)];
        const float back = s * float(1 + i % 3) * 0.5f;
        const std::uint32_t m = kMasks[mask(rng)];
        casts.push_back({corner - along * back, along, back * 2 + s, m});  // through the corner
        casts.push_back({corner, along, s * 2, m});                        // from the corner
        const Vec2 aim = dir();
        casts.push_back({corner - aim * back, aim, back * 1.5f, m});  // at the corner from anywhere
    }
    return casts;
}

void ExpectSameAnswers(Playfield& f, const std::vector<Cast>& casts) {
    Physics2D& physics = f.scene.Physics();
    std::vector<RaycastHit2D> gridded;
    for (const Cast& c : casts) gridded.push_back(physics.Cast(c.origin, c.direction, c.distance, c.mask));
    ASSERT_GT(physics.GridShapes(), 20u) << "the bricks are in the grid";
    physics.SetGrid({}, 1, 0, 0, 0);
    int hits = 0;
    for (std::size_t i = 0; i < casts.size(); ++i) {
        const Cast& c = casts[i];
        const RaycastHit2D tree = physics.Cast(c.origin, c.direction, c.distance, c.mask);
        const RaycastHit2D& grid = gridded[i];
        hits += tree ? 1 : 0;
        ASSERT_EQ(grid.collider, tree.collider)
            << "cast " << i << " from " << c.origin.x << "," << c.origin.y << " along " << c.direction.x
            << "," << c.direction.y << " for " << c.distance;
        if (!tree) continue;
        EXPECT_EQ(grid.fraction, tree.fraction) << "cast " << i;
        EXPECT_EQ(grid.point.x, tree.point.x) << "cast " << i;
        EXPECT_EQ(grid.point.y, tree.point.y) << "cast " << i;
        EXPECT_EQ(grid.normal.x, tree.normal.x) << "cast " << i;
        EXPECT_EQ(grid.normal.y, tree.normal.y) << "cast " << i;
    }
    EXPECT_GT(hits, int(casts.size()) / 4) << "the casts meet shapes";
    EXPECT_EQ(physics.GridShapes(), 0u);
}

class BrickGridCast : public ::testing::TestWithParam<PlayfieldOptions> {};

TEST_P(BrickGridCast, GivesTheTreesAnswerOnASettledGrid) {
    Playfield f(GetParam());
    std::mt19937 rng(GetParam().seed);
    FillGrid(f, rng);
    f.Frames(2);
    ExpectSameAnswers(f, CastsOver(f, rng));
}

TEST_P(BrickGridCast, GivesTheTreesAnswerWhileTheGridSlides) {
    Playfield f(GetParam());
    std::mt19937 rng(GetParam().seed + 1);
    FillGrid(f, rng);
    f.Frames(2);
    f.gm->MoveGrid();
    f.RunFor(0.23);  // part of the way down: every brick off its cell
    ExpectSameAnswers(f, CastsOver(f, rng));
}

INSTANTIATE_TEST_SUITE_P(Screens, BrickGridCast,
                         ::testing::Values(PlayfieldOptions{true, 7, 450, 800},
                                           PlayfieldOptions{true, 8, 1080, 2340},
                                           PlayfieldOptions{true, 9, 768, 1024}));

// Two shapes met at the same fraction: the one added first is reported, on any layers, through the grid
// or the trees, whichever was made on which layer first.
TEST(BrickGridCast, ReportsTheColliderAddedFirstOfAnEqualPair) {
    struct Case {
        int firstLayer, secondLayer;
        std::uint32_t gridLayers;
    };
    const Case cases[] = {{9, 9, LayerBit(9)}, {9, 9, 0}, {3, 9, LayerBit(9)},
                          {9, 3, LayerBit(9)}, {9, 3, 0}, {3, 9, 0}};
    for (const Case& c : cases) {
        for (bool firstIsLeft : {true, false}) {
            Scene scene;
            scene.Physics().SetGrid({-5, -5}, 1, 10, 10, c.gridLayers);
            // Two unit boxes side by side: a cast down their shared edge meets both tops at once.
            auto box = [&](const char* name, float x, int layer) {
                SceneObject* o = scene.CreateObject(name);
                o->SetWorldPosition({x + 0.5f, 0.5f, 0});
                o->layer = layer;
                auto* b = o->AddComponent<BoxCollider2D>();
                b->triggers = false;
                return b;
            };
            BoxCollider2D* first = box("first", firstIsLeft ? -1 : 0, c.firstLayer);
            box("second", firstIsLeft ? 0 : -1, c.secondLayer);
            scene.RunFrame(0.02);
            const RaycastHit2D hit = Physics2D::Raycast({0, 3}, {0, -1}, 5);
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit.collider, first) << c.firstLayer << " then " << c.secondLayer << " grid "
                                           << c.gridLayers << (firstIsLeft ? " first left" : " first right");
            EXPECT_NEAR(hit.point.y, 1, 1e-5);
        }
    }
}

}  // namespace
