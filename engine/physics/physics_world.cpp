// PhysicsWorld: registration, the fixed step (teleports, wheels, Bullet, pose write-back, reports), ray
// tests.
#include "engine/physics/physics_world.hpp"

#include <algorithm>

#include "engine/physics/body_builder.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_state.hpp"
#include "engine/physics/ray_query.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace engine {

namespace {

template <class T> void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// True when code moved the object since the pose was written back (or the object's parent moved).
bool movedByCode(const RigidBodyState& st, const Object& o) {
    if (o.transform.localPosition() != st.writtenLocalPosition ||
        o.transform.localRotation() != st.writtenLocalRotation)
        return true;
    if (const Transform* p = o.transform.parent())
        return p->position() != st.writtenParentPosition || p->rotation() != st.writtenParentRotation;
    return false;
}

btTransform frameFromObject(const RigidBody& b) {
    const Transform& t = b.object().transform;
    glm::quat r = t.rotation();
    return toBt(t.position() + r * b.centerOfMass(), r);
}

} // namespace

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<PhysicsWorldState>()) {
    btDiscreteDynamicsWorld& w = impl->world;
    w.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Only moving things get their bounds refreshed each step; static ones sleep.
    w.setForceUpdateAllAabbs(false);
    w.getPairCache()->setOverlapFilterCallback(&impl->filter);
    impl->offsetBoxes.install(impl->dispatcher, impl->config);
}

PhysicsWorld::~PhysicsWorld() {
    PhysicsWorldState& s = *impl;
    // Components that outlive the world (a scene torn down in an odd order) must not reach back into it.
    for (RigidBody* b : std::vector<RigidBody*>(s.bodies)) {
        teardownBody(s, *b);
        b->detachWorld();
    }
    for (Collider* c : std::vector<Collider*>(s.colliders)) {
        detachCollider(s, *c);
        c->detachWorld();
    }
    for (RigidBody* b : s.pendingBodies) b->detachWorld();
    for (Collider* c : s.pendingColliders)
        if (c) c->detachWorld();
    for (WheelCollider* w : s.pendingWheels) w->detachWorld();
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl->world.getGravity());
}
void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl->world.setGravity(toBt(g));
}
std::uint64_t PhysicsWorld::stepCount() const {
    return impl->steps;
}

void PhysicsWorld::enqueue(Collider& c) {
    queueCollider(*impl, c);
}

void PhysicsWorld::remove(Collider& c) {
    PhysicsWorldState& s = *impl;
    ColliderState& st = c.physicsState();
    if (st.pending) {
        // Its slot is emptied rather than erased: a hidden track removes hundreds of colliders at once,
        // and the others keep their order all the same.
        s.pendingColliders[st.pendingSlot] = nullptr;
        st.pending = false;
    }
    detachCollider(s, c);
}

void PhysicsWorld::enqueue(RigidBody& b) {
    queueBody(*impl, b);
}

void PhysicsWorld::remove(RigidBody& b) {
    PhysicsWorldState& s = *impl;
    RigidBodyState& st = *b.physicsState();
    if (st.pending) {
        eraseValue(s.pendingBodies, &b);
        st.pending = false;
    }
    teardownBody(s, b);
}

void PhysicsWorld::enqueue(WheelCollider& w) {
    queueWheel(*impl, w);
}
void PhysicsWorld::remove(WheelCollider& w) {
    unbindWheel(*impl, w);
}

void PhysicsWorld::flushPending() {
    PhysicsWorldState& s = *impl;
    if (!s.anyPending) return;
    s.anyPending = false;
    // Bodies first, so that their colliders join them instead of turning static. Index loops: building may
    // queue more.
    for (std::size_t i = 0; i < s.pendingBodies.size(); ++i) {
        RigidBody& b = *s.pendingBodies[i];
        b.physicsState()->pending = false;
        if (!isLive(b)) continue;
        // A body queued while built asks for a rebuild (kinematic switch, say).
        if (b.physicsState()->inWorld) teardownBody(s, b);
        buildBody(s, b);
    }
    s.pendingBodies.clear();
    for (std::size_t i = 0; i < s.pendingColliders.size(); ++i) {
        if (!s.pendingColliders[i]) continue;
        Collider& c = *s.pendingColliders[i];
        c.physicsState().pending = false;
        if (isLive(c) && !c.physicsState().attached) attachCollider(s, c);
    }
    s.pendingColliders.clear();
    for (std::size_t i = 0; i < s.pendingWheels.size(); ++i) {
        WheelCollider& w = *s.pendingWheels[i];
        if (isLive(w)) bindWheel(s, w);
    }
    s.pendingWheels.clear();
    if (!s.pendingBodies.empty() || !s.pendingColliders.empty()) flushPending();
}

