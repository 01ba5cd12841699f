#include "common/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "common/Physics2DGrid.h"
#include "common/Scene.h"
#include "common/SceneObject.h"

namespace Ostrelle::Common {

namespace {
// Box2D metres per world unit. Box2D's fixed margins (fat bounding boxes 0.1, polygon skin 0.01) are tuned
// for objects of a metre or more; our cells are about 0.6 units, so without this a dense volley has every
// ball's box overlapping dozens of others, and each ray and each broad-phase update walks them all.
constexpr float kB2PerUnit = 10.0f;
b2Vec2 ToB2(Vec2 v) { return b2Vec2(v.x * kB2PerUnit, v.y * kB2PerUnit); }
}  // namespace

struct Collider2D::Body {
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    std::size_t index = 0;       // position in the world's collider list
    std::size_t probeIndex = 0;  // position in the world's probe list, for a probe
    Vec3 scale{0, 0, 0};         // world scale the fixture was built for
    int layer = -1;
    int targetLayer = -1;  // counted among the layers probes may touch
    bool enabled = false;
    bool queued = false;                // in the world's list of colliders to sync
    bool wholly = true;                 // more than the position to sync
    bool synced = false;                // placed by a step since it was enabled
    std::vector<Collider2D*> touching;  // a probe's trigger contacts as of the last step
    int treeProxy = b2_nullNode;        // in the ray-cast tree of treeLayer
    int treeLayer = -1;
    // In the grid instead of a tree, for a shape on gridLayer. Also holds, listed or not, the order of adding
    // to the world (of equal hits, the lowest is reported) and the layer as last told.
    GridEntry entry;
    int gridLayer = -1;
    int staleLayer = -1;  // queued for a refresh of that layer's tree
    // Where the last sync put the shape. A probe's Box2D body, seen only by ray casts through its layer's
    // tree, takes a new position when that tree is refreshed (posePending), not at every step.
    b2Transform pose{b2Vec2_zero, b2Rot(0)};
    float angle = 0;
    bool posePending = false;
};

namespace {

// Ray casts go through one tree per layer, refreshed only when a cast asks for that layer. A ball's ray
// skips the ball layer, so it neither walks past the other balls nor pays for keeping their tree current.
struct LayerTree {
    b2DynamicTree tree;
    int proxies = 0;
    int listed = 0;  // shapes of the layer in the grid
    std::vector<Collider2D*> stale;
};

}  // namespace

struct Physics2D::World : b2ContactListener, b2ContactFilter {
    b2World world{b2Vec2(0, 0)};
    std::vector<Collider2D*> colliders;
    std::vector<std::pair<Collider2D*, Collider2D*>> began, delivering;
    std::uint32_t layerMask[32];
    LayerTree trees[32];
    // Layers whose tree has proxies, whose shapes are in the grid, or that have refreshes pending.
    std::uint32_t treeLayers = 0, listedLayers = 0, staleLayers = 0;
    std::vector<Collider2D*> probes;
    std::vector<Collider2D*> moved;        // to sync at the next step, each once
    int targetCount[32] = {};              // enabled colliders with trigger contacts, not probes, per layer
    std::uint32_t targets = 0;             // layers where that count is not zero
    std::vector<Collider2D*> overlapping;  // scratch for one probe's query
    // Records of removed colliders and those made ahead, for the next ones added: adding then allocates
    // nothing of ours (Box2D takes its bodies from its own block allocator).
    std::vector<std::unique_ptr<Collider2D::Body>> spare;
    std::size_t bodiesMade = 0;
    // Something Box2D's broad phase sees was added, moved, changed or removed since the last step, or
    // before the one ahead of it. Box2D's step finds contacts only for such bodies: after one step with
    // nothing changed, another finds nothing, so it is skipped (with its timers and its walk of every body).
    bool changed = true;
    bool changedBefore = true;
    // The brick grid: shapes on these layers (but probes) are cast and probed through it.
    Physics2DGrid grid;
    std::uint32_t gridLayers = 0;
    std::uint64_t added = 0;

    World() {
        std::fill(std::begin(layerMask), std::end(layerMask), kAllLayers);
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetAllowSleeping(false);
        began.reserve(256);
        delivering.reserve(256);
    }

