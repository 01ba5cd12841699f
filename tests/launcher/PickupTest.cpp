/*
 * Follows pickups from the grid to their reward or their loss, for both the extra ball and the
 * diamond. Volleys fired under a pickup's column collect it, after which the tests check the
 * counters, the grid list and the pool that receives the object. An extra ball is held back until
 * the turn is handed over, and a diamond is counted at once but stored by the next save. Others
 * push a pickup onto the floor, follow its pulse through reuse and check the templates.
 */
#include "flow/GameManager.h"
#include "launcher/AddBall.h"
#include "launcher/AddDiamond.h"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "app/Templates.h"
#include "common/Services.h"
#include "flow/Utils.h"
#include "launcher/LauncherTestSupport.h"
#include "support/PlayfieldFixture.h"

using namespace Ostrelle::Common;
using namespace Ostrelle::Tarvix;
using Ostrelle::Tarvix::Testing::Playfield;

namespace {

// Captures the default logger's lines for as long as it lives.
struct LogCapture {
    // The sink writes into this stream, so the stream must exist for as long as the logger is in
    // use. The destructor puts the previous logger back before the members are destroyed.
    std::ostringstream out;
    std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    LogCapture() {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
        // The bare message pattern leaves out time and level, so the tests can search for exact
        // text. The debug level below lets the low-priority lines through as well.
        sink->set_pattern("%v");
        auto logger = std::make_shared<spdlog::logger>("capture", sink);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous); }
    std::string Text() const { return out.str(); }
};

// Looks for the object in the game's own list, which is separate from its parent in the scene. A
// pickup has to leave both when it is recycled.
bool InGrid(const Playfield& f, const SceneObject* obj) {
    return std::find(f.gm->gameObjsList.begin(), f.gm->gameObjsList.end(), obj) != f.gm->gameObjsList.end();
}

// A volley from under the pickup's column, straight up.
void FireUnder(Playfield& f, int column) {
    // Changes the launcher's x and keeps its height, so the shot runs up the centre line of the
    // column. A failed assertion here ends this helper and not the test that called it.
    const Vec3 p = f.LauncherPosition();
    f.player->Object().SetWorldPosition({f.CellCentre(column, 0).x, p.y, 0});
    f.player->EndFiring({0, 1, 0});
    ASSERT_TRUE(f.Fired());
}

TEST(Pickup, ExtraBallJoinsTheLauncherOnlyAtTheNextTurn) {
    Playfield f;
    // Higher row numbers lie nearer the floor, so the volley meets the pickup in row 5 before the
    // one in row 2. Waiting for the second to vanish therefore covers both.
    SceneObject* first = f.PlacePickup(true, 3, 5);
    SceneObject* second = f.PlacePickup(true, 3, 2);
    f.player->AddBall();  // two balls in the volley
    FireUnder(f, 3);
    ASSERT_TRUE(f.StepUntil([&] { return !second->ActiveSelf(); }, 200));
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(f.gm->ballToAddCount, 2);
    EXPECT_EQ(f.player->balls.size(), 2u) << "nothing joins during the volley";
    EXPECT_FALSE(InGrid(f, first));
    EXPECT_FALSE(InGrid(f, second));
    EXPECT_EQ(first->Parent(), f.recover->AddBallsPool);
    EXPECT_EQ(first->WorldPosition(), (Vec3{0, 0, 0}));

    ASSERT_TRUE(f.StepUntil([&] { return f.player->AllBallsStoped(); }, 1000));
    // The balls having stopped is not yet the hand-over, which needs this extra time. The two
    // balls of the volley and the two collected then make four, and the pending count returns to
    // zero.
    f.RunFor(0.6);
    EXPECT_EQ(f.player->balls.size(), 4u) << "paid out at the hand-over";
    EXPECT_EQ(f.gm->ballToAddCount, 0);
    EXPECT_EQ(f.player->nRemainingBalls->text, "x4");
}

// Counted at once, stored only with the save that takes it out of the saved grid.
TEST(Pickup, DiamondCountsAtOnceAndIsStoredWithTheNextSave) {
    Playfield f;
    SceneObject* gem = f.PlacePickup(false, 2, 4);
    EXPECT_EQ(Utils::GetCoins(), 0);
    FireUnder(f, 2);
    ASSERT_TRUE(f.StepUntil([&] { return !gem->ActiveSelf(); }, 200));
    EXPECT_EQ(Utils::GetCoins(), 1);
    // Storing the coin while the saved grid still held the diamond would let a reload pay for it
    // twice. The save therefore has to write the coin and the changed grid together.
    EXPECT_FALSE(Services::Store().HasKey("COINS")) << "not stored while the saved grid still holds it";
    f.gm->SaveData();
    // The default of -1 differs from any real count here, so a missing key cannot be mistaken for
    // a stored zero.
    EXPECT_EQ(Services::Store().GetInt("COINS", -1), 1);
    EXPECT_EQ(Utils::GetCoins(), 1);
    EXPECT_FALSE(InGrid(f, gem));
    EXPECT_EQ(gem->Parent(), f.recover->AddDiamondsPool);
    EXPECT_EQ(f.gm->ballToAddCount, 0);
    EXPECT_NEAR(f.player->balls[0]->Direction.y, 1, 1e-6) << "the ball flew through";
}

