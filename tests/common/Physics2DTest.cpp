/*
 * Places colliders in a scene, runs frames and checks what ray casts hit and which trigger
 * contacts are reported. A change to an object is looked for only after the next RunFrame, so the
 * tests go in the order move, run a frame, cast. Raycast takes no scene, which is why each test
 * keeps just one alive. Contacts are read from Touches components, which list the other object's
 * name at each beginning contact.
 */
#include "common/Physics2D.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/Scene.h"

using namespace Ostrelle::Common;

namespace {

constexpr float kStep = 0.02f;

// Fields are written directly here because no frame has run yet; the tests use SetSize and
// SetLayer for later changes. The size is the full width and height, so a box of 1 at x = 2
// reaches from 1.5 to 2.5.
BoxCollider2D* Box(Scene& scene, const char* name, Vec3 at, int layer, Vec2 size = {1, 1}) {
    SceneObject* o = scene.CreateObject(name);
    o->SetWorldPosition(at);
    o->layer = layer;
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
}

// Keeps repeats and order, so a contact reported twice shows up as a second entry.
struct Touches : Component {
    std::vector<std::string> met;
    void OnTriggerEnter(Collider2D& other) override { met.push_back(other.Object().name); }
};

TEST(Physics2D, ClosestHitAcrossLayersWithWorldUnitsBack) {
    Scene scene;
    Box(scene, "far", {5, 0, 0}, 3);
    Box(scene, "near", {2, 0, 0}, 9);
    // It reaches from 0.9 to 1.1, in front of the other two, so only the mask can keep the ray
    // from stopping at it.
    Box(scene, "nearest but masked", {1, 0, 0}, 8, {0.2f, 1});
    scene.RunFrame(kStep);

    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10, ~LayerBit(8));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.object->name, "near");
    EXPECT_NEAR(hit.point.x, 1.5f, 1e-4);
    EXPECT_NEAR(hit.point.y, 0, 1e-4);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4);
    // The fraction is the distance over the ray's length: 1.5 / 10 = 0.15.
    EXPECT_NEAR(hit.fraction, 0.15f, 1e-5);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5);

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerBit(3)).object->name, "far");
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10).object->name, "nearest but masked");
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.4f, ~LayerBit(8))) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10)) << "no direction";
    EXPECT_FALSE(Physics2D::Raycast({2, 0}, {1, 0}, 10, LayerBit(9))) << "starts inside";
}

TEST(Physics2D, CastsFollowMovesActivationLayersAndDestruction) {
    Scene scene;
    BoxCollider2D* box = Box(scene, "box", {3, 0, 0}, 9);
    SceneObject& obj = box->Object();
    scene.RunFrame(kStep);
    // The ray runs along y = 0 from the origin, 10 units to the right; each change below moves the
    // box onto or off that line.
    auto hits = [](std::uint32_t mask) { return bool(Physics2D::Raycast({0, 0}, {1, 0}, 10, mask)); };
    ASSERT_TRUE(hits(LayerBit(9)));

    obj.SetWorldPosition({3, 5, 0});
    scene.RunFrame(kStep);
    EXPECT_FALSE(hits(LayerBit(9))) << "moved away";
    EXPECT_TRUE(Physics2D::Raycast({0, 5}, {1, 0}, 10, LayerBit(9)));

    obj.SetWorldPosition({3, 0, 0});
    obj.SetActive(false);
    scene.RunFrame(kStep);
    EXPECT_FALSE(hits(LayerBit(9))) << "inactive";
    obj.SetActive(true);
    scene.RunFrame(kStep);
    EXPECT_TRUE(hits(LayerBit(9)));

    obj.SetLayer(4);
    scene.RunFrame(kStep);
    EXPECT_FALSE(hits(LayerBit(9))) << "left its old layer";
    EXPECT_TRUE(hits(LayerBit(4)));

    box->SetSize({1, 0.2f});
    // Both changes must arrive for the ray to miss: 0.2 high around y = 0.3 covers 0.2 to 0.4,
    // while the old height of 1 would cover -0.2 to 0.8 and still be hit.
    obj.SetWorldPosition({3, 0.3f, 0});
    scene.RunFrame(kStep);
    EXPECT_FALSE(hits(LayerBit(4))) << "resized and moved off the ray";

    obj.SetWorldPosition({3, 0, 0});
    scene.RunFrame(kStep);
    ASSERT_TRUE(hits(LayerBit(4)));
    scene.Destroy(&obj);
    scene.RunFrame(kStep);
    EXPECT_FALSE(hits(kAllLayers)) << "destroyed";
}

