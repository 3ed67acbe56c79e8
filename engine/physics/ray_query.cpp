// The filtered closest-hit ray callback shared by scripted ray tests and the wheels.
#include "engine/physics/ray_query.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cmath>

#include "engine/physics/collider.hpp"
#include "engine/physics/offset_box.hpp"
#include "engine/physics/physics_state.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

namespace {

enum class BoxRay { Miss, Hit, Inside };

// Slab test against a box in its own frame. Wheels rest on boxes; the iterative convex cast leaves
// millimetres of noise there that a stiff spring turns into jitter.
BoxRay exactBoxHit(const btBoxShape& box, const btTransform& frame, const btVector3& from,
                   const btVector3& to, float& fraction, btVector3& normal) {
    const btTransform inv = frame.inverse();
    const btVector3 a = inv * from;
    const btVector3 d = inv * to - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return BoxRay::Miss;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        float s = -1.0f;
        if (t0 > t1) std::swap(t0, t1), s = 1.0f;
        if (t0 > enter) enter = t0, axis = i, sign = s;
        leave = std::min(leave, t1);
        if (enter > leave) return BoxRay::Miss;
    }
    if (axis < 0) return BoxRay::Inside;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = enter;
    normal = frame.getBasis() * n;
    return BoxRay::Hit;
}

// True when the segment passes the box (half extents `half` about `frame`) by more than `clearance` on some
// side of it, so that nothing within that distance of the box can meet it.
bool segmentClearOfBox(const btTransform& frame, const btVector3& half, float clearance, const btVector3& from,
                       const btVector3& to) {
    const btTransform inv = frame.inverse();
    const btVector3 a = inv * from;
    const btVector3 d = inv * to - a;
    float enter = 0.0f, leave = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float h = half[i] + clearance;
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -h || a[i] > h) return true;
            continue;
        }
        float t0 = (-h - a[i]) / d[i], t1 = (h - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return true;
    }
    return false;
}

// Bullet's ray against a hull is a GJK cast, which only reports a hit where the ray comes within the hull's
// margin (and a millimetre of tolerance) of its corners' box. A ray clear of that box by a few centimetres
// more has nothing to find: skipping the cast changes no answer, only its cost (cars crowding each other's
// wheel rays at the start).
constexpr float kHullRayClearance = 0.05f;

// Boxes are answered exactly while the broadphase walks the ray, so the costly convex cast only runs for
// other shapes and for rays that start inside a box (those keep what Bullet finds).
struct FilteredRayCallback : btCollisionWorld::ClosestRayResultCallback {
    FilteredRayCallback(const btVector3& from, const btVector3& to, const RigidBody* skip, bool triggers)
        : ClosestRayResultCallback(from, to), ignore(skip), hitTriggers(triggers) {
        // GJK's cast is far steadier than the default against big convex shapes.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            return false;
        if (ignore && bodyOf(o) == ignore) return false;
        return !testBoxes(o);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Compounds report the child they hit as the triangle index.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        exact = false;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    // True when the object has been answered here: it is made of boxes only, or it is a car's hull that the
    // ray passes well clear of. Bullet's walk only offers
    // needsCollision to change the result, hence the const_cast onto this callback's own hit fields.
    bool testBoxes(const btCollisionObject* o) const {
        const btCollisionShape* shape = o->getCollisionShape();
        const btTransform& frame = o->getWorldTransform();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            float f;
            btVector3 n;
            const BoxRay r = exactBoxHit(*static_cast<const btBoxShape*>(shape), frame, m_rayFromWorld,
                                         m_rayToWorld, f, n);
            if (r == BoxRay::Inside) return false;
            if (r == BoxRay::Hit) const_cast<FilteredRayCallback*>(this)->take(o, -1, f, n);
            return true;
        }
        if (const OffsetBoxShape* hull = asOffsetBox(shape))
            return segmentClearOfBox(frame * hull->offset(), hull->box().getHalfExtentsWithoutMargin(),
                                     hull->getMargin() + kHullRayClearance, m_rayFromWorld, m_rayToWorld);
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
        auto* compound = static_cast<const btCompoundShape*>(shape);
        const int count = compound->getNumChildShapes();
        for (int i = 0; i < count; ++i)
            if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
        // Look first, commit after: an inside start anywhere hands the whole object back to Bullet.
        float best = m_closestHitFraction;
        int bestChild = -1;
        btVector3 bestNormal(0, 1, 0);
        for (int i = 0; i < count; ++i) {
            float f;
            btVector3 n;
            const BoxRay r =
                exactBoxHit(*static_cast<const btBoxShape*>(compound->getChildShape(i)),
                            frame * compound->getChildTransform(i), m_rayFromWorld, m_rayToWorld, f, n);
            if (r == BoxRay::Inside) return false;
            if (r == BoxRay::Hit && f < best) best = f, bestChild = i, bestNormal = n;
        }
        if (bestChild >= 0) const_cast<FilteredRayCallback*>(this)->take(o, bestChild, best, bestNormal);
        return true;
    }