TEST(Pickup, CollisionEventNamesThePickup) {
    Playfield f;
    struct Listener {
        AddBall* got = nullptr;
        void On(AddBall* p) { got = p; }
    } listener;
    SceneObject* obj = f.PlacePickup(true, 4, 3);
    auto* pickup = obj->GetComponent<AddBall>();
    pickup->OnCollision.Add<&Listener::On>(&listener);
    FireUnder(f, 4);
    ASSERT_TRUE(f.StepUntil([&] { return !obj->ActiveSelf(); }, 200));
    EXPECT_EQ(listener.got, pickup);
}

// The grid pushes a pickup onto the floor: it goes back to its pool and pays nothing.
TEST(Pickup, OnTheFloorRecycledWithoutReward) {
    struct Case {
        bool extraBall;
        bool logs;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.extraBall ? "AddBall" : "AddDiamond");
        Playfield f;
        LogCapture log;
        // The pickup starts in the last row and must survive three steps there. Moving it down by
        // one grid step then brings it onto the floor, as an advance of the grid would.
        SceneObject* pickup = f.PlacePickup(c.extraBall, 1, f.gm->numberOfRow);
        f.Steps(3);
        ASSERT_TRUE(pickup->ActiveSelf()) << "the last row is clear of the floor";
        pickup->SetWorldPosition(pickup->WorldPosition() - Vec3{0, f.Step(), 0});
        f.Steps(2);
        EXPECT_FALSE(pickup->ActiveSelf());
        EXPECT_FALSE(InGrid(f, pickup));
        EXPECT_EQ(pickup->Parent(), c.extraBall ? f.recover->AddBallsPool : f.recover->AddDiamondsPool);
        EXPECT_EQ(f.gm->ballToAddCount, 0);
        EXPECT_EQ(Utils::GetCoins(), 0);
        // The log line is expected for the extra ball and must be absent for the diamond, so the
        // two kinds are told apart here as well as by their pools.
        EXPECT_EQ(log.Text().find("-----------------------2\n") != std::string::npos, c.logs) << log.Text();
    }
}

TEST(Pickup, PulseSwingsTheBorderAndResumesFromItsPhaseWhenReused) {
    Playfield f;
    SceneObject* obj = f.PlacePickup(true, 2, 2);
    auto* pickup = obj->GetComponent<AddBall>();
    // The value is forced before the first frame because the phase is drawn on activation. That
    // frame has zero length, so the phase can be read before the clock moves.
    Random::ForceNext(1.25);
    f.Frames(1, 0.0);  // first activation: phase and start scale
    const float phase = pickup->count;
    EXPECT_FLOAT_EQ(phase, 1.25f) << "drawn from the game's generator";
    const Vec3 start = pickup->startScale;
    EXPECT_GE(phase, 0.0f);
    EXPECT_LE(phase, kPi);
    EXPECT_EQ(start, pickup->border->LocalScale());

    f.Steps(7);
    // Seven steps add 0.14, taking the phase from 1.25 to 1.39. The border's scale is then 1 + 0.1
    // * sin(13.9), about 1.097 times its start.
    EXPECT_NEAR(pickup->count, phase + 7 * 0.02f, 1e-5);
    EXPECT_NEAR(pickup->border->LocalScale().x, start.x * (1 + 0.1f * std::sin(10 * pickup->count)), 1e-5);

    const float parked = pickup->count;
    // Parking the object and taking it out of the grid list are separate calls, and a recycled
    // pickup needs both.
    f.recover->SetInPool(obj);
    f.gm->RemoveFromGrid(obj);
    f.Steps(5);
    EXPECT_FLOAT_EQ(pickup->count, parked) << "no pulse while parked";

    SceneObject* again = f.PlacePickup(true, 5, 1);
    // The next placement must return the same object, otherwise the comparison with the parked
    // phase would mean nothing. The phase goes on from there without a new draw, and the start
    // scale stays as first recorded.
    ASSERT_EQ(again, obj);
    f.Steps(1);
    EXPECT_NEAR(pickup->count, parked + 0.02f, 1e-5) << "the clock runs on";
    EXPECT_EQ(pickup->startScale, start);
}

TEST(Pickup, TemplatesAreTaggedPickableOnThePickupLayer) {
    Scene scene;
    for (const Template& t : {MakeAddBallTemplate(), MakeAddDiamondTemplate()}) {
        SCOPED_TRACE(t.name);
        SceneObject* obj = scene.Instantiate(t);
        EXPECT_EQ(obj->tag, "Pickable");
        EXPECT_EQ(obj->layer, PICKUP_LAYER);
        auto* collider = obj->GetComponent<Collider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->bodyType, BodyType::Dynamic);
    }
    EXPECT_EQ(MakeAddBallTemplate().name, "AddBall");
    EXPECT_EQ(MakeAddDiamondTemplate().name, "AddDiamond");
    SceneObject* addBall = scene.Instantiate(MakeAddBallTemplate());
    // The border must be the child of this very instance, so that its pulse does not scale another
    // pickup's border.
    EXPECT_EQ(addBall->GetComponent<AddBall>()->border, addBall->FindChild("border"));
}

}  // namespace
