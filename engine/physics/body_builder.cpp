// Bullet objects for bodies (one compound of their colliders), static colliders, triggers and wheels.
#include "engine/physics/body_builder.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/offset_box.hpp"
#include "engine/physics/physics_state.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel_collider.hpp"

namespace engine {

namespace {

template <class T> void eraseValue(std::vector<T*>& v, const T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

glm::vec3 absScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

// Bullet's damping is a fraction lost per second; our drag is a rate.
float dampingOf(float drag) {
    return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 0.999f);
}

// Whether a new static box's bounds meet the broadphase leaf of anything in the world's list, that is of
// anything that is not a static collider.
bool meetsMoving(const PhysicsWorldState& s, const btVector3& lo, const btVector3& hi) {
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    const btCollisionObjectArray& list = s.world.getCollisionObjectArray();
    for (int i = 0; i < list.size(); ++i) {
        const auto* proxy = static_cast<const btDbvtProxy*>(list[i]->getBroadphaseHandle());
        if (proxy && proxy->leaf && Intersect(proxy->leaf->volume, box)) return true;
    }
    return false;
}

// Static colliders live in the broadphase alone, outside the world's list of objects: Bullet walks that
// list several times a step (bounds, islands, kinematic poses) and would pass over every sleeping box of
// the track each time for nothing. Pairs, contacts and ray tests all reach them through the broadphase.
// Before the first step, a box that meets nothing moving skips the broadphase's search for its overlaps: it
// could only find other static colliders, whose pairs are refused anyway. (A box beside a car keeps the
// search, so that the pair is met in the order it always was: that order shows in a race's outcome.) The
// search's one other effect, the count of overlaps found, sizes the first step's cleanup of pairs, which
// covers every pair either way: until then each pair in the cache was found by a search that counted it.
// Later that no longer holds.
void addStatic(PhysicsWorldState& s, btCollisionObject& o) {
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    s.broadphase.m_deferedcollide = s.broadphase.m_pid == 0 && !meetsMoving(s, lo, hi);
    o.setBroadphaseHandle(s.broadphase.createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                   kGroupStatic, kMaskStatic, &s.dispatcher));
    s.broadphase.m_deferedcollide = false;
}

void removeStatic(PhysicsWorldState& s, btCollisionObject& o) {
    btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return;
    s.broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &s.dispatcher);
    s.broadphase.destroyProxy(proxy, &s.dispatcher);
    o.setBroadphaseHandle(nullptr);
}

btTransform bodyFrame(const RigidBody& b) {
    const Transform& t = b.object().transform;
    glm::quat r = t.rotation();
    return toBt(t.position() + r * b.centerOfMass(), r);
}

// Shape of a collider and its pose in world space; null when the collider has nothing to collide with.
std::unique_ptr<btCollisionShape> makeShapeAt(Collider& c, btTransform& world) {
    const Transform& t = c.object().transform;
    glm::vec3 offset(0.0f);
    auto shape = c.makeShape(absScale(t), offset);
    glm::quat r = t.rotation();
    world = toBt(t.position() + r * offset, r);
    return shape;
}

// A body of one convex collider gets that shape with its offset baked in rather than a one-child compound:
// a compound pair allocates its child table each time it meets something new (a barrier going by), a
// plain convex pair does not. Null when the shape has no such form.
std::unique_ptr<btCollisionShape> offsetConvex(const btCollisionShape& shape, const btTransform& t) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        // A hull for everything else, box-box against static boxes (see OffsetBoxShape).
        return std::make_unique<OffsetBoxShape>(static_cast<const btBoxShape&>(shape), t);
    case SPHERE_SHAPE_PROXYTYPE: {
        const btVector3 at = t.getOrigin();
        const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
        return std::make_unique<btMultiSphereShape>(&at, &r, 1);
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 axis(0, 0, 0);
        axis[capsule.getUpAxis()] = capsule.getHalfHeight();
        const btVector3 ends[2] = {t * axis, t * -axis};
        const btScalar radii[2] = {capsule.getRadius(), capsule.getRadius()};
        return std::make_unique<btMultiSphereShape>(ends, radii, 2);
    }
    default:
        return nullptr;
    }
}

// Bullet multiplies the two sides' values at a contact; each side hands it the square root, so the
// product is their geometric mean.
btScalar mixFactor(float value) {
    return std::sqrt(std::max(0.0f, value));
}