    void take(const btCollisionObject* o, int child, float f, const btVector3& n) {
        if (!(f < m_closestHitFraction)) return;
        m_closestHitFraction = f;
        m_collisionObject = o;
        m_hitNormalWorld = n;
        m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, f);
        childIndex = child;
        exact = true;
    }

    const RigidBody* ignore;
    bool hitTriggers;
    int childIndex = -1;
    bool exact = false;
};

// Segment against bounds, the test Bullet's tree applies to its nodes before offering an object.
bool rayMeetsBounds(const btVector3& from, const btVector3& to, const btVector3& lo, const btVector3& hi) {
    float enter = 0.0f, leave = 1.0f;
    const btVector3 d = to - from;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (lo[i] - from[i]) * inv, t1 = (hi[i] - from[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

// What Bullet's ray walk does with an object it reached.
void offer(FilteredRayCallback& cb, const btTransform& fromT, const btTransform& toT,
           const btCollisionObject* o) {
    if (cb.m_closestHitFraction == 0.0f) return;
    if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(o->getBroadphaseHandle()))) return;
    btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
}

bool boxesMeet(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo, const btVector3& bHi) {
    return aLo.x() <= bHi.x() && aHi.x() >= bLo.x() && aLo.y() <= bHi.y() && aHi.y() >= bLo.y() &&
           aLo.z() <= bHi.z() && aHi.z() >= bLo.z();
}

// The bounds Bullet's tree holds for an object (its leaf), or false when it is not in the tree.
bool boundsOf(const btCollisionObject* o, btVector3& lo, btVector3& hi) {
    const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    if (!proxy) return false;
    const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
    lo = leaf ? leaf->volume.Mins() : proxy->m_aabbMin;
    hi = leaf ? leaf->volume.Maxs() : proxy->m_aabbMax;
    return true;
}

// Moving objects are few, their tree leaves are checked one by one: first against the ray's own box
// (most are nowhere near), then the exact segment test.
void offerMoving(FilteredRayCallback& cb, const btTransform& fromT, const btTransform& toT,
                 const btVector3& rayLo, const btVector3& rayHi, const btCollisionObject* o,
                 const btVector3& lo, const btVector3& hi) {
    if (boxesMeet(rayLo, rayHi, lo, hi) && rayMeetsBounds(cb.m_rayFromWorld, cb.m_rayToWorld, lo, hi))
        offer(cb, fromT, toT, o);
}

void offerMoving(FilteredRayCallback& cb, const btTransform& fromT, const btTransform& toT,
                 const btVector3& rayLo, const btVector3& rayHi, const btCollisionObject* o) {
    btVector3 lo, hi;
    if (boundsOf(o, lo, hi)) offerMoving(cb, fromT, toT, rayLo, rayHi, o, lo, hi);
}

void refreshRayCandidates(PhysicsWorldState& s) {
    if (s.rayVersion == s.collidersVersion) return;
    s.rayVersion = s.collidersVersion;
    std::vector<const btCollisionObject*> statics;
    s.movingColliders.clear();
    for (Collider* c : s.colliders) {
        const ColliderState& st = c->physicsState();
        if (!st.object) continue;
        (st.body ? s.movingColliders : statics).push_back(st.object.get());
    }
    s.staticGrid.rebuild(statics);
}

bool finish(const FilteredRayCallback& cb, const btVector3& from, const btVector3& to, RayQueryResult& out) {
    if (!cb.hasHit()) return false;
    out.fraction = cb.m_closestHitFraction;
    btVector3 n = cb.m_hitNormalWorld;
    const btCollisionObject* o = cb.m_collisionObject;
    if (!cb.exact) {
        // Bullet's own hit: still refine it when it landed on a box.
        const btCollisionShape* shape = o->getCollisionShape();
        btTransform frame = o->getWorldTransform();
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && cb.childIndex >= 0) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            if (cb.childIndex < compound->getNumChildShapes()) {
                frame = frame * compound->getChildTransform(cb.childIndex);
                shape = compound->getChildShape(cb.childIndex);
            }
        }
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            float f;
            btVector3 exactNormal;
            if (exactBoxHit(*static_cast<const btBoxShape*>(shape), frame, from, to, f, exactNormal) ==
                BoxRay::Hit)
                out.fraction = f, n = exactNormal;
        }
    }
    out.point = from.lerp(to, out.fraction);
    out.normal = n.length2() > 1e-12f ? n.normalized() : btVector3(0, 1, 0);
    out.collider = colliderOf(o, cb.childIndex);
    out.body = bodyOf(o);
    return out.collider != nullptr;
}

} // namespace