void PhysicsWorld::fixedStep(float dt) {
    PhysicsWorldState& s = *impl;
    flushPending();
    if (dt <= 0.0f) return;
    ++s.steps;

    // Poses set by code win over the simulation: respawns and flips teleport the body, velocity kept.
    for (RigidBody* b : s.bodies) {
        RigidBodyState& st = *b->physicsState();
        btRigidBody& rb = *st.body;
        const Object& o = b->object();
        if (b->isKinematic()) {
            // Bullet derives the kinematic velocity from the last pose to this one.
            rb.setWorldTransform(frameFromObject(*b));
        } else if (movedByCode(st, o)) {
            btTransform t = frameFromObject(*b);
            rb.setWorldTransform(t);
            rb.setInterpolationWorldTransform(t);
            s.world.updateSingleAabb(&rb);
        }
        // A body woken by a hit stays awake until asked to sleep.
        if (rb.getActivationState() == ACTIVE_TAG || rb.getActivationState() == WANTS_DEACTIVATION)
            rb.forceActivationState(DISABLE_DEACTIVATION);
        for (Collider* c : st.triggers) {
            ColliderState& cs = c->physicsState();
            cs.object->setWorldTransform(rb.getWorldTransform() * cs.offset);
        }
    }

    // Wheels: every ray first, so each wheel knows how many of its body's wheels share the load.
    const glm::vec3 g = gravity();
    holdBodyBounds(s);
    for (RigidBody* b : s.bodies) {
        RigidBodyState& st = *b->physicsState();
        if (st.wheels.empty()) continue;
        int grounded = 0;
        for (WheelCollider* w : st.wheels) {
            w->castRay(*this);
            grounded += w->isGrounded() ? 1 : 0;
        }
        st.groundedWheels = grounded;
        if (b->isKinematic()) continue;
        WheelCollider::StepInput in{dt, grounded, g};
        for (WheelCollider* w : st.wheels) w->applyForces(in);
    }
    releaseBodyBounds(s);

    for (RigidBody* b : s.bodies) {
        RigidBodyState& st = *b->physicsState();
        st.impactVelocity = toGlm(st.body->getLinearVelocity());
        st.impactAngularVelocity = toGlm(st.body->getAngularVelocity());
        st.impactCenter = toGlm(st.body->getCenterOfMassPosition());
    }
    s.world.stepSimulation(dt, 0, dt);

    for (RigidBody* b : s.bodies) {
        if (b->isKinematic()) continue;
        RigidBodyState& st = *b->physicsState();
        const btTransform& t = st.body->getWorldTransform();
        glm::quat r = glm::normalize(toGlm(t.getRotation()));
        Object& o = b->object();
        o.transform.setPositionAndRotation(toGlm(t.getOrigin()) - r * b->centerOfMass(), r);
        st.writtenLocalPosition = o.transform.localPosition();
        st.writtenLocalRotation = o.transform.localRotation();
        if (const Transform* p = o.transform.parent()) {
            st.writtenParentPosition = p->position();
            st.writtenParentRotation = p->rotation();
        }
    }

    for (RigidBody* b : s.bodies)
        for (WheelCollider* w : b->physicsState()->wheels) w->finishStep();

    s.contacts.update(s.dispatcher);
}

bool PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, const RigidBody* ignore, bool hitTriggers) {
    flushPending();
    float len = glm::length(direction);
    if (!(len > 1e-9f) || !(maxDistance > 0.0f)) return false;
    maxDistance = std::min(maxDistance, 1.0e6f);
    glm::vec3 to = origin + direction / len * maxDistance;
    RayQueryResult r;
    if (!castRay(*impl, toBt(origin), toBt(to), ignore, hitTriggers, r)) return false;
    hit.point = toGlm(r.point);
    hit.normal = toGlm(r.normal);
    hit.distance = r.fraction * maxDistance;
    hit.collider = r.collider;
    hit.object = &r.collider->object();
    hit.rigidBody = r.body;
    return true;
}

} // namespace engine
