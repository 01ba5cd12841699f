#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/Physics2D.h"
#include "flow/GameManager.h"
#include "flow/Recover.h"
#include "support/GameFixture.h"

using namespace Ostrelle::Tarvix;
using Ostrelle::Common::Vec3;

TEST(Pools, HandBackTheSameObjectAndRestoreTemplateScale) {
    Testing::GameFixture f;
    GameManager& gm = f.gm();
    Recover& rec = *Recover::Instance;

    // Two takes without moving the first out of the holder hand out the same object.
    auto* first = gm.GetAddBallFromPool();
    first->SetLocalScale(Vec3::Scale(first->LocalScale(), {gm.stepX, gm.stepX, gm.stepX}));
    rec.SetInPool(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), rec.AddBallsPool);
    EXPECT_EQ(first->WorldPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(first->LocalScale(), gm.addBallTemplate.localScale);
    EXPECT_EQ(gm.GetAddBallFromPool(), first);
    EXPECT_EQ(gm.GetAddBallFromPool(), first);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->name, "AddBall");

    // Bricks come back at unit scale under the holder named for them, which is child i of BrickPools.
    for (int i = 0; i < 5; ++i) {
        auto* brick = gm.GetBlockFromPool(i);
        EXPECT_EQ(brick->name, gm.brickTemplates[std::size_t(i)].name);
        brick->SetParent(gm.gridContainer);
        brick->SetLocalScale({3, 3, 3});
        rec.SetInPool(brick);
        EXPECT_EQ(brick->Parent(), rec.BrickPools->Child(std::size_t(i)));
        EXPECT_EQ(brick->LocalScale(), Vec3::One());
        EXPECT_EQ(gm.GetBlockFromPool(i), brick);
    }

    // An object no pool knows is only parked where it is.
    auto* stray = f.scene.CreateObject("Stray", gm.gridContainer);
    rec.SetInPool(stray);
    EXPECT_FALSE(stray->ActiveSelf());
    EXPECT_EQ(stray->Parent(), gm.gridContainer);
}

TEST(Pools, AGridsWorthOfEachKindIsMadeAheadAndTakenBeforeAnyNewCopy) {
    Testing::GameFixture f;
    GameManager& gm = f.gm();
    Recover& rec = *Recover::Instance;
    const std::size_t cells = std::size_t((gm.numberOfRow + 1) * gm.numberOfColumn);
    Ostrelle::Common::SceneObject* ahead = f.scene.Find("MadeAhead");
    ASSERT_NE(ahead, nullptr);
    EXPECT_FALSE(ahead->ActiveSelf());
    ASSERT_EQ(ahead->ChildCount(), gm.brickTemplates.size() + 2);

    // Each kind: made ahead, in the grid, or back in its pool, a grid's worth in all.
    std::vector<const Ostrelle::Common::Template*> kinds;
    std::vector<Ostrelle::Common::SceneObject*> pools;
    for (std::size_t i = 0; i < gm.brickTemplates.size(); ++i) {
        kinds.push_back(&gm.brickTemplates[i]);
        pools.push_back(rec.BrickPools->Child(i));
    }
    kinds.push_back(&gm.addBallTemplate);
    pools.push_back(rec.AddBallsPool);
    kinds.push_back(&gm.addCoinTemplate);
    pools.push_back(rec.AddDiamondsPool);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        const auto inGrid = std::count_if(gm.gameObjsList.begin(), gm.gameObjsList.end(),
                                          [&](auto* o) { return o->name == kinds[k]->name; });
        EXPECT_EQ(ahead->Child(k)->ChildCount() + std::size_t(inGrid) + pools[k]->ChildCount(), cells)
            << kinds[k]->name;
    }

    // The squares made ahead come out awake and named for the template; only then is a copy made anew.
    Ostrelle::Common::SceneObject* stock = ahead->Child(0);
    std::set<Ostrelle::Common::SceneObject*> madeAhead;
    for (const auto& c : stock->Children()) madeAhead.insert(c.get());
    while (rec.SquarePool->ChildCount() > 0) gm.GetBlockFromPool(0)->SetParent(gm.gridContainer);
    const std::size_t waiting = stock->ChildCount();
    for (std::size_t i = 0; i < waiting; ++i) {
        auto* brick = gm.GetBlockFromPool(0);
        EXPECT_TRUE(madeAhead.count(brick));
        EXPECT_EQ(brick->name, "Square");
        EXPECT_TRUE(brick->ActiveInHierarchy());
        EXPECT_NE(brick->GetComponent<Ostrelle::Common::BoxCollider2D>()->body(), nullptr);
        brick->SetParent(gm.gridContainer);
    }
    EXPECT_EQ(stock->ChildCount(), 0u);
    auto* fresh = gm.GetBlockFromPool(0);
    EXPECT_FALSE(madeAhead.count(fresh));
    EXPECT_EQ(fresh->name, "Square");
}

TEST(Pools, TheLauncherMakesBallsAheadInChunksThatDoubleItsCapacity) {
    Testing::GameFixture f;
    Player& player = f.player();
    ASSERT_EQ(player.balls.size(), 1u);
    EXPECT_EQ(player.balls.size() + player.SpareBalls(), Player::kFirstSpareBalls);

    // A ball added comes from the spares.
    player.AddBall();
    EXPECT_EQ(player.balls.size() + player.SpareBalls(), Player::kFirstSpareBalls);

    // Spares enough: nothing is made. Short of them: the capacity at least doubles.
    const std::size_t spares = player.SpareBalls();
    player.MakeBallsAhead(spares - 1);
    EXPECT_EQ(player.SpareBalls(), spares);
    player.MakeBallsAhead(spares);
    EXPECT_EQ(player.balls.size() + player.SpareBalls(), 2 * Player::kFirstSpareBalls);
}
