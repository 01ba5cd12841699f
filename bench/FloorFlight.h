// The floor under the game's physics step: bare Box2D ray casts over the same shapes, with the same balls,
// step length and bounce rule, and nothing else (no scene, no components, no contacts).
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/Physics2D.h"
#include "common/Scene.h"
#include "common/SceneObject.h"
#include "flow/Constants.h"
#include "launcher/Ball.h"

namespace Ostrelle::Bench {

// Flies copies of a scene's balls against a frozen copy of its colliders, once by Box2D ray casts
// and once by a cast against wall planes and a grid. Each constructor walks the object tree
// through Copy to collect the shapes and takes the balls' state; from then on Step works on that
// data alone and neither reads nor changes the scene. A step moves each ball, folds it back if it
// passed a wall, casts a segment slightly longer than the move and reflects the direction at the
// nearest face. The two flights start alike only if both are built from the same moment of the
// scene.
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
                // Mirrors the overshoot about the face: with left_ at -2.5, a ball at -2.6 comes
                // back to -2.4. Taking the absolute value instead of negating keeps a direction
                // that already points inwards from being turned out again.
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
            // A zero direction would divide by zero below; written as a negated test, it also
            // skips a NaN length.
            if (!(len > 1e-12f)) continue;
            // Dividing by len makes the cast 1.2 steps long whatever the direction's length: at
            // speed 10 and a step of 0.02 it spans 0.24 units. The extra fifth finds a face just
            // before the ball gets to it.
            const float reach = b.speed * dt_ * 1.2f / len;
            Closest cb;
            const b2Vec2 p1(b.x * kScale, b.y * kScale);
            const b2Vec2 p2((b.x + b.dx * reach) * kScale, (b.y + b.dy * reach) * kScale);
            world_.RayCast(&cb, p1, p2);
            if (!cb.hit) continue;
            // Reflection d - 2(d.n)n, which keeps the length because n is a unit vector: (0.6,
            // -0.8) on a normal of (0, 1) has dot -0.8 and becomes (0.6, 0.8). The position stays
            // as it is; the new direction first moves the ball in the next step.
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
    // Box2D reports fixtures in no set order. Returning the fraction cuts the ray at that hit, so
    // later reports can only be nearer and the last one stored is the closest. The normal has
    // meaning only when hit is true.
    struct Closest : b2RayCastCallback {
        bool hit = false;
        b2Vec2 normal;
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2& n, float fraction) override {
            hit = true;
            normal = n;
            return fraction;
        }
    };

    // An inactive object drops its whole subtree, while one on the ball layer drops only its own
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
    // One body per collider. A b2BodyDef is static by default, and fixtures can be ray cast as
    // soon as they are made, so the world never needs a step.
    b2Body* BodyAt(const Common::SceneObject& obj) {
        b2BodyDef def;
        const Common::Vec3 p = obj.WorldPosition();
        def.position.Set(p.x * kScale, p.y * kScale);
        def.angle = obj.WorldRotation() * Common::kDeg2Rad;
        return world_.CreateBody(&def);
    }
    void AddBox(const Common::SceneObject& obj, const Common::BoxCollider2D& box) {
        const Common::Vec3 s = obj.WorldScale();
        // The absolute value keeps the half extents positive under a mirrored (negative) scale.
        // Bodies have no scale of their own, so it is baked into the shape.
        const float hx = std::fabs(box.size.x * s.x) * 0.5f, hy = std::fabs(box.size.y * s.y) * 0.5f;
        b2PolygonShape shape;
        shape.SetAsBox(hx * kScale, hy * kScale,
                       b2Vec2(box.offset.x * s.x * kScale, box.offset.y * s.y * kScale), 0);
        BodyAt(obj)->CreateFixture(&shape, 0);
        const Common::Vec3 p = obj.WorldPosition();
        // The inner faces stay in world units, without kScale, because Step compares them with
        // unscaled ball positions.
        if (obj.name == "LeftWall") left_ = p.x + hx;
        if (obj.name == "RightWall") right_ = p.x - hx;
        if (obj.name == "TopWall") top_ = p.y - hy;
    }
    void AddPolygon(const Common::SceneObject& obj, const Common::PolygonCollider2D& poly) {
        const Common::Vec3 s = obj.WorldScale();
        b2Vec2 pts[b2_maxPolygonVertices];
        // Capped so that pts cannot be overrun; points past the limit are left out.
        const int n = int(std::min<std::size_t>(poly.points.size(), b2_maxPolygonVertices));
        for (int i = 0; i < n; ++i)
            pts[i].Set((poly.points[std::size_t(i)].x * s.x + poly.offset.x * s.x) * kScale,
                       (poly.points[std::size_t(i)].y * s.y + poly.offset.y * s.y) * kScale);
        b2PolygonShape shape;
        shape.Set(pts, n);
        BodyAt(obj)->CreateFixture(&shape, 0);
    }

    b2World world_{b2Vec2(0, 0)};
    std::vector<Flying> balls_;
    float dt_;
    // Until a wall of that name is copied, its limit is too far away for the guard in Step to act.
    float left_ = -1e9f, right_ = 1e9f, top_ = 1e9f;
};

