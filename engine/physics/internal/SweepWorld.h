#pragma once
// Moves the swept circles of one scene. Box2D answers the geometry: a static-only query world
// mirrors every solid that is not a dynamic body, grown by the circles' radius (a box becomes its
// edges pushed out by the radius and a circle on each corner), so that a circle's path is a plain
// ray cast. Hits and trigger overlaps are queued per circle, in hit order, and delivered after the
// step: circles in the order they were enabled, so the same inputs always give the same events.
#include <memory>
#include <vector>

#include "core/Math.h"
#include "core/Ref.h"
#include "physics/internal/GrownShapes.h"
#include "physics/internal/SolidGrid.h"

class b2World;
class b2Body;
class b2Fixture;

namespace engine {

class Collider2D;
class GameObject;
class SweptCircle2D;

class SweepWorld {
public:
    explicit SweepWorld(b2World& world);
    ~SweepWorld();

    void Add(SweptCircle2D* c);
    // Constant time: the last circle takes the slot.
    void Remove(SweptCircle2D* c);
    // A registered circle's velocity lives here, with the rest of its moving state.
    Vector2 VelocityOf(const SweptCircle2D& c) const;
    void SetVelocityOf(const SweptCircle2D& c, Vector2 v, float speed);
    // Forgets the mirror and every trigger overlap of a collider that is going away or switched
    // off.
    void Forget(Collider2D* c);
    // Drops the grown copy of a collider whose shape is going away.
    void DropMirror(Collider2D* c);
    // Brings the mirrors in step with `colliders` (moved, switched off, new), then moves every
    // enabled circle by `dt`.
    void Step(const std::vector<Collider2D*>& colliders, float dt);
    void Dispatch();
    bool Empty() const { return circles.empty(); }
    int MirroredSolids() const;

    // The collision bits of the circle being moved, as Box2D's filters hold them.
    struct Filter {
        unsigned short category = 0, mask = 0;
        bool Touches(const b2Fixture& f) const;
    };
    struct Event {
        Ref<Collider2D> circle, other;
        Vector2 point, normal;  // the normal points from the circle to the other shape
        enum Kind { Hit, Enter, Stay } kind;
    };

private:
    void SyncMirrors(const std::vector<Collider2D*>& colliders, float radius);
    // A circle's moving state, in a dense array walked in one pass each step; its component
    // knows its slot. `order` numbers the circles as they were enabled.
    struct Circle {
        SweptCircle2D* owner;
        GameObject* object;  // the owner's, for its transform
        Vector2 velocity;
        float speed;
        float radius;  // below 0 until its first step
        // Clear of every solid where the last step left it, at `settledAt`: the next step need
        // not look for solids to push it out of unless one has moved.
        Vector2 settledAt;
        bool settled;
        unsigned long long order;
    };
    // The events of one circle's move, a stretch of `events`.
    struct Run {
        unsigned long long order;
        size_t begin, end;
    };
    // Hands a leaving circle its velocity back.
    static void Release(Circle& c);
    void Move(Circle& c, float dt);
    void PushOut(Vector2& p, float r);
    // Reports the triggers the circle overlaps at the end of its move, and whether it is clear
    // of every solid there.
    void Overlaps(Circle& c, Vector2 p, float r);
    // The neighbour whose face makes one flat face with the struck corner's, if any; `normal`
    // becomes that face's.
    const b2Fixture* SeamFace(const b2Fixture& hit, Vector2 centre, Vector2& normal) const;

    b2World& world;
    std::unique_ptr<b2World> query;
    float grownBy = -1;
    std::vector<Circle> circles;
    unsigned long long nextOrder = 0;
    bool inOrder = true;  // no circle has taken another's slot since the array was last empty
    std::vector<Event> events;
    std::vector<Run> runs;
    std::vector<Collider2D*> scratch;
    std::vector<b2Fixture*> scratchFixtures;
    Filter filter;  // the circle being moved
    bool warnedRadius = false;
    bool solidsMoved = false;  // in the last sync: every circle looks for solids to leave
    SolidGrid open;            // where the query world has no shape: no cast is made there
    // The query world's shapes, cast against directly; made again whenever the world changes.
    GrownShapes grown;
    bool grownStale = true;
    // Where the scene's world has no shape that circles with `nearBuiltFor`'s bits could touch:
    // a circle ending its move there needs no overlap query. Made again every step.
    SolidGrid near;
    Filter nearBuiltFor;
};

}  // namespace engine