    static Collider2D* Of(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

    void BeginContact(b2Contact* contact) override {
        began.emplace_back(Of(contact->GetFixtureA()), Of(contact->GetFixtureB()));
    }

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const b2Filter& fa = a->GetFilterData();
        const b2Filter& fb = b->GetFilterData();
        return (fa.maskBits & fb.categoryBits) != 0 && (fb.maskBits & fa.categoryBits) != 0;
    }

    // Keeps the layer masks as the counts of that layer's tree.
    void Recount(int layer) {
        const LayerTree& t = trees[layer];
        const std::uint32_t bit = LayerBit(layer);
        treeLayers = t.proxies > 0 ? treeLayers | bit : treeLayers & ~bit;
        listedLayers = t.listed > 0 ? listedLayers | bit : listedLayers & ~bit;
        staleLayers = t.stale.empty() ? staleLayers & ~bit : staleLayers | bit;
    }
    void MarkStale(Collider2D* c) {
        Collider2D::Body& b = *c->body();
        if (b.staleLayer >= 0) return;
        b.staleLayer = c->Object().layer;
        trees[b.staleLayer].stale.push_back(c);
        staleLayers |= LayerBit(b.staleLayer);
    }
    void DropProxy(Collider2D::Body& b) {
        if (b.treeProxy == b2_nullNode) return;
        const int layer = b.treeLayer;
        trees[layer].tree.DestroyProxy(b.treeProxy);
        trees[layer].proxies--;
        b.treeProxy = b2_nullNode;
        b.treeLayer = -1;
        Recount(layer);
    }
    void CountTarget(Collider2D::Body& b, int layer) {
        if (b.targetLayer == layer) return;
        if (b.targetLayer >= 0 && --targetCount[b.targetLayer] == 0) targets &= ~LayerBit(b.targetLayer);
        if (layer >= 0 && targetCount[layer]++ == 0) targets |= LayerBit(layer);
        b.targetLayer = layer;
    }
    void Unlist(Collider2D::Body& b) {
        if (b.gridLayer < 0) return;
        const int layer = b.gridLayer;
        grid.Remove(b.entry);
        trees[layer].listed--;
        b.gridLayer = -1;
        Recount(layer);
    }
    void Forget(Collider2D* c) {
        Collider2D::Body& b = *c->body();
        DropProxy(b);
        Unlist(b);
        if (b.staleLayer >= 0) {
            std::erase(trees[b.staleLayer].stale, c);
            Recount(b.staleLayer);
        }
        b.staleLayer = -1;
    }
    // Brings the trees and grid of these layers up to date. A refresh may queue a collider that changed
    // layer on its new one: that one too, if asked for.
    void Refresh(std::uint32_t layers) {
        for (std::uint32_t m = layers & staleLayers; m != 0; m = layers & staleLayers)
            RefreshStale(std::countr_zero(m));
    }
    void RefreshStale(int layer) {
        LayerTree& t = trees[layer];
        for (std::size_t i = 0; i < t.stale.size(); ++i) {
            Collider2D* c = t.stale[i];
            Collider2D::Body& b = *c->body();
            b.staleLayer = -1;
            if (!b.enabled || !b.fixture || !b.synced) {
                DropProxy(b);
                Unlist(b);
                continue;
            }
            if (c->Object().layer != layer) {  // changed layer since it was queued: on to the new one
                DropProxy(b);
                Unlist(b);
                MarkStale(c);
                continue;
            }
            if (b.posePending) {
                b.body->SetTransform(b.pose.p, b.angle);
                b.posePending = false;
            }
            b2AABB box;
            b.fixture->GetShape()->ComputeAABB(&box, b.body->GetTransform(), 0);
            if ((gridLayers & LayerBit(layer)) && !c->probe) {
                if (b.gridLayer >= 0) t.listed--;
                b.gridLayer = -1;
                b.entry.layerBit = LayerBit(layer);
                b.entry.triggers = c->triggers;
                CopyShape(b);
                if (grid.Insert(b.entry,
                                {box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y})) {
                    b.gridLayer = layer;
                    t.listed++;
                    DropProxy(b);
                    continue;
                }
            } else {
                Unlist(b);
            }
            b.entry.shape.sides = 0;  // Box2D's own test, through the fixture
            if (b.treeProxy != b2_nullNode && b.treeLayer == layer) {
                t.tree.MoveProxy(b.treeProxy, box, b2Vec2_zero);
            } else {
                DropProxy(b);
                b.treeProxy = t.tree.CreateProxy(box, c);
                b.treeLayer = layer;
                t.proxies++;
            }
        }
        t.stale.clear();
        Recount(layer);
    }
    // The grid tests a polygon from its copy in the entry.
    static void CopyShape(Collider2D::Body& b) {
        GridConvex& k = b.entry.shape;
        k.sides = 0;
        if (b.fixture->GetType() != b2Shape::e_polygon) return;
        const auto& poly = *static_cast<const b2PolygonShape*>(b.fixture->GetShape());
        const b2Transform& xf = b.body->GetTransform();
        k.px = xf.p.x;
        k.py = xf.p.y;
        k.s = xf.q.s;
        k.c = xf.q.c;
        for (int i = 0; i < poly.m_count; ++i)
            k.side[i] = {poly.m_vertices[i].x, poly.m_vertices[i].y, poly.m_normals[i].x,
                         poly.m_normals[i].y};
        k.sides = poly.m_count;
    }
};
static_assert(b2_maxPolygonVertices <= GridConvex::kMaxSides);

namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Static:
            break;
    }
    return b2_staticBody;
}