TEST(Physics2D, TriggerContactBeginsOnceBetweenDynamicAndStatic) {
    Scene scene;
    Box(scene, "wall", {0, 0, 0}, 0, {0.1f, 2});
    SceneObject* mover = scene.CreateObject("mover");
    mover->SetWorldPosition({-1, 0, 0});
    auto* circle = mover->AddComponent<CircleCollider2D>();
    circle->radius = 0.05f;
    circle->bodyType = BodyType::Dynamic;
    auto* touches = mover->AddComponent<Touches>();
    scene.RunFrame(kStep);
    for (int i = 0; i < 20; ++i) {
        mover->SetWorldPosition(mover->WorldPosition() + Vec3{0.05f, 0, 0});
        scene.RunFrame(kStep);
    }
    // The wall's face is at -0.05 and the radius is 0.05, so contact begins near x = -0.1 and
    // lasts until the mover stops at about 0. Several frames overlap, but there is one entry.
    EXPECT_EQ(touches->met, (std::vector<std::string>{"wall"}));
}

TEST(Physics2D, NormalOfATrianglesLongSide) {
    Scene scene;
    SceneObject* o = scene.CreateObject("triangle");
    // The scale doubles the corners to (-1, -1), (1, -1) and (-1, 1), so the long side runs
    // through the origin. The normal has to come out with length 1 despite the scale.
    o->SetLocalScale({2, 2, 1});
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}};
    scene.RunFrame(kStep);
    // From the upper right, straight at the hypotenuse x + y = 0.
    const RaycastHit2D hit = Physics2D::Raycast({2, 2}, {-1, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.normal.x, 0.70710678f, 1e-4);
    EXPECT_NEAR(hit.normal.y, 0.70710678f, 1e-4);
    EXPECT_NEAR(hit.point.x, 0, 1e-4);
    EXPECT_NEAR(hit.point.y, 0, 1e-4);
}

// A probe (a ball) finds its own contacts: only with colliders that take triggers, once per touch, again
// after it has left and come back, and never with a collider that is gone; through the trees or a grid.
class ProbeContacts : public ::testing::TestWithParam<std::uint32_t> {};

// Runs once for each mask listed below, and the contacts must be the same each time.
TEST_P(ProbeContacts, BeginOncePerTouch) {
    Scene scene;
    scene.Physics().SetGrid({-4, -4}, 0.5f, 16, 16, GetParam());
    BoxCollider2D* floor = Box(scene, "floor", {0, 0, 0}, 0, {0.1f, 2});
    floor->bodyType = BodyType::Dynamic;
    BoxCollider2D* wall = Box(scene, "wall", {1, 0, 0}, 0, {0.1f, 2});
    wall->triggers = false;
    BoxCollider2D* pickup = Box(scene, "pickup", {2, 0, 0}, 10, {0.2f, 0.2f});
    pickup->bodyType = BodyType::Dynamic;
    auto* pickupTouches = pickup->Object().AddComponent<Touches>();

    SceneObject* ball = scene.CreateObject("ball");
    ball->layer = 8;
    // The ball starts clear of the floor, so that its first touch comes from a move.
    ball->SetWorldPosition({-0.5f, 0, 0});
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->radius = 0.05f;
    circle->probe = true;
    auto* touches = ball->AddComponent<Touches>();
    scene.RunFrame(kStep);

    auto moveTo = [&](float x) {
        ball->SetWorldPosition({x, 0, 0});
        scene.RunFrame(kStep);
    };
    // The ball overlaps the floor while its centre is within 0.1 of it, a stretch of 0.2, so steps
    // of 0.05 cannot jump over it. The walk ends at about 2.5, clear of the pickup, whose reach
    // ends at 2.15.
    for (float x = -0.5f; x <= 2.5f; x += 0.05f) moveTo(x);
    EXPECT_EQ(touches->met, (std::vector<std::string>{"floor", "pickup"})) << "the wall takes no triggers";
    EXPECT_EQ(pickupTouches->met, (std::vector<std::string>{"ball"})) << "both sides hear of it";

    moveTo(0);
    moveTo(0.02f);
    EXPECT_EQ(touches->met.size(), 3u) << "back on the floor: a new touch, once";

    ball->SetActive(false);
    // A frame has to pass while the ball is off, which ends the old touch.
    moveTo(0);
    ball->SetActive(true);
    moveTo(0);
    EXPECT_EQ(touches->met.size(), 4u) << "switched off and on while touching: it begins again";

    scene.Destroy(&floor->Object());
    // This is where the floor stood; then the ball goes on to the pickup, which must be the last
    // one met.
    moveTo(0.01f);
    moveTo(2);
    EXPECT_EQ(touches->met.back(), "pickup");
}