void holdBodyBounds(PhysicsWorldState& s) {
    s.bodyBounds.clear();
    for (const RigidBody* b : s.bodies) {
        const btCollisionObject* o = b->physicsState()->body.get();
        btVector3 lo, hi;
        if (boundsOf(o, lo, hi)) s.bodyBounds.push_back({lo, hi, o, b});
    }
    s.bodyBoundsHeld = true;
}

void releaseBodyBounds(PhysicsWorldState& s) {
    s.bodyBoundsHeld = false;
}

bool castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RigidBody* ignore,
             bool hitTriggers, RayQueryResult& out) {
    FilteredRayCallback cb(from, to, ignore, hitTriggers);
    world.rayTest(from, to, cb);
    return finish(cb, from, to, out);
}

bool castRay(PhysicsWorldState& s, const btVector3& from, const btVector3& to, const RigidBody* ignore,
             bool hitTriggers, RayQueryResult& out) {
    refreshRayCandidates(s);
    FilteredRayCallback cb(from, to, ignore, hitTriggers);
    btTransform fromT = btTransform::getIdentity(), toT = btTransform::getIdentity();
    fromT.setOrigin(from);
    toT.setOrigin(to);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    // Bullet's order: moving objects first, then the static set.
    if (s.bodyBoundsHeld) {
        for (const PhysicsWorldState::HeldBounds& h : s.bodyBounds)
            if (h.body != ignore) offerMoving(cb, fromT, toT, lo, hi, h.object, h.lo, h.hi);
    } else {
        for (const RigidBody* b : s.bodies)
            if (b != ignore) offerMoving(cb, fromT, toT, lo, hi, b->physicsState()->body.get());
    }
    // Triggers riding on bodies: a ray that ignores triggers skips them before any test.
    for (const btCollisionObject* o : s.movingColliders)
        if (hitTriggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
            offerMoving(cb, fromT, toT, lo, hi, o);
    s.staticGrid.query(lo, hi, [&](const btCollisionObject* o) {
        if (rayMeetsBounds(from, to, o->getBroadphaseHandle()->m_aabbMin,
                           o->getBroadphaseHandle()->m_aabbMax))
            offer(cb, fromT, toT, o);
    });
    return finish(cb, from, to, out);
}

} // namespace engine