Physics2D* CurrentPhysics() { return Scene::Current() ? &Scene::Current()->Physics() : nullptr; }

// Box2D's polygon ray cast over the whole segment p1..p2, step for step: the same operations in the same
// order, so the same fraction and normal to the last bit, from the entry's copy of the shape.
bool CastConvex(const GridConvex& k, b2Vec2 p1, b2Vec2 p2, float& fraction, b2Vec2& normal) {
    // The segment in the polygon's frame.
    const float ax = p1.x - k.px, ay = p1.y - k.py, bx = p2.x - k.px, by = p2.y - k.py;
    const float ux = k.c * ax + k.s * ay, uy = -k.s * ax + k.c * ay;
    const float vx = k.c * bx + k.s * by, vy = -k.s * bx + k.c * by;
    const float dx = vx - ux, dy = vy - uy;
    float lower = 0, upper = 1;
    int index = -1;
    for (int i = 0; i < k.sides; ++i) {
        const GridConvex::Side& e = k.side[i];
        // Along the segment at a: dot(n, u + a d - point) = 0.
        const float num = e.nx * (e.x - ux) + e.ny * (e.y - uy);
        const float den = e.nx * dx + e.ny * dy;
        if (den == 0.0f) {
            if (num < 0.0f) return false;  // alongside the side, outside it
        } else if (den < 0.0f && num < lower * den) {
            lower = num / den;  // goes in through this side
            index = i;
        } else if (den > 0.0f && num < upper * den) {
            upper = num / den;  // comes out through this side
        }
        if (upper < lower) return false;
    }
    if (index < 0) return false;
    fraction = lower;
    const GridConvex::Side& e = k.side[index];
    normal.Set(k.c * e.nx - k.s * e.ny, k.s * e.nx + k.c * e.ny);
    return true;
}

// The closest hit over trees and grid. Of hits at the same fraction the collider added first wins, whatever
// order the trees and the grid offer them in.
struct ClosestHit {
    const b2DynamicTree* tree = nullptr;
    std::uint32_t mask;
    b2Vec2 p1, p2;
    Collider2D* collider = nullptr;
    std::uint64_t serial = 0;
    b2Vec2 normal;
    float fraction = 1;

    // The shape's exact test is Box2D's own (or its copy for a polygon in the grid), over the whole segment
    // whichever path offers it and whatever was met before: with a shorter clip Box2D may refuse a hit
    // grazing a corner at the clip, so the answer would hang on the order the shapes come in.
    void Consider(GridEntry& e) {
        if ((e.layerNow & mask) == 0) return;  // moved layer since: go on
        float f;
        b2Vec2 n;
        if (e.shape.sides > 0) {
            if (!CastConvex(e.shape, p1, p2, f, n)) return;
        } else {
            b2RayCastOutput out;
            if (!e.collider->body()->fixture->RayCast(&out, {p1, p2, 1}, 0)) return;
            f = out.fraction;
            n = out.normal;
        }
        if (collider && (f > fraction || (f == fraction && e.serial > serial))) return;
        collider = e.collider;
        serial = e.serial;
        normal = n;
        fraction = f;
    }
    // The clip for what is still to be tested: up to the best fraction, kept above zero so that a tie at
    // the origin is still offered (the tree stops at a clip of zero).
    float Clip() const { return collider ? std::max(fraction, std::numeric_limits<float>::min()) : 1.0f; }

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
        Collider2D* c = static_cast<Collider2D*>(tree->GetUserData(proxyId));
        Consider(c->body()->entry);
        return std::min(input.maxFraction, Clip());  // the tree reports in no order
    }
};

}  // namespace