void applySurface(btCollisionObject& o, const Collider& c) {
    o.setFriction(mixFactor(c.friction));
    o.setRestitution(mixFactor(std::clamp(c.bounciness, 0.0f, 1.0f)));
}

bool isIdentity(const btTransform& t) {
    return t.getOrigin().length2() < 1e-12f && t.getRotation().getAngle() < 1e-6f;
}

// The shape the Bullet body uses: the compound, or its one convex child on its own.
btCollisionShape* bodyShape(RigidBodyState& st, bool kinematic, std::unique_ptr<btCollisionShape>& made) {
    made.reset();
    if (st.colliders.size() != 1 || kinematic) return st.compound.get();
    btCollisionShape* only = st.compound->getChildShape(0);
    const btTransform& at = st.compound->getChildTransform(0);
    if (isIdentity(at) && only->isConvex()) return only;
    made = offsetConvex(*only, at);
    return made ? made.get() : st.compound.get();
}

void recordPose(RigidBodyState& st, const Object& o) {
    st.writtenLocalPosition = o.transform.localPosition();
    st.writtenLocalRotation = o.transform.localRotation();
    if (const Transform* p = o.transform.parent()) {
        st.writtenParentPosition = p->position();
        st.writtenParentRotation = p->rotation();
    }
}

} // namespace

bool isLive(const Collider& c) {
    return c.isActiveAndEnabled() && !c.object().isDestroyed();
}
bool isLive(const RigidBody& b) {
    return b.isActiveAndEnabled() && !b.object().isDestroyed();
}
bool isLive(const WheelCollider& w) {
    return w.isActiveAndEnabled() && !w.object().isDestroyed();
}

RigidBody* owningBody(const Object& start) {
    for (const Object* o = &start; o; o = o->parent())
        if (RigidBody* b = o->getComponent<RigidBody>(); b && isLive(*b)) return b;
    return nullptr;
}

RigidBody* bodyOf(const btCollisionObject* o) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kBodyObject) return static_cast<RigidBody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject)
        return static_cast<Collider*>(o->getUserPointer())->physicsState().body;
    return nullptr;
}

Collider* colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kBodyObject) return nullptr;
    const auto& list = static_cast<RigidBody*>(o->getUserPointer())->physicsState()->colliders;
    if (list.empty()) return nullptr;
    return childIndex >= 0 && childIndex < static_cast<int>(list.size()) ? list[childIndex] : list.front();
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    RigidBody* ba = bodyOf(oa);
    RigidBody* bb = bodyOf(ob);
    if (ba && ba == bb) return false; // a body's own triggers never meet it
    return true;
}

void queueCollider(PhysicsWorldState& s, Collider& c) {
    ColliderState& st = c.physicsState();
    if (st.pending) return;
    st.pending = true;
    st.pendingSlot = s.pendingColliders.size();
    s.pendingColliders.push_back(&c);
    s.anyPending = true;
}

void queueBody(PhysicsWorldState& s, RigidBody& b) {
    RigidBodyState& st = *b.physicsState();
    if (st.pending) return;
    st.pending = true;
    s.pendingBodies.push_back(&b);
    s.anyPending = true;
}

void queueWheel(PhysicsWorldState& s, WheelCollider& w) {
    if (std::find(s.pendingWheels.begin(), s.pendingWheels.end(), &w) != s.pendingWheels.end()) return;
    s.pendingWheels.push_back(&w);
    s.anyPending = true;
}

void detachCollider(PhysicsWorldState& s, Collider& c, bool forget) {
    ColliderState& st = c.physicsState();
    if (forget) s.contacts.forget(&c);
    if (!st.attached) return;
    if (st.object) {
        if (st.body)
            s.world.removeCollisionObject(st.object.get());
        else
            removeStatic(s, *st.object);
        eraseValue(s.colliders, &c);
        ++s.collidersVersion;
        if (st.body) eraseValue(st.body->physicsState()->triggers, &c);
        st.object.reset();
        st.shape.reset();
        st.attached = false;
        st.body = nullptr;
        return;
    }
    // Part of a body's compound: the body is rebuilt without it.
    RigidBody* body = st.body;
    if (body) {
        teardownBody(s, *body);
        if (isLive(*body)) buildBody(s, *body);
    }
    st.shape.reset();
    st.attached = false;
    st.body = nullptr;
    st.childIndex = -1;
}

