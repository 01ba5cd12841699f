#include "common/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "common/Scene.h"
#include "common/SceneObject.h"

namespace Ostrelle::Common {

struct Collider2D::Body {
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;
    std::size_t index = 0;  // position in the world's collider list
    Vec3 scale{0, 0, 0};    // world scale the fixture was built for
    int layer = -1;
    bool enabled = false;
};

struct Physics2D::World : b2ContactListener, b2ContactFilter {
    b2World world{b2Vec2(0, 0)};
    std::vector<Collider2D*> colliders;
    std::vector<std::pair<Collider2D*, Collider2D*>> began, delivering;
    std::uint32_t layerMask[32];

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
};

namespace {

b2BodyType ToB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Static: break;
    }
    return b2_staticBody;
}

Physics2D* CurrentPhysics() { return Scene::Current() ? &Scene::Current()->Physics() : nullptr; }

struct ClosestHit : b2RayCastCallback {
    std::uint32_t mask;
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;

    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if ((LayerBit(Physics2D::World::Of(f)->Object().layer) & mask) == 0) return -1;  // filtered: go on
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        return frac;  // clip: Box2D reports in no order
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
        if (ignore) world_->layerMask[x] &= ~LayerBit(y);
        else world_->layerMask[x] |= LayerBit(y);
    };
    set(a, b);
    set(b, a);
    for (Collider2D* c : world_->colliders) c->body_->layer = -1;  // refresh filters on the next step
}

RaycastHit2D Physics2D::Cast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) const {
    const float len = direction.Length();
    // Box2D aborts on a zero-length cast; such a cast meets nothing.
    if (!(len > 1e-12f) || !(distance > 1e-7f) || !std::isfinite(distance)) return {};
    const Vec2 d = direction / len;
    ClosestHit cb;
    cb.mask = layerMask;
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + d.x * distance, origin.y + d.y * distance);
    world_->world.RayCast(&cb, p1, p2);
    if (!cb.fixture) return {};
    RaycastHit2D hit;
    hit.collider = World::Of(cb.fixture);
    hit.object = &hit.collider->Object();
    hit.point = {cb.point.x, cb.point.y};
    hit.normal = {cb.normal.x, cb.normal.y};
    hit.fraction = cb.fraction;
    hit.distance = cb.fraction * distance;
    return hit;
}

void Physics2D::Add(Collider2D* c) {
    if (c->body_) return;
    auto* b = new Collider2D::Body();
    b2BodyDef def;
    def.type = ToB2(c->bodyType);
    def.allowSleep = false;
    def.gravityScale = 0;
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    b->body = world_->world.CreateBody(&def);
    b->index = world_->colliders.size();
    world_->colliders.push_back(c);
    c->body_ = b;
    c->dirty_ = true;
}

void Physics2D::Remove(Collider2D* c) {
    Collider2D::Body* b = c->body_;
    if (!b) return;
    // Contacts recorded for this step must not reach a collider that is gone.
    auto gone = [c](const auto& pr) { return pr.first == c || pr.second == c; };
    std::erase_if(world_->began, gone);
    for (auto& pr : world_->delivering)
        if (gone(pr)) pr = {nullptr, nullptr};
    world_->world.DestroyBody(b->body);
    auto& list = world_->colliders;
    list[b->index] = list.back();
    list[b->index]->body_->index = b->index;
    list.pop_back();
    delete b;
    c->body_ = nullptr;
}

void Physics2D::SetEnabled(Collider2D* c, bool enabled) {
    if (!c->body_) return;
    c->body_->enabled = enabled;
    if (!enabled) c->body_->body->SetEnabled(false);  // enabling waits for the next sync, at the right place
}

namespace {

void BuildFixture(Collider2D& c, Collider2D::Body& b, const Vec3& scale) {
    if (b.fixture) b.body->DestroyFixture(b.fixture);
    b.fixture = nullptr;
    b2FixtureDef fd;
    fd.isSensor = true;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    const b2Vec2 off(c.offset.x * scale.x, c.offset.y * scale.y);
    b2PolygonShape poly;
    b2CircleShape circle;
    if (auto* box = dynamic_cast<BoxCollider2D*>(&c)) {
        const float hx = std::max(std::fabs(box->size.x * scale.x) * 0.5f, 0.001f);
        const float hy = std::max(std::fabs(box->size.y * scale.y) * 0.5f, 0.001f);
        poly.SetAsBox(hx, hy, off, 0);
        fd.shape = &poly;
    } else if (auto* circ = dynamic_cast<CircleCollider2D*>(&c)) {
        circle.m_p = off;
        circle.m_radius = std::max(circ->radius * std::max(std::fabs(scale.x), std::fabs(scale.y)), 0.001f);
        fd.shape = &circle;
    } else if (auto* pc = dynamic_cast<PolygonCollider2D*>(&c)) {
        b2Vec2 pts[b2_maxPolygonVertices];
        const int n = int(std::min<std::size_t>(pc->points.size(), b2_maxPolygonVertices));
        for (int i = 0; i < n; ++i)
            pts[i] = b2Vec2(pc->points[std::size_t(i)].x * scale.x + off.x, pc->points[std::size_t(i)].y * scale.y + off.y);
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
    for (Collider2D* c : w.colliders) {
        Collider2D::Body& b = *c->body_;
        if (!b.enabled) continue;
        const SceneObject& obj = c->Object();
        const Vec3 scale = obj.WorldScale();
        if (c->dirty_ || !(scale == b.scale)) {
            BuildFixture(*c, b, scale);
            c->dirty_ = false;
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
        }
        const Vec3 p = obj.WorldPosition();
        const float angle = obj.WorldRotation() * kDeg2Rad;
        const b2Transform& t = b.body->GetTransform();
        if (t.p.x != p.x || t.p.y != p.y || b.body->GetAngle() != angle) b.body->SetTransform(b2Vec2(p.x, p.y), angle);
        if (!b.body->IsEnabled()) b.body->SetEnabled(true);
    }

    w.began.clear();
    w.world.Step(dt, 1, 1);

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

// ---- Collider2D -----------------------------------------------------------------------------------------

Collider2D::~Collider2D() {
    if (body_) GetScene().Physics().Remove(this);
}

void Collider2D::Awake() { GetScene().Physics().Add(this); }
void Collider2D::OnEnable() { GetScene().Physics().SetEnabled(this, true); }
void Collider2D::OnDisable() { GetScene().Physics().SetEnabled(this, false); }

}  // namespace Ostrelle::Common