Physics2D::Physics2D() : world_(std::make_unique<World>()) {}
Physics2D::~Physics2D() {
    for (Collider2D* c : world_->colliders) {
        delete c->body_;
        c->body_ = nullptr;
    }
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) {
    Physics2D* p = CurrentPhysics();
    return p ? p->Cast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (Physics2D* p = CurrentPhysics()) p->SetIgnoreLayerCollision(a, b, ignore);
}

void Physics2D::SetIgnoreLayerCollision(int a, int b, bool ignore) {
    auto set = [&](int x, int y) {
        if (ignore)
            world_->layerMask[x] &= ~LayerBit(y);
        else
            world_->layerMask[x] |= LayerBit(y);
    };
    set(a, b);
    set(b, a);
    for (Collider2D* c : world_->colliders) {
        c->body_->layer = -1;  // refresh filters on the next step
        Moved(c);
    }
}

RaycastHit2D Physics2D::Cast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) const {
    const float len = direction.Length();
    // Box2D aborts on a zero-length cast; such a cast meets nothing.
    if (!(len > 1e-12f) || !(distance > 1e-7f) || !std::isfinite(distance)) return {};
    const Vec2 d = direction / len;
    ClosestHit cb;
    cb.mask = layerMask;
    b2RayCastInput input;
    input.p1 = cb.p1 = ToB2(origin);
    input.p2 = cb.p2 = ToB2({origin.x + d.x * distance, origin.y + d.y * distance});
    input.maxFraction = 1;
    if (!((input.p2 - input.p1).LengthSquared() > 0))
        return {};  // lost in float rounding far from the origin
    World& w = *world_;
    w.Refresh(layerMask);
    for (std::uint32_t m = layerMask & w.treeLayers; m != 0; m &= m - 1) {
        LayerTree& t = w.trees[std::countr_zero(m)];
        cb.tree = &t.tree;
        input.maxFraction = cb.Clip();
        t.tree.RayCast(&cb, input);
    }
    if (layerMask & w.listedLayers) {
        input.maxFraction = cb.Clip();
        const b2Vec2 end = input.p1 + input.maxFraction * (input.p2 - input.p1);
        w.grid.Walk(input.p1.x, input.p1.y, end.x, end.y, layerMask, [&cb](GridEntry& e) { cb.Consider(e); });
    }
    if (!cb.collider) return {};
    RaycastHit2D hit;
    hit.collider = cb.collider;
    hit.object = &hit.collider->Object();
    const b2Vec2 point = input.p1 + cb.fraction * (input.p2 - input.p1);
    hit.point = {point.x / kB2PerUnit, point.y / kB2PerUnit};
    hit.normal = {cb.normal.x, cb.normal.y};
    hit.fraction = cb.fraction;
    hit.distance = cb.fraction * distance;
    return hit;
}

void Physics2D::SetGrid(Vec2 origin, float cell, int columns, int rows, std::uint32_t layers) {
    World& w = *world_;
    const Vec2 at = origin * kB2PerUnit;
    w.grid.SetCells(at.x, at.y, cell * kB2PerUnit, columns, rows);
    const std::uint32_t touched = w.gridLayers | layers;
    w.gridLayers = layers;
    for (LayerTree& t : w.trees) t.listed = 0;
    w.listedLayers = 0;
    for (Collider2D* c : w.colliders) {
        Collider2D::Body& b = *c->body_;
        b.gridLayer = -1;  // the new cells listed nothing
        if (b.enabled && b.synced && (touched & LayerBit(c->Object().layer))) w.MarkStale(c);
    }
}

std::size_t Physics2D::GridShapes() const { return world_->grid.Listed(); }

