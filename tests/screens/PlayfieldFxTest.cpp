// A broken brick bursts into pieces of its own colour that fade and are gone after their life, a collected
// pickup floats an outlined "+1" that rises inside its own cell and goes, both from pools that never grow; a
// hit flashes the brick white for the length of its punch; and none of it touches the game.
#include "screens/PlayfieldFx.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Random.h"
#include "common/Services.h"
#include "flow/GameDataManager.h"
#include "flow/Utils.h"
#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::Playfield;

namespace {

// A volley from under a column, straight up.
void FireUnder(Playfield& f, int column) {
    const Vec3 p = f.LauncherPosition();
    f.player->Object().SetWorldPosition({f.CellCentre(column, 0).x, p.y, 0});
    f.player->EndFiring({0, 1, 0});
    ASSERT_TRUE(f.Fired());
}

std::vector<SceneObject*> ActiveChildren(const SceneObject& holder, const std::string& name) {
    std::vector<SceneObject*> found;
    for (const auto& child : holder.Children())
        if (child->name == name && child->ActiveSelf()) found.push_back(child.get());
    return found;
}

float Alpha(const SceneObject* piece) { return piece->GetComponent<SpriteRenderer>()->color.a; }

TEST(PlayfieldFx, ABrokenBrickBurstsIntoPiecesThatFadeAndAreGoneAfterTheirLife) {
    Playfield f;
    PlayfieldFx& fx = *PlayfieldFx::instance;
    Block* brick = f.PlaceBrick(3, 4, 1);
    const Vec3 at = brick->Object().WorldPosition();
    EXPECT_EQ(fx.LivePieces(), 0);
    FireUnder(f, 3);
    ASSERT_TRUE(f.StepUntil([&] { return !brick->Object().ActiveSelf(); }, 200));

    const std::vector<SceneObject*> burst = ActiveChildren(fx.Object(), "Piece");
    ASSERT_EQ(int(burst.size()), fx.piecesPerBurst);
    EXPECT_EQ(fx.LivePieces(), fx.piecesPerBurst);
    std::vector<float> alpha, distance;
    int ownColour = 0;
    for (SceneObject* piece : burst) {
        EXPECT_LT(Vec3::Distance(piece->WorldPosition(), at), f.Step()) << "starts at the brick";
        EXPECT_GT(Alpha(piece), 0.9f * brick->Color().a);
        const Rgba c = piece->GetComponent<SpriteRenderer>()->color, b = brick->Color();
        ownColour += c.r == b.r && c.g == b.g && c.b == b.b;
        alpha.push_back(Alpha(piece));
        distance.push_back(Vec3::Distance(piece->WorldPosition(), at));
    }
    EXPECT_GE(2 * ownColour, int(burst.size())) << "most pieces in the brick's own colour";

    // Flying apart, shrinking, then fading. Every piece lives between 0.8 and 1.2 of the burst's life.
    const double life = fx.pieceLife;
    std::vector<float> scale;
    for (SceneObject* piece : burst) scale.push_back(piece->LocalScale().x);
    f.RunFor(0.5 * life);
    for (std::size_t i = 0; i < burst.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(burst[i]->ActiveSelf());
        EXPECT_LT(burst[i]->LocalScale().x, scale[i]);
        EXPECT_GT(Alpha(burst[i]), 0);
        EXPECT_GT(Vec3::Distance(burst[i]->WorldPosition(), at), distance[i] + 0.2f * f.Step());
    }
    f.RunFor(0.25 * life);
    EXPECT_EQ(fx.LivePieces(), fx.piecesPerBurst) << "none goes before 0.8 of its life";
    for (std::size_t i = 0; i < burst.size(); ++i) EXPECT_LT(Alpha(burst[i]), alpha[i]) << "fading, " << i;
    f.RunFor(0.5 * life);
    EXPECT_EQ(fx.LivePieces(), 0);
    EXPECT_TRUE(ActiveChildren(fx.Object(), "Piece").empty()) << "a spent piece is hidden";
}

// The pieces are made once: a storm of bursts reuses the oldest, the scene never grows, and the newest
// burst is always whole where it was asked for.
TEST(PlayfieldFx, BurstsReuseAFixedPoolOfPieces) {
    Playfield f;
    PlayfieldFx& fx = *PlayfieldFx::instance;
    const std::size_t children = fx.Object().ChildCount();
    ASSERT_EQ(int(fx.PieceObjects().size()), fx.pieceCount);
    const int bursts = 3 * fx.pieceCount / fx.piecesPerBurst + 1;
    for (int i = 0; i < bursts; ++i) {
        const Vec3 at = f.CellCentre(i % 7, i % 9);
        fx.Burst(at, Rgba::Hex(0x2A9DF4), f.Step());
        f.Frames(1);
        EXPECT_LE(fx.LivePieces(), fx.pieceCount);
        int near = 0;
        for (SceneObject* piece : fx.PieceObjects())
            near += piece->ActiveSelf() && Vec3::Distance(piece->WorldPosition(), at) < 0.5f * f.Step();
        EXPECT_EQ(near, fx.piecesPerBurst) << "burst " << i;
    }
    EXPECT_EQ(fx.LivePieces(), fx.pieceCount) << "every piece in use, none added";
    EXPECT_EQ(fx.Object().ChildCount(), children);
    EXPECT_EQ(int(fx.PieceObjects().size()), fx.pieceCount);
    f.RunFor(1.2 * fx.pieceLife + 0.05);
    EXPECT_EQ(fx.LivePieces(), 0);
}

TEST(PlayfieldFx, ACollectedPickupFloatsAPlusOneThatRisesAndGoes) {
    for (const bool extraBall : {true, false}) {
        SCOPED_TRACE(extraBall ? "extra ball" : "diamond");
        Playfield f;
        PlayfieldFx& fx = *PlayfieldFx::instance;
        SceneObject* pickup = f.PlacePickup(extraBall, 2, 4);
        const Vec3 at = pickup->WorldPosition();
        FireUnder(f, 2);
        ASSERT_TRUE(f.StepUntil([&] { return !pickup->ActiveSelf(); }, 200));

        const std::vector<SceneObject*> shown = ActiveChildren(fx.Object(), "PlusOne");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(fx.LiveFloats(), 1);
        const TextLabel& label = *shown[0]->GetComponent<TextLabel>();
        EXPECT_EQ(label.text, "+1");
        EXPECT_NEAR(shown[0]->WorldPosition().x, at.x, 1e-4);
        EXPECT_NEAR(shown[0]->WorldPosition().y, at.y, 0.1f * f.Step()) << "from the pickup's cell";
        EXPECT_GT(label.height, 0.3f * f.Step()) << "readable beside the pickup";
        EXPECT_GT(label.outline.a, 0.9f) << "outlined, so it reads on a brick's colour too";
        const Block* neighbour = f.PlaceBrick(2, 5, 9);  // the cell above the pickup's
        EXPECT_GT(label.order, neighbour->number->order) << "drawn after every brick and its number";
        // Its top never passes the cell's top edge, where the number above would begin.
        auto top = [&] { return shown[0]->WorldPosition().y + label.height / 2; };
        const float cellTop = at.y + f.Step() / 2 + 1e-4f;

        float y = shown[0]->WorldPosition().y;
        f.RunFor(0.4 * fx.floatLife);
        EXPECT_GT(shown[0]->WorldPosition().y, y + 0.1f * f.Step());
        EXPECT_LE(top(), cellTop);
        EXPECT_FLOAT_EQ(label.color.a, 1) << "full strength for the first half";
        y = shown[0]->WorldPosition().y;
        f.RunFor(0.4 * fx.floatLife);
        EXPECT_GT(shown[0]->WorldPosition().y, y);
        EXPECT_LE(top(), cellTop);
        EXPECT_LT(label.color.a, 1) << "fading";
        f.RunFor(0.2 * fx.floatLife + 0.05);
        EXPECT_EQ(fx.LiveFloats(), 0);
        EXPECT_FALSE(shown[0]->ActiveSelf());
    }
}

// The flash is the brick's shape in white over its sprite: lit by the hit, out by the end of the punch (six
// frames), and gone at once when the brick breaks; the brick's colour underneath changes as without it.
TEST(PlayfieldFx, AHitFlashesTheBrickWhiteUntilItsPunchEnds) {
    Playfield f;
    Block* brick = f.PlaceBrick(3, 4, 4);
    ASSERT_NE(brick->flash, nullptr);
    EXPECT_EQ(brick->flash->shape, brick->spriteRenderer->shape);
    EXPECT_EQ(brick->flash->Object().Parent(), &brick->spriteRenderer->Object()) << "punched with the sprite";
    EXPECT_GT(brick->flash->order, brick->spriteRenderer->order);
    EXPECT_EQ(brick->flash->color.a, 0) << "unlit before a hit";
    brick->BallHit(*f.player->balls[0]);
    EXPECT_EQ(brick->Color(), brick->GetColorFromCount(3)) << "the colour change stands underneath";
    std::vector<float> alpha{brick->flash->color.a};
    for (int frame = 0; frame < 6; ++frame) {
        f.Frames(1);
        alpha.push_back(brick->flash->color.a);
    }
    EXPECT_GE(alpha.front(), 0.5f) << "bright at the hit";
    for (std::size_t i = 1; i < alpha.size(); ++i) EXPECT_LT(alpha[i], alpha[i - 1]) << "frame " << i;
    EXPECT_EQ(alpha.back(), 0) << "out when the punch ends";
    EXPECT_EQ(f.scene.RunningRoutineCount(brick), 0u);

    // A second hit mid-punch lights it again; a breaking hit leaves nothing lit for the pool.
    brick->BallHit(*f.player->balls[0]);
    f.Frames(3);
    brick->BallHit(*f.player->balls[0]);
    EXPECT_GE(brick->flash->color.a, 0.5f);
    f.Frames(1);
    brick->BallHit(*f.player->balls[0]);
    ASSERT_FALSE(brick->Object().ActiveSelf());
    EXPECT_EQ(brick->flash->color.a, 0);
}

struct Outcome {
    std::string saved;
    int score, coins, ballsToAdd;
    int nextDraw;
    int piecesSeen = 0, floatsSeen = 0;
};

// A slanted volley of five balls through one-hit bricks and pickups, played to the next turn.
Outcome PlayVolley(bool withFx) {
    Playfield f;
    if (!withFx) {
        PlayfieldFx::instance->Object().SetActive(false);
        PlayfieldFx::instance = nullptr;
    }
    for (int c = 0; c < 7; ++c) f.PlaceBrick(c, 3 + c % 3, 1 + c % 2, c % 5);
    f.PlacePickup(true, 1, 1);
    f.PlacePickup(false, 4, 2);
    f.PlacePickup(true, 5, 6);
    for (int i = 0; i < 4; ++i) f.player->AddBall();
    f.player->EndFiring({0.45f, 1, 0});
    EXPECT_TRUE(f.Fired());
    Outcome out{};
    f.StepUntil(
        [&] {
            if (PlayfieldFx* fx = PlayfieldFx::instance) {
                out.piecesSeen = std::max(out.piecesSeen, fx->LivePieces());
                out.floatsSeen = std::max(out.floatsSeen, fx->LiveFloats());
            }
            return f.player->AllBallsStoped();
        },
        3000);
    f.RunFor(1.0);  // the grid slides, a row is made, the turn is saved and the launcher handed over
    EXPECT_TRUE(f.Listening());
    out.saved = Services::Store().GetString(GameDataManager::kDataName, "");
    out.score = f.state->nScore;
    out.coins = Utils::GetCoins();
    out.ballsToAdd = int(f.player->balls.size());
    out.nextDraw = Random::Range(0, 1 << 30);
    return out;
}

// The effects are a look only: they draw no random numbers and change nothing the game keeps, so the same
// volley ends the same with them and without them (and so at any speed the frames are run at).
TEST(PlayfieldFx, AVolleyEndsTheSameWithAndWithoutTheEffects) {
    const Outcome shown = PlayVolley(true);
    const Outcome bare = PlayVolley(false);
    EXPECT_GT(shown.piecesSeen, 0) << "bricks broke";
    EXPECT_GT(shown.floatsSeen, 0) << "pickups were collected";
    ASSERT_FALSE(shown.saved.empty());
    EXPECT_EQ(shown.saved, bare.saved);
    EXPECT_EQ(shown.score, bare.score);
    EXPECT_EQ(shown.coins, bare.coins);
    EXPECT_EQ(shown.ballsToAdd, bare.ballsToAdd);
    EXPECT_EQ(shown.nextDraw, bare.nextDraw);
}

}  // namespace
