/*
 * Checks how the controller fills a row: which brick template is picked, whether a cell gets a
 * brick, a pickup or nothing, where a pickup lands, and how the range of brick numbers grows with
 * the turn. The fixture empties the grid list before each test, so what a test finds in
 * gameObjsList came from its own calls. Where an exact outcome matters, draws are forced before
 * the creating call; the last test leaves them random.
 */
#include <gtest/gtest.h>

#include "common/Random.h"
#include "flow/Constants.h"
#include "flow/GameManager.h"
#include "launcher/AddBall.h"
#include "launcher/AddDiamond.h"
#include "launcher/Block.h"
#include "support/GameFixture.h"

using namespace Ostrelle::Tarvix;
using Ostrelle::Common::Random;

namespace {

// A scene whose controller is set up but has not started a game, so rows can be made by hand.
struct Rows : ::testing::Test {
    Testing::GameFixture f;
    void SetUp() override {
        GameManager& gm = f.gm();
        // Objects are switched off before the clear, because the list is how this loop reaches
        // them.
        for (auto* o : gm.gameObjsList) o->SetActive(false);
        gm.gameObjsList.clear();
        // With both bounds at 1, the forced number draw of 1 is the only value in range.
        gm.currentMinCellCount = gm.currentMaxCellCount = 1;
    }
};

// The weights add up to 9, so draws run from 0 to 8. A template is taken when the draw is at most
// the running sum: 5 still gives template 0, 6 gives 1 and 8 gives 3, while template 4 would need
// a 9.
TEST_F(Rows, TemplateWalkChoosesTheFirstTemplateForSixOfNineDraws) {
    const int expected[9] = {0, 0, 0, 0, 0, 0, 1, 2, 3};  // weights 5, 1, 1, 1, 1: the last never
    for (int r = 0; r < 9; ++r) {
        Random::ForceNext(r);  // template draw
        Random::ForceNext(1);  // number draw
        f.gm().CreateBrick(r % 7, 0);
        Block* b = f.gm().gameObjsList.back()->GetComponent<Block>();
        EXPECT_EQ(b->Type, expected[r]) << "r=" << r;
        EXPECT_EQ(f.gm().gameObjsList.back()->name, f.gm().brickTemplates[std::size_t(expected[r])].name);
    }
}

TEST_F(Rows, CellOutcomesUseStrictTests) {
    GameManager& gm = f.gm();
    struct Case {
        float brick, powerUp, empty, draw;
        const char* outcome;  // "brick", "pickup" or "empty"
    };
    const Case cases[] = {
        {0.3f, 0.1f, 0.2f, 0.0f, "brick"},
        {0.3f, 0.1f, 0.2f, 0.3f, "pickup"},  // equal to the brick weight: not a brick
        {0.3f, 0.1f, 0.2f, 0.4f, "empty"},   // equal to brick + pickup: empty
        {0.3f, 0.1f, 0.0f, 0.4f, "empty"},   // a draw equal to the total leaves the cell empty
        {0.0f, 0.0f, 0.0f, 0.0f, "empty"},   // all weights 0
    };
    for (const Case& c : cases) {
        gm.gameObjsList.clear();
        gm.brickProbability = c.brick;
        gm.powerUpProbability = c.powerUp;
        gm.emptyProbabilty = c.empty;
        // The total must follow the three weights by hand, since start-up set it for the old ones.
        gm.maxSpawnProbability = c.brick + c.powerUp + c.empty;
        // One column makes the row a single cell, so the first list entry, if there is one, is the
        // whole outcome.
        gm.numberOfColumn = 1;
        Random::ForceNext(c.draw);
        Random::ForceNext(0);  // template / pickup kind
        Random::ForceNext(1);  // number
        gm.CreateLine();
        std::string got = "empty";
        if (!gm.gameObjsList.empty())
            got = gm.gameObjsList[0]->tag == Constants::HITABLE_TAG ? "brick" : "pickup";
        EXPECT_EQ(got, c.outcome) << "draw " << c.draw;
    }
}

TEST_F(Rows, PickupKindAndPlacement) {
    GameManager& gm = f.gm();
    gm.addBallProbability = 1;
    Random::ForceNext(1.0);  // a draw of exactly 1 is still a diamond
    gm.CreatePowerUp(2, 0);
    Random::ForceNext(0.99);
    gm.CreatePowerUp(3, 0);
    ASSERT_EQ(gm.gameObjsList.size(), 2u);
    EXPECT_NE(gm.gameObjsList[0]->GetComponent<AddDiamond>(), nullptr);
    EXPECT_NE(gm.gameObjsList[1]->GetComponent<Ostrelle::Tarvix::AddBall>(), nullptr);
    const auto p = gm.gameObjsList[1]->LocalPosition();
    // Column 3 sits four steps from the container's origin, as x is (column + 1) * stepX.
    EXPECT_NEAR(p.x, gm.stepX * 4, 1e-5);
    EXPECT_NEAR(p.y, 0, 1e-6);
    EXPECT_EQ(gm.gameObjsList[1]->Parent(), gm.gridContainer);
}

TEST_F(Rows, NumberRangeByTurn) {
    GameManager& gm = f.gm();
    gm.currentMinCellCount = gm.currentMaxCellCount = gm.startMinCellCount;
    struct Row {
        int turn, min, max;
    };
    const Row table[] = {{1, 1, 1}, {2, 1, 3},  {3, 1, 5},  {4, 1, 7},
                         {5, 2, 9}, {6, 2, 11}, {7, 2, 13}, {8, 2, 15}};
    for (const Row& r : table) {
        gm.nTurn = r.turn;
        EXPECT_EQ(gm.currentMinCellCount, r.min) << "turn " << r.turn;
        EXPECT_EQ(gm.currentMaxCellCount, r.max) << "turn " << r.turn;
        // Integer division raises the minimum every fourth turn: turn 4 gives 1 + 3 / 4 = 1, turn
        // 5 gives 1 + 4 / 4 = 2.
        EXPECT_EQ(gm.currentMinCellCount, 1 + (r.turn - 1) / 4);
        EXPECT_EQ(gm.currentMaxCellCount, 2 * r.turn - 1);
        gm.UpgradeDifficulty();
    }
    // The loop's last upgrade ran after turn 8, so these are the bounds for turn 9.
    EXPECT_EQ(gm.currentMinCellCount, 3);
    EXPECT_EQ(gm.currentMaxCellCount, 17);
}

TEST_F(Rows, BrickNumberDrawIncludesBothBounds) {
    GameManager& gm = f.gm();
    gm.currentMinCellCount = 2;
    gm.currentMaxCellCount = 9;
    for (int i = 0; i < 300; ++i) {
        gm.CreateBrick(i % 7, 0);
        const int n = gm.gameObjsList.back()->GetComponent<Block>()->_count;
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 9);
        // A switched-off brick stays in gameObjsList, which lets the loop below read its number.
        gm.gameObjsList.back()->SetActive(false);
    }
    bool sawMax = false, sawMin = false;
    for (auto* o : gm.gameObjsList) {
        sawMax |= o->GetComponent<Block>()->_count == 9;
        sawMin |= o->GetComponent<Block>()->_count == 2;
    }
    EXPECT_TRUE(sawMax && sawMin);
}

}  // namespace