// The masks cover no layer, the one with floor and wall, that one together with the pickup's, and
// all of them.
INSTANTIATE_TEST_SUITE_P(Physics2D, ProbeContacts,
                         ::testing::Values(0u, LayerBit(0), LayerBit(0) | LayerBit(10), kAllLayers));

// A collider follows every change above it: its parent moving, turning, growing or taking it elsewhere.
TEST(Physics2D, CollidersFollowWhatMovesAboveThem) {
    Scene scene;
    SceneObject* holder = scene.CreateObject("holder");
    SceneObject* child = scene.CreateObject("child", holder);
    child->SetLocalPosition({1, 0, 0});
    child->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
    scene.RunFrame(kStep);
    // A miss gives a point far from every expected value, so the check fails with a clear number.
    auto hitAt = [](Vec2 from, Vec2 dir) {
        const RaycastHit2D hit = Physics2D::Raycast(from, dir, 10);
        return hit ? hit.point : Vec2{-99, -99};
    };
    EXPECT_NEAR(hitAt({-5, 0}, {1, 0}).x, 0.9f, 1e-4);

    holder->SetLocalPosition({0, 2, 0});
    scene.RunFrame(kStep);
    EXPECT_NEAR(hitAt({-5, 2}, {1, 0}).x, 0.9f, 1e-4) << "the parent moved";

    // A quarter turn about the holder at (0, 2) takes the child from (1, 2) to (0, 3); half its
    // size of 0.2 puts the lower face at 2.9.
    holder->SetLocalRotation(90);
    scene.RunFrame(kStep);
    EXPECT_NEAR(hitAt({0, -5}, {0, 1}).y, 2.9f, 1e-4) << "the parent turned";

    // Distance and size both double: the centre goes to y = 4 and the lower face to 4 - 0.2 = 3.8.
    holder->SetLocalScale({2, 2, 1});
    scene.RunFrame(kStep);
    EXPECT_NEAR(hitAt({0, -5}, {0, 1}).y, 3.8f, 1e-4) << "the parent grew";

    SceneObject* other = scene.CreateObject("other");
    other->SetLocalPosition({-3, 0, 0});
    // With false the local place (1, 0) stays, so the child stands at -3 + 1 = -2 and its left
    // face at -2.1.
    child->SetParent(other, false);
    scene.RunFrame(kStep);
    EXPECT_NEAR(hitAt({-5, 0}, {1, 0}).x, -2.1f, 1e-4) << "taken elsewhere, its local place kept";

    // Its new holders move it too, even those that held no collider before, however deep.
    SceneObject* outer = scene.CreateObject("outer");
    other->SetParent(outer, true);
    outer->SetLocalPosition({0, 1, 0});
    scene.RunFrame(kStep);
    EXPECT_NEAR(hitAt({-5, 1}, {1, 0}).x, -2.1f, 1e-4) << "the new holder's holder moved";
    SceneObject* late = scene.CreateObject("late", outer);
    // Added under a holder that is already followed, and moved before its first frame.
    late->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
    outer->SetLocalPosition({0, 3, 0});
    scene.RunFrame(kStep);
    EXPECT_NEAR(hitAt({-5, 3}, {1, 0}).x, -2.1f, 1e-4) << "moved again";
    EXPECT_NEAR(hitAt({0, -5}, {0, 1}).y, 2.9f, 1e-4) << "a collider added later follows as well";
}

}  // namespace