void Physics2D::ReserveBodies(std::size_t more, std::uint32_t layers) {
    World& w = *world_;
    w.bodiesMade += more;
    w.spare.reserve(w.bodiesMade);
    for (std::size_t i = 0; i < more; ++i) {
        auto b = std::make_unique<Collider2D::Body>();
        b->touching.reserve(4);
        w.spare.push_back(std::move(b));
    }
    // No list holds more colliders than there are records.
    w.colliders.reserve(w.bodiesMade);
    w.probes.reserve(w.bodiesMade);
    w.moved.reserve(w.bodiesMade);
    for (int layer = 0; layer < 32; ++layer)
        if (w.trees[layer].stale.capacity() > 0 ||
            ((w.treeLayers | w.listedLayers | w.staleLayers | layers) & LayerBit(layer)))
            w.trees[layer].stale.reserve(w.bodiesMade);
}

void Physics2D::Add(Collider2D* c) {
    if (c->body_) return;
    Collider2D::Body* b;
    if (world_->spare.empty()) {
        b = new Collider2D::Body();
        world_->spare.reserve(++world_->bodiesMade);
    } else {
        b = world_->spare.back().release();
        world_->spare.pop_back();
    }
    b2BodyDef def;
    def.type = ToB2(c->bodyType);
    def.allowSleep = false;
    def.gravityScale = 0;
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b->body = world_->world.CreateBody(&def);
    b->index = world_->colliders.size();
    b->entry.serial = ++world_->added;
    b->entry.collider = c;
    world_->colliders.push_back(c);
    if (c->probe) {
        b->probeIndex = world_->probes.size();
        world_->probes.push_back(c);
        b->touching.reserve(4);
    }
    c->body_ = b;
    c->dirty_ = true;
    Moved(c);
}

void Physics2D::Moved(Collider2D* c, bool onlyPosition) {
    Collider2D::Body* b = c->body_;
    if (!b) return;
    if (!onlyPosition) b->entry.layerNow = LayerBit(c->Object().layer);
    b->wholly |= !onlyPosition;
    if (b->queued) return;
    b->queued = true;
    world_->moved.push_back(c);
}

void Physics2D::Remove(Collider2D* c) {
    Collider2D::Body* b = c->body_;
    if (!b) return;
    // Contacts recorded for this step must not reach a collider that is gone.
    auto gone = [c](const auto& pr) { return pr.first == c || pr.second == c; };
    std::erase_if(world_->began, gone);
    for (auto& pr : world_->delivering)
        if (gone(pr)) pr = {nullptr, nullptr};
    world_->Forget(c);
    world_->CountTarget(*b, -1);
    if (b->queued)
        std::replace(world_->moved.begin(), world_->moved.end(), c, static_cast<Collider2D*>(nullptr));
    if (b->body->IsEnabled()) world_->changed = true;
    // Probes never touch probes, so only another collider can be in their contacts. Both by slot or by one
    // pass over the probes: a scan per ball would make dropping many balls cost the square of their number.
    auto& probes = world_->probes;
    if (c->probe) {
        probes[b->probeIndex] = probes.back();
        probes[b->probeIndex]->body_->probeIndex = b->probeIndex;
        probes.pop_back();
    } else {
        for (Collider2D* p : probes) std::erase(p->body_->touching, c);
    }
    world_->world.DestroyBody(b->body);
    auto& list = world_->colliders;
    list[b->index] = list.back();
    list[b->index]->body_->index = b->index;
    list.pop_back();
    // Back to the spares as new, keeping only the contact list's room.
    std::vector<Collider2D*> touching = std::move(b->touching);
    touching.clear();
    *b = Collider2D::Body();
    b->touching = std::move(touching);
    world_->spare.emplace_back(b);
    c->body_ = nullptr;
}

void Physics2D::SetEnabled(Collider2D* c, bool enabled) {
    if (!c->body_) return;
    c->body_->enabled = enabled;
    if (enabled) {  // enabling waits for the next sync, at the right place
        Moved(c);
        return;
    }
    world_->CountTarget(*c->body_, -1);
    c->body_->synced = false;
    c->body_->touching.clear();
    if (c->body_->body->IsEnabled()) world_->changed = true;
    c->body_->body->SetEnabled(false);
    world_->DropProxy(*c->body_);
    world_->Unlist(*c->body_);
}