void refreshBodyShape(PhysicsWorldState& s, RigidBody& b) {
    RigidBodyState& st = *b.physicsState();
    if (!st.inWorld || st.colliders.empty()) return;
    std::unique_ptr<btCollisionShape> made;
    btCollisionShape* shape = bodyShape(st, b.isKinematic(), made);
    // Pairs keep algorithms chosen for the old shape: drop them before it goes.
    s.world.getPairCache()->cleanProxyFromPairs(st.body->getBroadphaseHandle(), &s.dispatcher);
    st.body->setCollisionShape(shape);
    st.single = std::move(made);
    s.world.updateSingleAabb(st.body.get());
}

void attachCollider(PhysicsWorldState& s, Collider& c) {
    ColliderState& st = c.physicsState();
    if (st.attached) return;
    if (!st.serial) st.serial = s.nextSerial++;
    RigidBody* body = owningBody(c.object());
    if (body && (!c.isTrigger || !body->physicsState()->inWorld)) {
        // Solid parts change the body's shape: (re)build it with this collider in. A new body takes its
        // triggers along.
        if (body->physicsState()->inWorld) teardownBody(s, *body);
        buildBody(s, *body);
        return;
    }
    btTransform world;
    st.shape = makeShapeAt(c, world);
    if (!st.shape) return;
    st.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *st.object;
    o.setCollisionShape(st.shape.get());
    o.setUserPointer(&c);
    o.setUserIndex(kColliderObject);
    int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        // A trigger riding on a body: its own object, moved with the body every step.
        RigidBodyState& bs = *body->physicsState();
        btTransform frame = bs.body->getWorldTransform();
        st.offset = frame.inverse() * world;
        st.body = body;
        o.setWorldTransform(world);
        o.setCollisionFlags(o.getCollisionFlags() | flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
        s.world.addCollisionObject(&o, kGroupMoving, kMaskMoving);
        bs.triggers.push_back(&c);
    } else {
        o.setWorldTransform(world);
        o.setCollisionFlags(o.getCollisionFlags() | flags | btCollisionObject::CF_STATIC_OBJECT);
        applySurface(o, c);
        // Sleeping, as Bullet would never re-box a static thing anyway.
        o.forceActivationState(ISLAND_SLEEPING);
        addStatic(s, o);
    }
    s.colliders.push_back(&c);
    ++s.collidersVersion;
    st.attached = true;
}

