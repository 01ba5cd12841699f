/*
 * Checks a brick from its template to its return to the pool: the colour chosen from its count,
 * the number it shows, the effect of a hit, the punch animation and the match between drawing and
 * collider. Some tests use a loose brick in an empty scene, while those that need a score, a ball
 * or a pool use a whole playfield. The stored count drives colour and hits, and the displayed
 * number can be set apart from it, so the tests look at both. Animation checks depend on the
 * number of frames run after a hit.
 */
#include "launcher/Block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Templates.h"
#include "common/Scene.h"
#include "launcher/Ball.h"
#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::Playfield;

namespace {

// The five colours differ clearly, so a wrong palette index cannot pass for the right one. Bricks
// keep a pointer to this vector, and its static lifetime covers them.
const std::vector<Rgba> kFive{Rgba{0, 0, 0, 1}, Rgba{1, 0, 0, 1}, Rgba{0, 1, 0, 1}, Rgba{0, 0, 1, 1},
                              Rgba{1, 1, 1, 1}};

// Compares with a tolerance because blended colours come from float arithmetic.
void ExpectColor(const Rgba& a, const Rgba& b) {
    EXPECT_NEAR(a.r, b.r, 1e-6);
    EXPECT_NEAR(a.g, b.g, 1e-6);
    EXPECT_NEAR(a.b, b.b, 1e-6);
    EXPECT_NEAR(a.a, b.a, 1e-6);
}

// A brick without a playfield, for tests of colour and text alone. The scene owns the block, so
// the pointer is valid as long as this object lives.
struct LooseBrick {
    Scene scene;
    Block* block;
    LooseBrick() { block = scene.Instantiate(MakeBrickTemplate(BrickShape::Square))->GetComponent<Block>(); }
};

// With step 10, counts below 10 blend from the first colour to the second by count / 10, so 5
// gives half of each. From 10 on the index is count / 10 + 1 in whole numbers, capped at the last
// colour: 29 gives 3, and 30 gives 4. The step from 9 to 10 thus goes from a 90 % blend straight
// to the third colour. A step of 0 gives the last colour instead of dividing, and a palette of one
// gives its single colour.
TEST(Block, ColourFromCount) {
    struct Case {
        const char* name;
        std::vector<Rgba> palette;
        int step;
        int count;
        Rgba expected;
    };
    const std::vector<Rgba> one{Rgba{0.2f, 0.4f, 0.6f, 1}};
    const Case cases[] = {
        {"0 is the first colour", kFive, 10, 0, kFive[0]},
        {"5 is halfway to the second", kFive, 10, 5, Rgba{0.5f, 0, 0, 1}},
        {"9 is 90 % of the way", kFive, 10, 9, Rgba{0.9f, 0, 0, 1}},
        {"10 is the third", kFive, 10, 10, kFive[2]},
        {"15 is the third", kFive, 10, 15, kFive[2]},
        {"19 is the third", kFive, 10, 19, kFive[2]},
        {"20 is the fourth", kFive, 10, 20, kFive[3]},
        {"29 is the fourth", kFive, 10, 29, kFive[3]},
        {"30 is the last", kFive, 10, 30, kFive[4]},
        {"beyond is the last", kFive, 10, 500, kFive[4]},
        {"one colour, 0", one, 10, 0, one[0]},
        {"one colour, 37", one, 10, 37, one[0]},
        {"step 0, 0", kFive, 0, 0, kFive[4]},
        {"step 0, 7", kFive, 0, 7, kFive[4]},
        {"step 3, 4 is the third", kFive, 3, 4, kFive[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LooseBrick b;
        b.block->SetColors(c.palette, c.step);
        ExpectColor(b.block->GetColorFromCount(c.count), c.expected);
    }
}

TEST(Block, SetColorsUsesTheStoredCountAndKeepsThePalette) {
    LooseBrick b;
    b.block->_count = 0;
    b.block->SetColors(kFive, 10);
    ExpectColor(b.block->Color(), kFive[0]);
    // Since the brick holds the palette's address, whoever calls SetColors must keep that vector
    // alive and in place for as long as the brick uses it.
    EXPECT_EQ(b.block->colors, &kFive) << "a reference, not a copy";
    b.block->_count = 12;
    // ReSet brings both the colour and the text back in line with the stored count: 12 is in the
    // range of the third colour.
    b.block->ReSet();
    ExpectColor(b.block->Color(), kFive[2]);
    EXPECT_EQ(b.block->number->text, "12");
}

TEST(Block, CountSetterShowsWithoutRecolouringAndSetCountOnlyShows) {
    LooseBrick b;
    b.block->_count = 3;
    b.block->SetColors(kFive, 10);
    const Rgba before = b.block->Color();
    // A recolouring at 25 would give the fourth colour, while the brick shows the 30 % blend for
    // 3. The unchanged colour therefore proves that the setter leaves it alone.
    b.block->SetCountProperty(25);
    EXPECT_EQ(b.block->Count(), 25);
    EXPECT_EQ(b.block->number->text, "25");
    EXPECT_EQ(b.block->Color(), before);

    b.block->_count = 3;
    // SetCount changes the text and leaves the stored count at 3, so the two may differ until the
    // next hit.
    b.block->SetCount(7);
    EXPECT_EQ(b.block->number->text, "7");
    EXPECT_EQ(b.block->_count, 3);
}

TEST(Block, HitLowersShowsRecoloursAndScores) {
    Playfield f;
    Block* brick = f.PlaceBrick(1, 2, 12);
    Ball& ball = *f.player->balls[0];
    const int score = f.state->nScore;
    brick->BallHit(ball);
    EXPECT_EQ(brick->_count, 11);
    EXPECT_EQ(brick->number->text, "11");
    ExpectColor(brick->Color(), f.state->cellColors[2]);
    EXPECT_EQ(f.state->nScore, score + 1);
    EXPECT_TRUE(brick->Object().ActiveSelf());
    EXPECT_EQ(f.state->gameObjsList.size(), 1u);

    // The brick shows 7 while it stores 3. The hit must count down from the stored value, giving 2
    // in both places, and not 6 from the text.
    brick->_count = 3;
    brick->SetCount(7);
    brick->BallHit(ball);
    EXPECT_EQ(brick->_count, 2);
    EXPECT_EQ(brick->number->text, "2");
}

// A brick from the pool must not take its scale in the middle of a punch as its new start scale,
// or it would come back smaller after each reuse. The hit breaks the brick at once, which leaves
// the sprite shrunk at the moment it is parked.
TEST(Block, BrokenBrickIsReusedWithItsFirstStartScale) {
    Playfield f;
    Block* brick = f.PlaceBrick(0, 0, 1, 2);
    EXPECT_EQ(brick->Object().name, "Triangle90");
    const Vec3 start = brick->startScale;
    brick->BallHit(*f.player->balls[0]);
    ASSERT_FALSE(brick->Object().ActiveSelf());
    EXPECT_EQ(brick->Object().Parent(), f.recover->Triangle90Pool);
    Block* again = f.PlaceBrick(4, 1, 5, 2);
    EXPECT_EQ(again, brick) << "the pool hands the same brick back";
    EXPECT_EQ(again->startScale, start);
    // It broke in the first frame of its punch, and still comes back at full size.
    EXPECT_EQ(again->spriteRenderer->Object().LocalScale(), start);
    // These frames outlast a whole punch, so a routine left over from before the brick was parked
    // would show up as a changed scale.
    f.Frames(10);
    EXPECT_EQ(again->spriteRenderer->Object().LocalScale(), start);
}

// The first of the three shrink steps runs inside StartRoutine, so two more frames reach 90 %.
// Four further frames cover the growth back and the end of the routine. The last comparison is
// exact because a small leftover would add up over many hits.
TEST(Block, PunchShrinksToNinetyPercentAndEndsAtTheStartScale) {
    Playfield f;
    Block* brick = f.PlaceBrick(1, 1, 10);
    SceneObject& sprite = brick->spriteRenderer->Object();
    const Vec3 start = brick->startScale;
    brick->StartRoutine(brick->DOPunchScaleCoroutine(0.1f, 0.1f));
    EXPECT_LT(sprite.LocalScale().x, start.x) << "the first shrink step runs at once";
    // 0.05 s per phase: 3 frames at 60 per second.
    f.Frames(2);
    EXPECT_NEAR(sprite.LocalScale().x, start.x * 0.9f, 1e-6) << "the shrink lands exactly on 90 %";
    f.Frames(4);
    EXPECT_EQ(sprite.LocalScale(), start);
    EXPECT_EQ(f.scene.RunningRoutineCount(brick), 0u);
}

// A hit during a punch starts the running punch over: one routine, a whole punch from the latest hit, and
// the start scale at its end.
TEST(Block, AHitDuringAPunchStartsItOverAndItEndsAtTheStartScale) {
    Playfield f;
    Block* brick = f.PlaceBrick(1, 1, 10);
    SceneObject& sprite = brick->spriteRenderer->Object();
    const Vec3 start = brick->startScale;
    brick->BallHit(*f.player->balls[0]);
    // The initial step and these two frames finish the shrink at 90 %. A restart that began from
    // there would give a visibly smaller sprite than the 96.7 % expected after the second hit.
    f.Frames(2);
    brick->BallHit(*f.player->balls[0]);
    EXPECT_EQ(f.scene.RunningRoutineCount(brick), 1u);
    // A third of the shrink at once, from the start scale (the first punch stood at 90 %).
    EXPECT_NEAR(sprite.LocalScale().x, start.x * (1 - 0.1f / 3), 1e-5f) << "one step into a new shrink";
    // Four frames after the second hit the new punch is still growing back, although the first one
    // would have ended by now. This shows that the whole duration counts from the latest hit.
    f.Frames(4);
    EXPECT_EQ(f.scene.RunningRoutineCount(brick), 1u) << "still punching";
    EXPECT_LT(sprite.LocalScale().x, start.x);
    f.Frames(8);
    EXPECT_EQ(f.scene.RunningRoutineCount(brick), 0u);
    EXPECT_EQ(sprite.LocalScale(), start);
    EXPECT_EQ(brick->_count, 8);

    brick->BallHit(*f.player->balls[0]);
    EXPECT_EQ(f.scene.RunningRoutineCount(brick), 1u) << "a hit after the punch starts a new one";
    EXPECT_LT(sprite.LocalScale().x, start.x);
}

// Turns the gamma-coded channels into linear light before weighting them, since equal steps in
// stored colour are not equal steps in brightness.
double Luminance(const Rgba& c) {
    auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double Contrast(const Rgba& a, const Rgba& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every colour a brick can take (each palette colour and every blend the counts give) keeps its number
// at a contrast of 4.5:1 or more.
TEST(Block, EveryBrickColourKeepsItsNumberLegible) {
    Playfield f;
    Block* brick = f.PlaceBrick(1, 1, 1);
    const Rgba ink = brick->number->color;
    // The range runs past the count at which the last colour starts. With five colours and a step
    // of 10, for example, it ends at 55, while the last colour starts at 30.
    const int last = f.state->colorStep * int(f.state->cellColors.size()) + 5;
    for (int count = 0; count <= last; ++count) {
        SCOPED_TRACE(count);
        EXPECT_GE(Contrast(ink, brick->GetColorFromCount(count)), 4.5);
    }
    // The palette is checked separately because the counts can skip a pure colour: the blend
    // towards the second stops short of it before the third takes over.
    for (const Rgba& c : f.state->cellColors) EXPECT_GE(Contrast(ink, c), 4.5);
}

// Numbers up to four digits fit inside the drawn brick of every shape, and a triangle's number is never
// smaller than 70 % of a square's with as many digits.
TEST(Block, NumbersFitTheirBrickAndTrianglesKeepSeventyPercent) {
    const auto templates = MakeBrickTemplates();
    const float fill = 0.46f;  // half the drawn sprite (0.92 of the cell)
    for (const int count : {1, 7, 42, 99, 100, 999, 1000, 9999}) {
        float square = 0;
        for (std::size_t t = 0; t < templates.size(); ++t) {
            SCOPED_TRACE(testing::Message() << "type " << t << " count " << count);
            Scene scene;
            Block* b = scene.Instantiate(templates[t])->GetComponent<Block>();
            // The stored count and the displayed one are both set, so the layout sees the same
            // number of digits whichever it reads.
            b->_count = count;
            b->SetCount(count);
            const float h = b->number->height;
            // The width grows with the number of digits, and the height of the ink is a share of
            // the text height. Together they form the box whose four corners must stay inside the
            // brick.
            const float w = float(b->number->text.size()) * Block::kDigitWidth * h;
            const float ink = Block::kInkShare * h;
            const Vec3 at = b->number->Object().LocalPosition();
            // Turning the corners back by the brick's own angle lets one set of limits serve the
            // four triangles, instead of one for each orientation.
            const float back = -b->cornerDegrees * kDeg2Rad;
            for (const Vec2 corner : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}}) {
                const Vec2 p{at.x + corner.x * w / 2, at.y + corner.y * ink / 2};
                // In the template's base frame (right angle bottom-left, hypotenuse x + y = 0).
                const Vec2 q{p.x * std::cos(back) - p.y * std::sin(back),
                             p.x * std::sin(back) + p.y * std::cos(back)};
                // The two legs lie at -0.46. A square adds the opposite sides at 0.46, while a
                // triangle is closed by the line x + y = 0: a corner at (-0.4, 0.3) gives -0.1 and
                // is inside, and one at (-0.2, 0.3) gives 0.1 and is not.
                EXPECT_GE(q.x, -fill);
                EXPECT_GE(q.y, -fill);
                if (t == 0) {
                    EXPECT_LE(q.x, fill);
                    EXPECT_LE(q.y, fill);
                } else {
                    EXPECT_LE(q.x + q.y, 0.0f);
                }
            }
            if (t == 0) {
                // The square's height must be known before the triangles are compared with it, so
                // this relies on the square being the first template.
                square = h;
            } else {
                EXPECT_GE(h, 0.7f * square);
            }
        }
    }
}

// The position in the list must equal the brick's Type, so reordering the templates would change
// which shape a type number stands for.
TEST(Block, TemplatesCarryTypeTagLayerAndShape) {
    const char* names[] = {"Square", "Triangle", "Triangle90", "Triangle180", "Triangle270"};
    Scene scene;
    const auto templates = MakeBrickTemplates();
    ASSERT_EQ(templates.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(templates[std::size_t(i)].name, names[i]);
        EXPECT_EQ(templates[std::size_t(i)].localScale, Vec3::One());
        SceneObject* obj = scene.Instantiate(templates[std::size_t(i)]);
        EXPECT_EQ(obj->tag, "Hitable");
        EXPECT_EQ(obj->layer, BRICK_LAYER);
        Block* block = obj->GetComponent<Block>();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->Type, i);
        ASSERT_NE(block->spriteRenderer, nullptr);
        // The punch scales the sprite's object. Keeping that apart from the object with the
        // collider means that the animation does not change what the balls hit.
        EXPECT_NE(&block->spriteRenderer->Object(), obj) << "the sprite sits on a child";
        EXPECT_NE(&block->number->Object(), &block->spriteRenderer->Object());
        auto* collider = obj->GetComponent<Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->bodyType, BodyType::Static);
        if (i == 0)
            EXPECT_NE(dynamic_cast<BoxCollider2D*>(collider), nullptr);
        else
            EXPECT_NE(dynamic_cast<PolygonCollider2D*>(collider), nullptr);
    }
}

// The collider covers the same half of the cell as the drawing: a ray aimed at the centre from beyond a
// corner stops at that corner when it is filled, and only at the diagonal through the centre when it is not.
TEST(Block, TriangleCollidersMatchTheirShape) {
    struct Case {
        BrickShape shape;
        Vec2 filledCorner;  // the right-angle corner, in signs
    };
    const Case cases[] = {{BrickShape::Triangle, {-1, -1}},
                          {BrickShape::Triangle90, {1, -1}},
                          {BrickShape::Triangle180, {1, 1}},
                          {BrickShape::Triangle270, {-1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.shape));
        Scene scene;
        scene.Instantiate(MakeBrickTemplate(c.shape));
        scene.RunFrame(0.02);  // the collider takes its shape in the physics step
        auto hitPoint = [](Vec2 corner) {
            // The ray starts at 1.5 times the corner, about 2.12 from the centre, so a length of 3
            // takes it past the centre. It meets a filled corner near 0.5 in both axes.
            const RaycastHit2D hit = Physics2D::Raycast(corner * 1.5f, -corner, 3);
            EXPECT_TRUE(hit);
            return hit.point;
        };
        const Vec2 filled = hitPoint(c.filledCorner);
        EXPECT_NEAR(filled.x, c.filledCorner.x * 0.5f, 0.02);
        EXPECT_NEAR(filled.y, c.filledCorner.y * 0.5f, 0.02);
        // From the opposite, empty corner the ray crosses open space until the slanted side, which
        // passes through the centre. A collider turned the wrong way would swap this result with
        // the one above.
        const Vec2 empty = hitPoint(-c.filledCorner);
        EXPECT_NEAR(empty.x, 0, 0.02);
        EXPECT_NEAR(empty.y, 0, 0.02);
    }
}

}  // namespace