// The floor a grid can reach: the same balls, step and bounce rule as FloorFlight, each ray cast against a
// bare uniform grid of the bricks (each cell's convex shape as half-planes, clipped as Box2D clips a
// polygon) and the walls' inner faces as planes, with no trees, records or scene.
class GridFloorFlight {
public:
    GridFloorFlight(const Common::Scene& scene, const std::vector<Tarvix::Ball*>& balls, float dt) : dt_(dt) {
        for (const auto& root : scene.Roots()) Copy(*root);
        for (const Tarvix::Ball* b : balls) {
            const Common::Vec3 p = b->Object().WorldPosition();
            balls_.push_back({p.x, p.y, b->Direction.x, b->Direction.y, b->Speed});
        }
        // Cells on the bricks: each brick's centre is a cell's centre.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const Convex& c : shapes_) {
            minX = std::min(minX, c.cx);
            minY = std::min(minY, c.cy);
            maxX = std::max(maxX, c.cx);
            maxY = std::max(maxY, c.cy);
        }
        // With no bricks, cols_ and rows_ stay 0, so the cell loops in Step do not run and only
        // the walls are met.
        if (shapes_.empty()) return;
        // Half a cell below the lowest centre, so that centres fall mid-cell, where rounding
        // cannot push them into a neighbour. With centres from -1.5 to 1.5 and cells of 0.5, ox_
        // is -1.75, there are 7 columns, and a centre at 0 gives 3.5, column 3.
        ox_ = minX - cell_ * 0.5f;
        oy_ = minY - cell_ * 0.5f;
        cols_ = int(std::lround((maxX - minX) / cell_)) + 1;
        rows_ = int(std::lround((maxY - minY) / cell_)) + 1;
        cells_.assign(std::size_t(cols_ * rows_), -1);
        for (std::size_t i = 0; i < shapes_.size(); ++i) {
            const int col = int(std::floor((shapes_[i].cx - ox_) / cell_));
            const int row = int(std::floor((shapes_[i].cy - oy_) / cell_));
            // A cell holds one index, so the grid relies on at most one shape centre per cell; a
            // later one would replace the earlier.
            cells_[std::size_t(row * cols_ + col)] = int(i);
        }
    }

    void Step() {
        for (Flying& b : balls_) {
            b.x += b.dx * dt_ * b.speed;
            b.y += b.dy * dt_ * b.speed;
            if (b.x < left_) {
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
            if (!(len > 1e-12f)) continue;
            const float reach = b.speed * dt_ * 1.2f / len;
            const float sx = b.dx * reach, sy = b.dy * reach;
            // best is the fraction of the segment to the nearest hit so far, and a zero normal
            // means no hit yet.
            float best = 1, nx = 0, ny = 0;
            for (const Plane& w : walls_) {
                const float den = w.nx * sx + w.ny * sy;
                // Only a segment heading out through the wall's inner face can hit it; parallel
                // and returning ones are skipped.
                if (!(den < 0)) continue;
                // For a left wall with d = -2.5, a ball at x = -2.4 and sx = -0.2, t is -0.1 /
                // -0.2 = 0.5: the face is met halfway along.
                const float t = (w.d - (w.nx * b.x + w.ny * b.y)) / den;
                if (t >= 0 && t <= best) {
                    best = t;
                    nx = w.nx;
                    ny = w.ny;
                }
            }
            // A segment shorter than a cell touches at most 2 x 2 cells.
            const int c0 = int(std::floor((std::min(b.x, b.x + sx) - ox_) / cell_));
            const int c1 = int(std::floor((std::max(b.x, b.x + sx) - ox_) / cell_));
            const int r0 = int(std::floor((std::min(b.y, b.y + sy) - oy_) / cell_));
            const int r1 = int(std::floor((std::max(b.y, b.y + sy) - oy_) / cell_));
            // Clamping keeps the indices inside cells_; a segment wholly outside the grid leaves
            // an empty range.
            for (int row = std::max(r0, 0); row <= std::min(r1, rows_ - 1); ++row)
                for (int col = std::max(c0, 0); col <= std::min(c1, cols_ - 1); ++col) {
                    const int i = cells_[std::size_t(row * cols_ + col)];
                    // Clip only ever lowers best, so the order of the cells does not matter, and a
                    // brick behind a wall already hit is rejected.
                    if (i >= 0) Clip(shapes_[std::size_t(i)], b.x, b.y, sx, sy, best, nx, ny);
                }
            if (nx == 0 && ny == 0) continue;  // normals are unit: met nothing
            const float dot = b.dx * nx + b.dy * ny;
            b.dx -= 2 * dot * nx;
            b.dy -= 2 * dot * ny;
        }
    }

    std::size_t Shapes() const { return shapes_.size(); }

private:
    struct Flying {
        float x, y, dx, dy, speed;
    };
    struct Plane {
        float nx, ny, d;  // inside where nx * x + ny * y > d
    };
    // cx and cy serve only to choose the shape's grid cell; the cast uses the sides alone.
    struct Convex {
        float cx, cy;
        int n;
        Plane sides[4];  // outward normals: n . p <= d inside
    };

    // Box2D's polygon ray cast: the segment enters through the last face it crosses going in.
    static void Clip(const Convex& c, float px, float py, float sx, float sy, float& best, float& nx,
                     float& ny) {
        // lower and upper bound the part of the segment that lies inside every side seen so far;
        // starting upper at best rules out hits farther than the one already found.
        float lower = 0, upper = best;
        int index = -1;
        for (int i = 0; i < c.n; ++i) {
            const Plane& s = c.sides[i];
            const float num = s.d - (s.nx * px + s.ny * py);
            const float den = s.nx * sx + s.ny * sy;
            if (den == 0) {
                // Parallel to this side and outside it: the segment can never enter the shape.
                if (num < 0) return;
            } else if (den < 0 && num < lower * den) {
                // Comparing num with lower * den puts off the division until a side counts; den is
                // negative, so the comparison is flipped. For a side at x = 1, a ball at 1.5 and
                // sx = -1, num is -0.5 and lower becomes 0.5.
                lower = num / den;
                index = i;
            } else if (den > 0 && num < upper * den) {
                upper = num / den;
            }
            if (upper < lower) return;
        }
        // No side was crossed going in, as when the ball starts inside the shape, so best and the
        // normal stay untouched.
        if (index < 0) return;
        best = lower;
        nx = c.sides[index].nx;
        ny = c.sides[index].ny;
    }

    void Copy(const Common::SceneObject& obj) {
        if (!obj.ActiveSelf()) return;
        if (obj.layer != Tarvix::BALL_LAYER) {
            for (const auto& c : obj.Components()) {
                if (!c->enabled) continue;
                if (auto* box = dynamic_cast<const Common::BoxCollider2D*>(c.get())) AddBox(obj, *box);
                if (auto* poly = dynamic_cast<const Common::PolygonCollider2D*>(c.get())) {
                    const Common::Vec3 s = obj.WorldScale(), p = obj.WorldPosition();
                    std::vector<Common::Vec2> pts;
                    for (Common::Vec2 q : poly->points)
                        pts.push_back(
                            {p.x + (q.x + poly->offset.x) * s.x, p.y + (q.y + poly->offset.y) * s.y});
                    // The object's position, not the centroid of the points, picks the cell, so a
                    // triangle is filed by its brick's centre.
                    AddConvex(pts, p.x, p.y);
                }
            }
        }
        for (const auto& ch : obj.Children()) Copy(*ch);
    }
    void AddBox(const Common::SceneObject& obj, const Common::BoxCollider2D& box) {
        const Common::Vec3 s = obj.WorldScale(), p = obj.WorldPosition();
        const float hx = std::fabs(box.size.x * s.x) * 0.5f, hy = std::fabs(box.size.y * s.y) * 0.5f;
        const float cx = p.x + box.offset.x * s.x, cy = p.y + box.offset.y * s.y;
        if (obj.name == "LeftWall") {
            left_ = cx + hx;
            walls_.push_back({1, 0, left_});
        } else if (obj.name == "RightWall") {
            right_ = cx - hx;
            // Both terms are negated to fit the Plane rule: x < right_ is the same as -x >
            // -right_.
            walls_.push_back({-1, 0, -right_});
        } else if (obj.name == "TopWall") {
            top_ = cy - hy;
            walls_.push_back({0, -1, -top_});
        } else if (obj.name == "Floor") {
            // The floor gives a plane but no limit, so Step has no guard against a ball that gets
            // below it, just as in FloorFlight.
            walls_.push_back({0, 1, cy + hy});
        } else {
            AddConvex({{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}}, cx,
                      cy);
            // The last box that is not a wall sets the cell size, so the grid counts on square
            // bricks of one size. The constructor reads it only after every Copy is done.
            cell_ = 2 * hx;
        }
    }
    void AddConvex(const std::vector<Common::Vec2>& pts, float cx, float cy) {
        // Only the first four points are used, to fit sides.
        Convex c{cx, cy, int(std::min<std::size_t>(pts.size(), 4)), {}};
        for (int i = 0; i < c.n; ++i) {
            const Common::Vec2 a = pts[std::size_t(i)], b = pts[std::size_t((i + 1) % c.n)];
            // Neighbouring points must differ, or l is zero and the normal is undefined.
            const float ex = b.x - a.x, ey = b.y - a.y, l = std::sqrt(ex * ex + ey * ey);
            const float nx = ey / l, ny = -ex / l;  // outward for counter-clockwise points
            // Any point of the edge gives the same distance. The edge from (0, 0) to (1, 0) has
            // normal (0, -1) and distance 0, so points above it are inside.
            c.sides[i] = {nx, ny, nx * a.x + ny * a.y};
        }
        shapes_.push_back(c);
    }

    std::vector<Flying> balls_;
    std::vector<Convex> shapes_;
    std::vector<Plane> walls_;
    // Row by row, an index into shapes_, or -1 for an empty cell.
    std::vector<int> cells_;
    float dt_;
    float ox_ = 0, oy_ = 0, cell_ = 1;
    int cols_ = 0, rows_ = 0;
    float left_ = -1e9f, right_ = 1e9f, top_ = 1e9f;
};

}  // namespace Ostrelle::Bench