void buildBody(PhysicsWorldState& s, RigidBody& b) {
    RigidBodyState& st = *b.physicsState();
    if (st.inWorld) return;
    Object& obj = b.object();
    const btTransform frame = bodyFrame(b);
    const btTransform toLocal = frame.inverse();

    // Locals, not scratch members: detaching a collider from another body rebuilds that body re-entrantly.
    std::vector<Collider*> found;
    obj.getComponentsInChildren<Collider>(found);
    st.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(found.size()));
    st.colliders.clear();
    std::vector<Collider*> triggers; // at build time only
    for (Collider* c : found) {
        if (!isLive(*c) || owningBody(c->object()) != &b) continue;
        ColliderState& cs = c->physicsState();
        if (!cs.serial) cs.serial = s.nextSerial++;
        if (cs.attached && cs.body != &b) detachCollider(s, *c, false);
        if (c->isTrigger) {
            triggers.push_back(c);
            continue;
        }
        if (c->isStaticOnly() && !b.isKinematic()) {
            b.log().warning("a triangle mesh cannot move with a body; ignored on \"" + c->object().name +
                            "\"");
            continue;
        }
        btTransform world;
        cs.shape = makeShapeAt(*c, world);
        if (!cs.shape) continue;
        cs.childIndex = static_cast<int>(st.colliders.size());
        st.compound->addChildShape(toLocal * world, cs.shape.get());
        cs.body = &b;
        cs.attached = true;
        st.colliders.push_back(c);
    }

    btCollisionShape* shape = bodyShape(st, b.isKinematic(), st.single);
    btVector3 inertia(0, 0, 0);
    const float mass = b.mass();
    if (st.colliders.empty()) {
        st.placeholder = std::make_unique<btEmptyShape>();
        shape = st.placeholder.get();
        float i = 0.4f * mass * 0.25f; // a ball of half a metre
        inertia = btVector3(i, i, i);
    } else if (!b.isKinematic()) {
        shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic() ? 0.0f : mass, nullptr, shape, inertia);
    info.m_startWorldTransform = frame;
    info.m_linearDamping = dampingOf(b.drag());
    info.m_angularDamping = dampingOf(b.angularDrag());
    st.body = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *st.body;
    if (!st.colliders.empty()) applySurface(rb, *st.colliders.front());
    rb.setUserPointer(&b);
    rb.setUserIndex(kBodyObject);
    if (b.isKinematic())
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rb.forceActivationState(DISABLE_DEACTIVATION);
    if (!st.colliders.empty()) {
        // Sweep fast bodies so a car at top speed cannot pass through a thin barrier in one step.
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 ext = hi - lo;
        float smallest = std::max(0.05f, std::min({ext.x(), ext.y(), ext.z()}));
        rb.setCcdMotionThreshold(0.5f * smallest);
        // The swept sphere sits at the centre of mass; it must stay inside the shape, or a car whose centre
        // of mass is lowered towards the floor sweeps below the road and catches seams between road pieces.
        float inside = std::numeric_limits<float>::max();
        for (int i = 0; i < 3; ++i) inside = std::min({inside, -lo[i], hi[i]});
        rb.setCcdSweptSphereRadius(std::clamp(0.8f * inside, 0.02f, 0.4f * smallest));
    }
    s.world.addRigidBody(&rb, kGroupMoving, kMaskMoving);
    if (!b.useGravity()) {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    if (!b.isKinematic()) {
        rb.setLinearVelocity(toBt(st.velocity));
        rb.setAngularVelocity(toBt(st.angularVelocity));
        rb.applyCentralForce(toBt(st.force));
        rb.applyTorque(toBt(st.torque));
    }
    st.force = st.torque = glm::vec3(0.0f);
    if (st.sleepRequested) rb.forceActivationState(ISLAND_SLEEPING);
    st.inWorld = true;
    recordPose(st, obj);
    s.bodies.push_back(&b);

    for (Collider* c : triggers) attachCollider(s, *c);

    std::vector<WheelCollider*> wheels;
    obj.getComponentsInChildren<WheelCollider>(wheels);
    for (WheelCollider* w : wheels)
        if (isLive(*w) && owningBody(w->object()) == &b) bindWheel(s, *w);
}

void teardownBody(PhysicsWorldState& s, RigidBody& b) {
    RigidBodyState& st = *b.physicsState();
    if (!st.inWorld) return;
    st.inWorld = false;
    btRigidBody& rb = *st.body;
    st.velocity = toGlm(rb.getLinearVelocity());
    st.angularVelocity = toGlm(rb.getAngularVelocity());
    st.sleepRequested = rb.getActivationState() == ISLAND_SLEEPING;
    s.world.removeRigidBody(&rb);
    eraseValue(s.bodies, &b);

    // Colliders that stay live keep their contact pairs: a rebuild reads as touching on, not a new enter.
    for (Collider* c : std::vector<Collider*>(st.triggers)) {
        const bool live = isLive(*c);
        detachCollider(s, *c, !live);
        if (live) queueCollider(s, *c);
    }
    st.triggers.clear();
    for (Collider* c : st.colliders) {
        ColliderState& cs = c->physicsState();
        if (!isLive(*c)) s.contacts.forget(c);
        cs.attached = false;
        cs.body = nullptr;
        cs.childIndex = -1;
        if (isLive(*c)) queueCollider(s, *c);
    }
    st.body.reset();
    st.compound.reset();
    st.placeholder.reset();
    st.single.reset();
    for (Collider* c : st.colliders) c->physicsState().shape.reset();
    st.colliders.clear();
    for (WheelCollider* w : st.wheels) {
        w->bind(nullptr);
        if (isLive(*w)) queueWheel(s, *w);
    }
    st.wheels.clear();
}

void bindWheel(PhysicsWorldState& s, WheelCollider& w) {
    RigidBody* body = owningBody(w.object());
    if (w.attachedRigidBody() == body && body) return;
    unbindWheel(s, w);
    if (!body) return;
    RigidBodyState& bs = *body->physicsState();
    if (!bs.inWorld) return; // bound when the body is built
    bs.wheels.push_back(&w);
    w.bind(body);
}

void unbindWheel(PhysicsWorldState& s, WheelCollider& w) {
    eraseValue(s.pendingWheels, &w);
    if (RigidBody* old = w.attachedRigidBody()) eraseValue(old->physicsState()->wheels, &w);
    w.bind(nullptr);
}

} // namespace engine