namespace {

void BuildFixture(Collider2D& c, Collider2D::Body& b, const Vec3& scale) {
    if (b.fixture) b.body->DestroyFixture(b.fixture);
    b.fixture = nullptr;
    b2FixtureDef fd;
    fd.isSensor = true;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    const b2Vec2 off = ToB2({c.offset.x * scale.x, c.offset.y * scale.y});
    b2PolygonShape poly;
    b2CircleShape circle;
    if (auto* box = dynamic_cast<BoxCollider2D*>(&c)) {
        const float hx = std::max(std::fabs(box->size.x * scale.x) * 0.5f * kB2PerUnit, 0.001f);
        const float hy = std::max(std::fabs(box->size.y * scale.y) * 0.5f * kB2PerUnit, 0.001f);
        poly.SetAsBox(hx, hy, off, 0);
        fd.shape = &poly;
    } else if (auto* circ = dynamic_cast<CircleCollider2D*>(&c)) {
        circle.m_p = off;
        circle.m_radius =
            std::max(circ->radius * std::max(std::fabs(scale.x), std::fabs(scale.y)) * kB2PerUnit, 0.001f);
        fd.shape = &circle;
    } else if (auto* pc = dynamic_cast<PolygonCollider2D*>(&c)) {
        b2Vec2 pts[b2_maxPolygonVertices];
        const int n = int(std::min<std::size_t>(pc->points.size(), b2_maxPolygonVertices));
        for (int i = 0; i < n; ++i)
            pts[i] =
                ToB2({pc->points[std::size_t(i)].x * scale.x, pc->points[std::size_t(i)].y * scale.y}) + off;
        // Box2D aborts on a degenerate hull, so refuse tiny or flat polygons here.
        float area2 = 0;
        for (int i = 0; i < n; ++i) area2 += b2Cross(pts[i], pts[(i + 1) % n]);
        if (n < 3 || std::fabs(area2) < 1e-6f) return;
        poly.Set(pts, n);
        fd.shape = &poly;
    } else {
        return;
    }
    b.fixture = b.body->CreateFixture(&fd);
    b.scale = scale;
    b.layer = -1;
}

}  // namespace

void Physics2D::Step(float dt) {
    World& w = *world_;
    // The others are where they were at the last step.
    for (std::size_t i = 0; i < w.moved.size(); ++i)
        if (w.moved[i]) Sync(w.moved[i]);
    w.moved.clear();

    w.began.clear();
    if (w.changed || w.changedBefore) w.world.Step(dt, 1, 1);
    w.changedBefore = w.changed;
    w.changed = false;
    ProbeContacts(w.targets);

    // Deliver after the step: the world is unlocked and handlers may move, park or disable colliders.
    std::swap(w.began, w.delivering);
    for (std::size_t i = 0; i < w.delivering.size(); ++i) {
        auto [a, b] = w.delivering[i];
        if (!a || !b) continue;
        auto tell = [](Collider2D* self, Collider2D* other) {
            SceneObject& obj = self->Object();
            for (std::size_t k = 0; k < obj.Components().size(); ++k) {
                if (!obj.ActiveInHierarchy() || !other->Object().ActiveInHierarchy()) return;
                obj.Components()[k]->OnTriggerEnter(*other);
            }
        };
        tell(a, b);
        if (w.delivering[i].first) tell(b, a);
    }
    w.delivering.clear();
}

