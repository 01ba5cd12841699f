// The floor under the game's physics step: bare Box2D ray casts over the same shapes, with the same balls,
// step length and bounce rule, and nothing else (no scene, no components, no contacts).
#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "common/Physics2D.h"
#include "common/Scene.h"
#include "common/SceneObject.h"
#include "flow/Constants.h"
#include "launcher/Ball.h"

namespace Ostrelle::Bench {

// Owns a private Box2D world that is only ray cast against, never stepped, so no contacts arise.
// Shapes and balls are copied once, in the constructor; later changes in the scene do not reach
// it. Step moves each ball, folds it back inside the walls, then casts ahead and turns the
// direction the next step will use.
class FloorFlight {
public:
    // Copies every collider of the scene but the balls (bricks and walls, at the game's Box2D scale), and
    // the balls' positions, directions and speeds as they are now.
    FloorFlight(const Common::Scene& scene, const std::vector<Tarvix::Ball*>& balls, float dt) : dt_(dt) {
        for (const auto& root : scene.Roots()) Copy(*root);
        for (const Tarvix::Ball* b : balls) {
            const Common::Vec3 p = b->Object().WorldPosition();
            balls_.push_back({p.x, p.y, b->Direction.x, b->Direction.y, b->Speed});
        }
    }

    void Step() {
        for (Flying& b : balls_) {
            b.x += b.dx * dt_ * b.speed;
            b.y += b.dy * dt_ * b.speed;
            // The same guard as the game's: a ball that crossed a wall's inner face comes back.
            if (b.x < left_) {
                // Mirrors the overshoot about the face: with left_ at -2, x = -2.1 becomes -1.9.
                // Taking fabs rather than flipping the sign keeps a ball that already heads inward
                // on its way.
                b.x = 2 * left_ - b.x;
                b.dx = std::fabs(b.dx);
            } else if (b.x > right_) {
                b.x = 2 * right_ - b.x;
                b.dx = -std::fabs(b.dx);
            }
            if (b.y > top_) {
                b.y = 2 * top_ - b.y;
                b.dy = -std::fabs(b.dy);
            }
            const float len = std::sqrt(b.dx * b.dx + b.dy * b.dy);
            // A direction of no length would divide by zero below; written this way, the test
            // skips NaN as well.
            if (!(len > 1e-12f)) continue;
            // Dividing by len makes the ray 1.2 * speed * dt long whatever the direction's length.
            // At speed 10 and dt 0.02 it reaches 0.24 world units, a little past the 0.2 that a
            // unit direction travels in a step.
            const float reach = b.speed * dt_ * 1.2f / len;
            Closest cb;
            const b2Vec2 p1(b.x * kScale, b.y * kScale);
            const b2Vec2 p2((b.x + b.dx * reach) * kScale, (b.y + b.dy * reach) * kScale);
            world_.RayCast(&cb, p1, p2);
            if (!cb.hit) continue;
            // Mirror reflection, d - 2(d.n)n, which keeps the length. Direction (0.6, 0.8) against
            // normal (0, -1) gives dot -0.8 and becomes (0.6, -0.8).
            const float dot = b.dx * cb.normal.x + b.dy * cb.normal.y;
            b.dx -= 2 * dot * cb.normal.x;
            b.dy -= 2 * dot * cb.normal.y;
        }
    }

    std::size_t Bodies() const { return std::size_t(world_.GetBodyCount()); }

private:
    static constexpr float kScale = 10;  // Box2D metres per world unit, as in the game
    struct Flying {
        float x, y, dx, dy, speed;
    };
    struct Closest : b2RayCastCallback {
        bool hit = false;
        b2Vec2 normal;
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2& n, float fraction) override {
            hit = true;
            normal = n;
            // Returning the fraction clips the ray to this hit, so later reports can only be
            // nearer and the last one stored is the closest.
            return fraction;
        }
    };

    // An inactive object drops its whole subtree, while one on the ball layer loses only its own
    // colliders and its children are still visited.
    void Copy(const Common::SceneObject& obj) {
        if (!obj.ActiveSelf()) return;
        if (obj.layer != Tarvix::BALL_LAYER) {
            for (const auto& c : obj.Components()) {
                if (!c->enabled) continue;
                if (auto* box = dynamic_cast<const Common::BoxCollider2D*>(c.get())) AddBox(obj, *box);
                if (auto* poly = dynamic_cast<const Common::PolygonCollider2D*>(c.get()))
                    AddPolygon(obj, *poly);
            }
        }
        for (const auto& ch : obj.Children()) Copy(*ch);
    }
    // A default b2BodyDef is static. The body carries position and rotation only, so scale has to
    // be baked into the shape by the callers.
    b2Body* BodyAt(const Common::SceneObject& obj) {
        b2BodyDef def;
        const Common::Vec3 p = obj.WorldPosition();
        def.position.Set(p.x * kScale, p.y * kScale);
        def.angle = obj.WorldRotation() * Common::kDeg2Rad;
        return world_.CreateBody(&def);
    }
    void AddBox(const Common::SceneObject& obj, const Common::BoxCollider2D& box) {
        const Common::Vec3 s = obj.WorldScale();
        // fabs because a mirrored object has a negative scale, and SetAsBox needs positive half
        // extents.
        const float hx = std::fabs(box.size.x * s.x) * 0.5f, hy = std::fabs(box.size.y * s.y) * 0.5f;
        b2PolygonShape shape;
        shape.SetAsBox(hx * kScale, hy * kScale,
                       b2Vec2(box.offset.x * s.x * kScale, box.offset.y * s.y * kScale), 0);
        BodyAt(obj)->CreateFixture(&shape, 0);
        const Common::Vec3 p = obj.WorldPosition();
        // The walls are recognised by object name, and the inner face is the centre moved half a
        // width towards the field. A wall that is not found keeps its far-off default, so its
        // guard stays idle.
        if (obj.name == "LeftWall") left_ = p.x + hx;
        if (obj.name == "RightWall") right_ = p.x - hx;
        if (obj.name == "TopWall") top_ = p.y - hy;
    }
    void AddPolygon(const Common::SceneObject& obj, const Common::PolygonCollider2D& poly) {
        const Common::Vec3 s = obj.WorldScale();
        b2Vec2 pts[b2_maxPolygonVertices];
        // A Box2D polygon has a fixed vertex capacity, so the count is capped to fit pts.
        const int n = int(std::min<std::size_t>(poly.points.size(), b2_maxPolygonVertices));
        for (int i = 0; i < n; ++i)
            pts[i].Set((poly.points[std::size_t(i)].x * s.x + poly.offset.x * s.x) * kScale,
                       (poly.points[std::size_t(i)].y * s.y + poly.offset.y * s.y) * kScale);
        b2PolygonShape shape;
        // Set builds the convex hull itself, so a winding reversed by a negative scale does no
        // harm.
        shape.Set(pts, n);
        BodyAt(obj)->CreateFixture(&shape, 0);
    }

    b2World world_{b2Vec2(0, 0)};
    std::vector<Flying> balls_;
    float dt_;
    float left_ = -1e9f, right_ = 1e9f, top_ = 1e9f;
};

}  // namespace Ostrelle::Bench
