#include <gtest/gtest.h>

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
    first->localScale = Vec3::Scale(first->localScale, {gm.stepX, gm.stepX, gm.stepX});
    rec.SetInPool(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(first->Parent(), rec.AddBallsPool);
    EXPECT_EQ(first->WorldPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(first->localScale, gm.addBallTemplate.localScale);
    EXPECT_EQ(gm.GetAddBallFromPool(), first);
    EXPECT_EQ(gm.GetAddBallFromPool(), first);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->name, "AddBall");

    // Bricks come back at unit scale under the holder named for them, which is child i of BrickPools.
    for (int i = 0; i < 5; ++i) {
        auto* brick = gm.GetBlockFromPool(i);
        EXPECT_EQ(brick->name, gm.brickTemplates[std::size_t(i)].name);
        brick->SetParent(gm.gridContainer);
        brick->localScale = {3, 3, 3};
        rec.SetInPool(brick);
        EXPECT_EQ(brick->Parent(), rec.BrickPools->Child(std::size_t(i)));
        EXPECT_EQ(brick->localScale, Vec3::One());
        EXPECT_EQ(gm.GetBlockFromPool(i), brick);
    }

    // An object no pool knows is only parked where it is.
    auto* stray = f.scene.CreateObject("Stray", gm.gridContainer);
    rec.SetInPool(stray);
    EXPECT_FALSE(stray->ActiveSelf());
    EXPECT_EQ(stray->Parent(), gm.gridContainer);
}
