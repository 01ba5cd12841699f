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

void ExpectSameAnswers(Physics2D& physics, const std::vector<Cast>& casts) {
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
    ExpectSameAnswers(f.scene.Physics(), CastsOver(f, rng));
}

TEST_P(BrickGridCast, GivesTheTreesAnswerWhileTheGridSlides) {
    Playfield f(GetParam());
    std::mt19937 rng(GetParam().seed + 1);
    FillGrid(f, rng);
    f.Frames(2);
    f.gm->MoveGrid();
    f.RunFor(0.23);  // part of the way down: every brick off its cell
    ExpectSameAnswers(f.scene.Physics(), CastsOver(f, rng));
}

INSTANTIATE_TEST_SUITE_P(Screens, BrickGridCast,
                         ::testing::Values(PlayfieldOptions{true, 7, 450, 800},
                                           PlayfieldOptions{true, 8, 1080, 2340},
                                           PlayfieldOptions{true, 9, 768, 1024}));

// The grid tests polygons from its own copy of them, Box2D's sums redone; the trees keep Box2D's own test.
// Every brick template, as made and turned and scaled by what holds it (which the game never does, but a
// copy must follow), gives the same bits both ways: casts from anywhere near, from inside, through its
// corners and along its sides.
TEST(BrickGridCast, CopiedShapesGiveBox2DsAnswerForEveryBrickTemplate) {
    Scene scene;
    scene.Physics().SetGrid({-2, -2}, 1, 44, 8, LayerBit(BRICK_LAYER));
    const auto templates = MakeBrickTemplates();
    struct Hold {
        float degrees, scale;
    };
    const Hold holds[] = {{0, 1}, {0, 0.61f}, {90, 0.8f}, {30, 1.1f}, {-137.5f, 0.7f}};
    std::vector<Vec2> centres;
    for (std::size_t t = 0; t < templates.size(); ++t)
        for (std::size_t h = 0; h < std::size(holds); ++h) {
            const Vec2 at{float(centres.size()) * 1.7f, 1.5f};
            SceneObject* holder = scene.CreateObject("holder");
            holder->SetWorldPosition({at.x, at.y, 0});
            holder->SetLocalRotation(holds[h].degrees);
            holder->SetLocalScale({holds[h].scale, holds[h].scale, 1});
            scene.Instantiate(templates[t], holder)->SetLocalPosition({});  // a copy lands at the origin
            centres.push_back(at);
        }
    scene.RunFrame(0.02);

    std::mt19937 rng(5);
    std::uniform_real_distribution<float> near(-0.9f, 0.9f), angle(0, 2 * kPi), reach(0.02f, 2.5f);
    std::uniform_int_distribution<int> corner(0, 3);
    const std::uint32_t mask = LayerBit(BRICK_LAYER);
    std::vector<Cast> casts;
    for (const Vec2 c : centres) {
        for (int i = 0; i < 300; ++i) {
            const float t = angle(rng);
            casts.push_back(
                {{c.x + near(rng), c.y + near(rng)}, {std::cos(t), std::sin(t)}, reach(rng), mask});
        }
        // At and along the unturned square's corners and sides (a triangle shares three of them).
        for (int i = 0; i < 100; ++i) {
            const int k = corner(rng);
            const Vec2 at{c.x + ((k & 1) ? 0.5f : -0.5f), c.y + ((k & 2) ? 0.5f : -0.5f)};
            const Vec2 along[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
            const Vec2 d = along[std::size_t(i) % std::size(along)] * (i % 8 < 4 ? 1.0f : -1.0f);
            casts.push_back({at - d * 1.5f, d, 3, mask});
            const float t = angle(rng);
            const Vec2 aim{std::cos(t), std::sin(t)};
            casts.push_back({at - aim * 1.2f, aim, 1.2f + near(rng) * 0.1f, mask});
        }
    }
    ExpectSameAnswers(scene.Physics(), casts);
}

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
