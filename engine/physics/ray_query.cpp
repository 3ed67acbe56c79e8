// The filtered closest-hit ray callback shared by scripted ray tests and the wheels.
#include "engine/physics/ray_query.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/physics/physics_state.hpp"

namespace engine {

namespace {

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
        return !ignore || bodyOf(o) != ignore;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Compounds report the child they hit as the triangle index.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const RigidBody* ignore;
    bool hitTriggers;
    int childIndex = -1;
};

// Slab test against a box in its own frame. Wheels rest on boxes; the iterative convex cast leaves
// millimetres of noise there that a stiff spring turns into jitter.
bool exactBoxHit(const btBoxShape& box, const btTransform& frame, const btVector3& from, const btVector3& to,
                 float& fraction, btVector3& normal) {
    const btTransform inv = frame.inverse();
    const btVector3 a = inv * from;
    const btVector3 d = inv * to - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    float enter = 0.0f, leave = 1.0f;
    int axis = -1;
    float sign = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        float s = -1.0f;
        if (t0 > t1) std::swap(t0, t1), s = 1.0f;
        if (t0 > enter) enter = t0, axis = i, sign = s;
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0) return false; // starts inside: keep what Bullet found
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = enter;
    normal = frame.getBasis() * n;
    return true;
}

} // namespace

bool castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to, const RigidBody* ignore,
             bool hitTriggers, RayQueryResult& out) {
    FilteredRayCallback cb(from, to, ignore, hitTriggers);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    out.fraction = cb.m_closestHitFraction;
    btVector3 n = cb.m_hitNormalWorld;
    const btCollisionObject* o = cb.m_collisionObject;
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
        if (exactBoxHit(*static_cast<const btBoxShape*>(shape), frame, from, to, f, exactNormal))
            out.fraction = f, n = exactNormal;
    }
    out.point = from.lerp(to, out.fraction);
    out.normal = n.length2() > 1e-12f ? n.normalized() : btVector3(0, 1, 0);
    out.collider = colliderOf(o, cb.childIndex);
    out.body = bodyOf(o);
    return out.collider != nullptr;
}

} // namespace engine