void Physics2D::Sync(Collider2D* c) {
    World& w = *world_;
    Collider2D::Body& b = *c->body_;
    b.queued = false;
    if (!b.enabled) return;
    const SceneObject& obj = c->Object();
    if (c->probe && !b.wholly && b.synced && !c->dirty_ && b.layer == obj.layer) {
        // A probe that only moved (a ball's step): its pose, as below, and nothing else can have changed.
        const b2Vec2 at = ToB2(obj.WorldPosition().xy());
        if (b.pose.p.x != at.x || b.pose.p.y != at.y) {
            b.pose.p = at;
            b.posePending = true;
            w.MarkStale(c);
        }
        return;
    }
    const bool wholly = b.wholly || !b.synced;
    b.wholly = false;
    w.CountTarget(b, c->triggers && !c->probe ? obj.layer : -1);
    const bool live = b.body->IsEnabled();  // in Box2D's broad phase
    const Vec3 scale = wholly ? obj.WorldScale() : b.scale;
    if (c->dirty_ || !(scale == b.scale)) {
        BuildFixture(*c, b, scale);
        c->dirty_ = false;
        w.MarkStale(c);
        w.changed |= live;
    }
    if (b.fixture && b.layer != obj.layer) {
        // Box2D filters have 16 bits: layers above 15 share the top one for contacts.
        auto bit16 = [](int layer) { return std::uint16_t(1u << unsigned(std::min(layer, 15))); };
        b2Filter f;
        f.categoryBits = bit16(obj.layer);
        f.maskBits = 0;
        for (int i = 0; i < 32; ++i)
            if (w.layerMask[obj.layer] & LayerBit(i)) f.maskBits |= bit16(i);
        b.fixture->SetFilterData(f);
        b.layer = obj.layer;
        w.MarkStale(c);
        w.changed |= live;
    }
    const Vec3 p = obj.WorldPosition();
    const float angle = wholly ? obj.WorldRotation() * kDeg2Rad : b.angle;
    const b2Vec2 at = ToB2(p.xy());
    if (b.pose.p.x != at.x || b.pose.p.y != at.y || b.angle != angle) {
        if (c->probe && angle == b.angle) {  // the turn, and so its sine and cosine, as they were
            b.pose.p = at;
            b.posePending = true;
        } else {
            b.body->SetTransform(at, angle);
            b.pose = b.body->GetTransform();
            b.angle = angle;
            b.posePending = false;
        }
        w.MarkStale(c);
        w.changed |= live;
    }
    if (!b.synced) {
        b.synced = true;
        w.MarkStale(c);
    }
    // Colliders without trigger contacts stay out of Box2D's broad phase: only ray casts see them.
    if (c->triggers && !c->probe && !live) {
        b.body->SetEnabled(true);
        w.changed = true;
    }
}

void Physics2D::ProbeContacts(std::uint32_t targets) {
    World& w = *world_;
    for (Collider2D* c : w.probes) {
        Collider2D::Body& b = *c->body_;
        if (!b.enabled || !b.synced || !b.fixture) continue;
        const b2Shape* shape = b.fixture->GetShape();
        const b2Transform& xf = b.pose;
        b2AABB box;
        if (shape->GetType() == b2Shape::e_circle) {  // Box2D's own sums, without the call
            const auto& circle = *static_cast<const b2CircleShape*>(shape);
            const b2Vec2 at = xf.p + b2Mul(xf.q, circle.m_p);
            box.lowerBound.Set(at.x - circle.m_radius, at.y - circle.m_radius);
            box.upperBound.Set(at.x + circle.m_radius, at.y + circle.m_radius);
        } else {
            shape->ComputeAABB(&box, xf, 0);
        }
        w.overlapping.clear();
        const std::uint32_t wanted = w.layerMask[c->Object().layer] & targets;
        w.Refresh(wanted);
        const std::uint32_t gridded = wanted & w.listedLayers;
        auto consider = [&](Collider2D* o) {
            if (o == c || !o->triggers || o->probe) return;
            if (b2TestOverlap(shape, 0, o->body()->fixture->GetShape(), 0, xf, o->body()->pose))
                w.overlapping.push_back(o);
        };
        if (gridded != 0)
            w.grid.Overlap({box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y}, gridded,
                           true, [&](GridEntry& e) { consider(e.collider); });
        for (std::uint32_t m = wanted & w.treeLayers; m != 0; m &= m - 1) {
            LayerTree& t = w.trees[std::countr_zero(m)];
            struct Query {
                const b2DynamicTree& tree;
                decltype(consider)& f;
                bool QueryCallback(int proxy) {
                    f(static_cast<Collider2D*>(tree.GetUserData(proxy)));
                    return true;
                }
            } q{t.tree, consider};
            t.tree.Query(&q, box);
        }
        for (Collider2D* o : w.overlapping)
            if (std::find(b.touching.begin(), b.touching.end(), o) == b.touching.end())
                w.began.emplace_back(c, o);
        b.touching.swap(w.overlapping);
    }
}

// ---- Collider2D -----------------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    if (body_) GetScene().Physics().Remove(this);
}

void Collider2D::Awake() { GetScene().Physics().Add(this); }
void Collider2D::MarkDirty() {
    dirty_ = true;
    if (body_) GetScene().Physics().Moved(this);
}
void Collider2D::OnTransformChanged(bool turnedOrScaled) {
    if (body_) Object().GetScene().Physics().Moved(this, !turnedOrScaled);
}
void Collider2D::OnEnable() { GetScene().Physics().SetEnabled(this, true); }
void Collider2D::OnDisable() { GetScene().Physics().SetEnabled(this, false); }

}  // namespace Ostrelle::Common
