// 2D physics for queries and trigger contacts only (bodies never move by dynamics). Backed by Box2D; no
// Box2D type appears here. Every collider is a sensor; contacts need one dynamic body, like the engine's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/Component.h"
#include "common/Math.h"

namespace Ostrelle::Common {

class SceneObject;

enum class BodyType { Static, Kinematic, Dynamic };

constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr std::uint32_t LayerBit(int layer) { return 1u << unsigned(layer); }

// Base of the three collider shapes. The shape follows the object's world transform (position, rotation
// and scale) and layer at the physics step after they change. Owns one body in the scene's world while it
// exists.
class Collider2D : public Component {
public:
    Collider2D() { followsTransform_ = true; }
    ~Collider2D() override;
    BodyType bodyType = BodyType::Static;  // set before the first frame; balls and pickups are Dynamic
    Vec2 offset;                           // centre of the shape in the object's local space
    // false: seen by ray casts only, never in a trigger contact (bricks, side and top walls). Such colliders
    // cost nothing in Box2D's broad phase, which every moving ball otherwise searches each step.
    bool triggers = true;
    // true: a small collider that moves every step (a ball). It stays out of Box2D and finds its trigger
    // contacts itself, by querying the layers it may touch for colliders with triggers; Box2D would
    // otherwise re-insert and search every such body each step.
    bool probe = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    struct Body;  // the physics world's record; opaque here
    Body* body() const { return body_; }
    // Rebuilds the shape on the next step (call after changing size, offset, radius or points).
    void MarkDirty();

protected:
    friend class Physics2D;
    void OnTransformChanged(bool turnedOrScaled) override;
    Body* body_ = nullptr;
    bool dirty_ = true;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};  // local units, before the object's scale
    void SetSize(Vec2 s) {
        size = s;
        MarkDirty();
    }
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;  // local units; scaled by the larger of the object's x and y scale
};

// A convex polygon of 3 to 8 points, in local units, counter-clockwise.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    SceneObject* object = nullptr;
    Vec2 point;
    Vec2 normal;  // surface normal at the point, unit length
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    Physics2D();
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

    // Closest collider on the segment origin + direction * [0, distance] whose layer is in layerMask.
    // Sensors count. A shape that contains the origin is not reported. A zero direction or distance hits
    // nothing. Of colliders hit at the same distance, the one added to the world first (Awake) is reported.
    // Uses the current scene's world.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask = kAllLayers);
    // Objects on these two layers never touch (contacts only; ray casts are filtered by their mask).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);

    RaycastHit2D Cast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask) const;
    void SetIgnoreLayerCollision(int layerA, int layerB, bool ignore);
    // Casts and probes' contacts over colliders on these layers go through a uniform grid of columns x rows
    // cells of side cell, origin at its lower left corner, instead of a tree: for shapes of about a cell
    // laid out on cells (bricks), a short cast meets only the few in the cells it crosses. A few shapes
    // larger than a cell are kept apart and tested when a cast's box meets theirs; beyond those, shapes stay
    // in their layer's tree. The answers are the same either way. layers 0: no grid.
    void SetGrid(Vec2 origin, float cell, int columns, int rows, std::uint32_t layers);
    // Shapes the grid holds as of the last cast.
    std::size_t GridShapes() const;

    // One physics step, called by the scene: sync the enabled colliders that moved to their transforms, step
    // the world, then deliver the trigger contacts that began (OnTriggerEnter on both objects' components).
    void Step(float dt);
    // The collider's transform, layer or shape changed: it is synced at the next step. onlyPosition: its
    // world rotation, scale, layer and shape are as they were.
    void Moved(Collider2D* c, bool onlyPosition = false);

    // Makes records for this many more colliders ahead of need, with room for them in every list, so that
    // adding them later allocates nothing here.
    // layers: those the new colliders will be on.
    void ReserveBodies(std::size_t more, std::uint32_t layers = 0);
    void Add(Collider2D* c);
    void Remove(Collider2D* c);
    void SetEnabled(Collider2D* c, bool enabled);

    struct World;  // Box2D side, private to the implementation

private:
    void Sync(Collider2D* c);
    void ProbeContacts(std::uint32_t targets);
    std::unique_ptr<World> world_;
};

}  // namespace Ostrelle::Common
