/*
 * Checks what the controller has laid out and configured once the fixture has brought up the
 * scene. Screen size sets the playfield width, the width sets the grid step, and walls, grid
 * container, launcher line and camera framing are checked against those. The other tests cover the
 * two ways start-up can go: mismatched brick weights stop it before any layout, and without a
 * saved game a new one begins straight away.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/Physics2D.h"
#include "flow/GameManager.h"
#include "support/GameFixture.h"

using namespace Ostrelle::Tarvix;
using Ostrelle::Common::Vec3;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// The view is 10 units high, so 450 x 800 gives a width of 10 * 450 / 800 = 5.625 and a step of
// 5.625 / 9 = 0.625. The positions below follow from these two numbers.
TEST(GameManagerStartUp, ReproducesThePortraitWorkedExample) {
    Testing::GameFixture f(450, 800);
    GameManager& gm = f.gm();
    EXPECT_TRUE(gm.startUpError.empty());
    EXPECT_NEAR(gm.stepX, 0.625f, 1e-6);
    EXPECT_EQ(gm.AllBlockProbability, 9);
    EXPECT_NEAR(gm.maxSpawnProbability, 0.6f, 1e-6);
    // The square of side 5.625 is centred in the height of 10, so its lower edge is at -5 + (10 -
    // 5.625) / 2 = -2.8125 and its upper edge, the top wall, at 2.8125.
    ExpectNear(gm.bottomLimit, {0, -2.8125f, 0}, "launcher line");
    ExpectNear(gm.topWall->Object().WorldPosition(), {0, 2.8125f, 0}, "top wall");
    EXPECT_NEAR(gm.topWall->size.x, 6.625f, 1e-4);
    EXPECT_NEAR(gm.topWall->size.y, 0.1f, 1e-6);
    ExpectNear(gm.bottomWall->Object().WorldPosition(), {0, -2.890625f, 0}, "floor");
    EXPECT_EQ(gm.bottomWall->Object().tag, "Floor");
    ExpectNear(gm.leftWall->Object().WorldPosition(), {-2.8f, 0, 0}, "left wall");
    ExpectNear(gm.rightWall->Object().WorldPosition(), {2.8f, 0, 0}, "right wall");
    EXPECT_NEAR(gm.leftWall->size.x, 0.1f, 1e-6);
    EXPECT_NEAR(gm.leftWall->size.y, 11, 1e-4);
    ExpectNear(gm.background->LocalScale(), {6.225f, 6.225f, 0}, "background scale");
    // Halfway between the top wall at 2.8125 and the floor at -2.890625.
    ExpectNear(gm.background->WorldPosition(), {0, -0.0390625f, 0}, "background");
    // The container shares the left wall's x and lies half a step below the top wall: 2.8125 -
    // 0.3125 = 2.5.
    ExpectNear(gm.gridContainer->WorldPosition(), {-2.8f, 2.5f, 0}, "grid container");

    // Cell positions are relative to the container, so its origin is added: column 6 is at -2.8 +
    // 7 * 0.625 = 1.575, and row 8 at 2.5 - 8 * 0.625 = -2.5.
    const Vec3 origin = gm.gridContainer->WorldPosition();
    EXPECT_NEAR((origin + gm.GetPositionFromModel(0, 0)).x, -2.175f, 1e-4);
    EXPECT_NEAR((origin + gm.GetPositionFromModel(6, 0)).x, 1.575f, 1e-4);
    EXPECT_NEAR((origin + gm.GetPositionFromModel(0, 0)).y, 2.5f, 1e-4);
    EXPECT_NEAR((origin + gm.GetPositionFromModel(0, 8)).y, -2.5f, 1e-4);

    // The launcher was configured from the controller.
    EXPECT_NEAR(f.player().BallScale, 0.625f, 1e-6);
    EXPECT_FLOAT_EQ(f.player().Speed, 10);
    EXPECT_FLOAT_EQ(f.player().SpawnFrequency, 0.25f);
    EXPECT_EQ(f.player().trajectoryDots.size(), 30u);
    EXPECT_NEAR(f.player().Object().LocalScale().x, 0.625f, 1e-6);
    // This subscription is how the end of a volley reaches the controller.
    EXPECT_TRUE(f.player().TurnEnded.Contains<&GameManager::OnTurnEnded>(&gm));
}

// Up to 9:16 the playfield is laid out in the whole view; a wider screen lays it out in a centred 9:16
// rectangle (5.625 x 10 world units here) and shows that between bars. Across, the view shows the playfield
// from one side wall's outer face to the other: they reach past the rectangle (by 0.0375 at 9:16, by 0.072
// at 1:2).
TEST(GameManagerStartUp, ScreensWiderThanATabletGetAPortraitPlayfield) {
    struct Case {
        int w, h;
        float visibleWidth, shownWidth;
    };
    // The shown width is 8/9 of the playfield width plus 0.7: 5.625 gives 5.7 and 5.0 gives about
    // 5.144. Only 400 x 800 is narrower than 9:16, so only it keeps its own width.
    for (const Case c : {Case{768, 1024, 5.625f, 5.7f}, Case{800, 800, 5.625f, 5.7f},
                         Case{1600, 900, 5.625f, 5.7f}, Case{600, 1000, 5.625f, 5.7f},
                         Case{450, 800, 5.625f, 5.7f}, Case{400, 800, 5.0f, 5.0f * 8 / 9 + 0.7f}}) {
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        Testing::GameFixture f(c.w, c.h);
        const GameManager& gm = f.gm();
        EXPECT_NEAR(gm.screenRect.width, c.visibleWidth, 1e-4);
        EXPECT_NEAR(gm.screenRect.height, 10, 1e-5);
        EXPECT_NEAR(gm.screenRect.x, -c.visibleWidth / 2, 1e-4);
        EXPECT_NEAR(gm.stepX, c.visibleWidth / 9, 1e-5);
        EXPECT_NEAR(gm.bottomLimit.y, -5 + (10 - c.visibleWidth) / 2, 1e-4) << "room below the grid";
        const FloatRect& framed = f.scene.camera.framed;
        EXPECT_NEAR(framed.width, c.shownWidth, 1e-4);
        EXPECT_NEAR(framed.x, -c.shownWidth / 2, 1e-4);
        EXPECT_EQ(framed.y, gm.screenRect.y);
        EXPECT_EQ(framed.height, gm.screenRect.height);
        const float aspect = float(c.w) / float(c.h);
        // orthographicSize is half the view height. At 800 x 800 the walls need just 5.7 / 1 / 2 =
        // 2.85, so 5 stands; at 450 x 800 they need 5.7 / 0.5625 / 2, about 5.067, which wins.
        EXPECT_NEAR(f.scene.camera.orthographicSize, std::max(5.0f, c.shownWidth / aspect / 2), 1e-5)
            << "the height fills the screen unless the walls need the width";
    }
}

TEST(GameManagerStartUp, MismatchedTemplatesAndWeightsStopStartUp) {
    GameSettings settings;
    // Four weights, one fewer than the brick templates.
    settings.brickProbabilities = {5, 1, 1, 1};
    Testing::GameFixture f(450, 800, nullptr, settings);
    EXPECT_EQ(f.gm().startUpError, "Cell Prefabs and Probabilities don't have the same length !");
    // A step still at 0 shows that the length check comes before the layout.
    EXPECT_EQ(f.gm().stepX, 0);
    EXPECT_TRUE(f.gm().gameObjsList.empty());
    EXPECT_FLOAT_EQ(f.player().Object().LocalScale().x, 1) << "the launcher was never configured";
    EXPECT_EQ(f.gm().nTurn, 0) << "no game started";
}

TEST(GameManagerStartUp, NoSavedGameStartsANewGameAtOnce) {
    Testing::GameFixture f;
    EXPECT_EQ(f.gm().nTurn, 1);
    EXPECT_EQ(f.gm().nScore, 0);
    EXPECT_EQ(f.gm().ballCost, 3);
    EXPECT_EQ(f.player().balls.size(), 1u);
    EXPECT_TRUE(f.player().Object().ActiveSelf());
    EXPECT_EQ(f.gm().eventTimes, 1);
}

}  // namespace
