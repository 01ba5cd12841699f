#include "app/Templates.h"

#include <array>
#include <cmath>

#include "common/Physics2D.h"
#include "common/SceneObject.h"
#include "common/Sprite.h"
#include "flow/Constants.h"
#include "launcher/AddBall.h"
#include "launcher/AddDiamond.h"
#include "launcher/Ball.h"
#include "launcher/Block.h"
#include "launcher/Player.h"

namespace Ostrelle::Tarvix {

using namespace Common;

namespace {

// A little gap so neighbouring bricks read as separate tiles; the colliders keep the full cell.
constexpr float kBrickFill = 0.92f;

const Rgba kWhite = Rgba::Hex(0xFFFFFF);
const Rgba kPickupGreen = Rgba::Hex(0x5BE38C);
const Rgba kGem = Rgba::Hex(0x38D6FF);
const Rgba kGemLight = Rgba::Hex(0xBFF3FF);

Vec2 Rotate(Vec2 v, float degrees) {
    const float r = degrees * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

SceneObject* Child(SceneObject& parent, const char* name, Vec3 localPosition = {},
                   Vec3 localScale = Vec3::One()) {
    SceneObject* o = parent.GetScene().CreateObject(name, &parent);
    o->SetLocalPosition(localPosition);
    o->SetLocalScale(localScale);
    return o;
}

SpriteRenderer* Paint(SceneObject& obj, Shape shape, Rgba color, int order) {
    auto* sprite = obj.AddComponent<SpriteRenderer>();
    sprite->shape = shape;
    sprite->color = color;
    sprite->order = order;
    return sprite;
}

TextLabel* NumberLabel(SceneObject& root, Vec2 at, float height) {
    SceneObject* o = Child(root, "Number", {at.x, at.y, 0});
    auto* label = o->AddComponent<TextLabel>();
    label->text = std::string("1");
    label->color = kWhite;
    label->bold = true;
    label->height = height;
    label->order = 10;
    return label;
}

void BuildBrick(SceneObject& root, BrickShape shape) {
    root.tag = Constants::HITABLE_TAG;
    root.layer = BRICK_LAYER;
    const int type = int(shape);

    SceneObject* spriteObj = Child(root, "Sprite", {}, {kBrickFill, kBrickFill, 1});
    auto* sprite = spriteObj->AddComponent<SpriteRenderer>();
    sprite->order = 1;

    // The hit's flash: the sprite's own shape in white, see-through until a hit lights it.
    auto* flash = Child(*spriteObj, "Flash", {}, {1, 1, 1})->AddComponent<SpriteRenderer>();
    flash->color = {1, 1, 1, 0};
    flash->order = 2;

    // Static, not kinematic: balls meet bricks through rays, and Box2D's solver walks every non-static body
    // each step (a grid of kinematic bricks cost more than the balls themselves).
    TextLabel* label;
    if (shape == BrickShape::Square) {
        sprite->shape = Shape::RoundedRect;
        sprite->cornerRadius = 0.14f;
        flash->shape = Shape::RoundedRect;
        flash->cornerRadius = sprite->cornerRadius;
        label = NumberLabel(root, {0, 0}, 0.42f);
        auto* box = root.AddComponent<BoxCollider2D>();
        box->size = {1, 1};
        box->bodyType = BodyType::Static;
        box->triggers = false;
    } else {
        // The base triangle has its right angle bottom-left; each further shape turns it a quarter more.
        const float degrees = 90.0f * float(type - 1);
        sprite->shape = Shape::RightTriangle;
        flash->shape = Shape::RightTriangle;
        spriteObj->SetLocalRotation(degrees);
        // The number sits in the filled corner, where the triangle is widest.
        label = NumberLabel(root, Rotate({-0.2f, -0.2f}, degrees), 0.3f);
        auto* poly = root.AddComponent<PolygonCollider2D>();
        for (Vec2 p : {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{-0.5f, 0.5f}})
            poly->points.push_back(Rotate(p, degrees));
        poly->bodyType = BodyType::Static;
        poly->triggers = false;
    }

    auto* block = root.AddComponent<Block>();
    block->spriteRenderer = sprite;
    block->number = label;
    block->flash = flash;
    block->Type = type;
    block->numberHeight = label->height;
    block->numberInCorner = shape != BrickShape::Square;
    block->cornerDegrees = 90.0f * float(std::max(0, type - 1));
    block->FitNumber(label->text.size());
}

const char* BrickName(BrickShape shape) {
    static constexpr std::array<const char*, 5> names{"Square", "Triangle", "Triangle90", "Triangle180",
                                                      "Triangle270"};
    return names[std::size_t(shape)];
}

}  // namespace

Template MakeBrickTemplate(BrickShape shape) {
    Template t;
    t.name = BrickName(shape);
    t.build = [shape](SceneObject& root) { BuildBrick(root, shape); };
    return t;
}

std::vector<Template> MakeBrickTemplates() {
    std::vector<Template> list;
    for (int i = 0; i < kBrickShapeCount; ++i) list.push_back(MakeBrickTemplate(BrickShape(i)));
    return list;
}

Template MakeBallTemplate() {
    Template t;
    t.name = "Ball";
    // Times the grid step: a ball about a quarter of a cell across.
    t.localScale = {0.26f, 0.26f, 1};
    t.build = [](SceneObject& root) {
        root.tag = Constants::BALL_TAG;
        root.layer = BALL_LAYER;
        Paint(root, Shape::Circle, kWhite, 5);
        // Smaller than the drawing. The floor is a 0.1 band an eighth of a step under the launch point, and a
        // ball moves 0.2 a step: at 9:16 this radius lets a ball launched at the flattest angle clear the
        // floor in its first step, while one falling straight (even a tilted one, 1.1 a step) cannot skip it.
        auto* circle = root.AddComponent<CircleCollider2D>();
        circle->radius = 0.36f;
        circle->probe =
            true;  // finds the floor and the pickups itself: a volley of balls costs Box2D nothing
        root.AddComponent<Ball>();
    };
    return t;
}

Template MakeDotTemplate() {
    Template t;
    t.name = "Dot";
    t.localScale = {0.12f, 0.12f, 1};
    t.build = [](SceneObject& root) { Paint(root, Shape::Circle, Rgba::Hex(0xFFFFFF, 0.6f), 4); };
    return t;
}

Template MakeAddBallTemplate() {
    Template t;
    t.name = "AddBall";
    t.build = [](SceneObject& root) {
        root.tag = Constants::PICKABLE_TAG;
        root.layer = PICKUP_LAYER;
        SceneObject* border = Child(root, "border", {}, {0.62f, 0.62f, 1});
        Paint(*border, Shape::Ring, kPickupGreen, 2)->ringWidth = 0.16f;
        Paint(*Child(root, "Core", {}, {0.26f, 0.26f, 1}), Shape::Circle, kPickupGreen, 3);
        auto* circle = root.AddComponent<CircleCollider2D>();
        circle->radius = 0.3f;
        circle->bodyType = BodyType::Dynamic;
        auto* pickup = root.AddComponent<AddBall>();
        pickup->border = border;
    };
    return t;
}

Template MakeAddDiamondTemplate() {
    Template t;
    t.name = "AddDiamond";
    t.build = [](SceneObject& root) {
        root.tag = Constants::PICKABLE_TAG;
        root.layer = PICKUP_LAYER;
        SceneObject* gem = Child(root, "Gem", {}, {0.5f, 0.62f, 1});
        Paint(*gem, Shape::Diamond, kGem, 2);
        Paint(*Child(root, "Shine", {-0.06f, 0.08f, 0}, {0.15f, 0.2f, 1}), Shape::Diamond, kGemLight, 3);
        auto* circle = root.AddComponent<CircleCollider2D>();
        circle->radius = 0.3f;
        circle->bodyType = BodyType::Dynamic;
        root.AddComponent<AddDiamond>();
    };
    return t;
}

const Template& BallTemplate() {
    static const Template t = MakeBallTemplate();
    return t;
}

const Template& DotTemplate() {
    static const Template t = MakeDotTemplate();
    return t;
}

Player* MakeLauncher(Scene& scene) {
    SceneObject* root = scene.CreateObject("Player");

    SceneObject* spriteObj = Child(*root, "Sprite", {}, {0.34f, 0.34f, 1});
    SpriteRenderer* sprite = Paint(*spriteObj, Shape::Circle, Rgba::Hex(0xE8ECF5), 6);

    // Below the launcher, in the margin under the floor, where nothing else is drawn.
    SceneObject* labelObj = Child(*root, "nRemainingBalls", {0, -0.55f, 0});
    auto* label = labelObj->AddComponent<TextLabel>();
    label->text = std::string("x1");
    label->color = kWhite;
    label->bold = true;
    label->height = 0.36f;
    label->order = 10;
    labelObj->SetActive(false);  // the first turn shows it, as every later one does

    auto* player = root->AddComponent<Player>();
    player->ballTemplate = &BallTemplate();
    player->dotTemplate = &DotTemplate();
    player->numberOfPointDots = 30;  // enough for the whole line to the first wall or brick and its bounce
    player->spriteRenderer = sprite;
    player->nRemainingBalls = label;
    player->BallsPool = scene.CreateObject("BallsPool");
    player->PointDotsPool = scene.CreateObject("PointDotsPool");

    scene.Physics().SetIgnoreLayerCollision(BALL_LAYER, BALL_LAYER, true);
    return player;
}

}  // namespace Ostrelle::Tarvix
