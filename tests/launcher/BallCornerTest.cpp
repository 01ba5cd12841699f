#include <gtest/gtest.h>

#include "flow/GameState.h"
#include "launcher/Ball.h"
#include "launcher/Player.h"
#include "support/GameFixture.h"

using namespace Ostrelle::Tarvix;
using Ostrelle::Common::Vec3;

// Seen in play: a ball bouncing off the left wall just under the top wall was turned into the top wall,
// closer than one step; the wall is thinner than a step, so the ball used to leave the playfield for good.
TEST(BallCorner, ABounceIntoTheOtherWallStaysInsideThePlayfield) {
    Testing::GameFixture f;
    f.Frame(30);
    for (auto* o : f.state().gameObjsList) o->SetActive(false);
    f.state().gameObjsList.clear();

    struct Case {
        Vec3 at, dir;
    };
    const Case cases[] = {
        {{-2.649240f, 2.653710f, 0}, {-0.794429f, 0.607357f, 0}},  // top-left corner
        {{2.649240f, 2.653710f, 0}, {0.794429f, 0.607357f, 0}},    // top-right corner
    };
    for (const Case& c : cases) {
        Ball& ball = *f.player().balls[0];
        ball.Object().SetWorldPosition(c.at);
        ball.Object().SetActive(true);
        ball.Direction = c.dir;
        ball.Speed = 10;
        bool inside = true;
        for (int i = 0; i < 40 && ball.Object().ActiveSelf(); ++i) {
            f.Frame();
            const Vec3 p = ball.Object().WorldPosition();
            inside &= p.x > -2.75f && p.x < 2.75f && p.y < 2.7625f;
        }
        EXPECT_TRUE(inside);
        EXPECT_LT(ball.Direction.y, 0) << "on its way down again";
        ball.Object().SetActive(false);
    }
}
