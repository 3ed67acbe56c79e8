// RigidBody: mass, centre of mass, velocities and forces, read from and written to its Bullet body.
#include "engine/physics/rigid_body.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.hpp"
#include "engine/physics/body_builder.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_state.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {

// Null until the body is in the world, even if a Bullet body already exists. The methods below
// then fall back on the values kept in RigidBodyState or on the transform.
btRigidBody* bulletOf(const RigidBodyState& st) {
    return st.inWorld ? st.body.get() : nullptr;
}

// Bullet scales velocity by (1 - damping)^dt, so 1 - exp(-drag) yields a decay of exp(-drag·dt)
// whatever the step length. A drag of 0.05 becomes about 0.0488; from about 6.9 up, the cap of
// 0.999 applies.
float dampingOf(float drag) {
    return std::clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 0.999f);
}

// Bullet keeps inertia as a diagonal along the body's own axes, so v is turned into that frame,
// scaled per axis and turned back. This gives the torque that produces the angular acceleration v.
glm::vec3 worldInertiaTimes(const btRigidBody& rb, const glm::vec3& v) {
    const btMatrix3x3& r = rb.getWorldTransform().getBasis();
    btVector3 local = r.transpose() * toBt(v);
    local *= rb.getLocalInertia();
    return toGlm(r * local);
}

} // namespace

RigidBody::RigidBody() : impl(std::make_unique<RigidBodyState>()) {}
// Defined here because the header only declares RigidBodyState, and unique_ptr needs the complete
// type to delete it.
RigidBody::~RigidBody() = default;

void RigidBody::awake() {
    world = &scene().system<PhysicsWorld>();
}
void RigidBody::onEnable() {
    if (world) world->enqueue(*this);
}
void RigidBody::onDisable() {
    if (world) world->remove(*this);
}
void RigidBody::onDestroy() {
    if (world) world->remove(*this);
}
// Once the pointer is cleared, the hooks and setters that check it no longer call into the world.
void RigidBody::detachWorld() {
    world = nullptr;
}

// The mass is floored at 1e-4 because it is used as a divisor. It is stored even for a body that
// is kinematic or outside the world, where the Bullet update is skipped.
void RigidBody::setMass(float kg) {
    massValue = std::max(kg, 1e-4f);
    btRigidBody* rb = bulletOf(*impl);
    if (!rb || kinematic) return;
    btVector3 inertia(0, 0, 0);
    if (impl->colliders.empty()) {
        // With no colliders there is no shape to measure, so the inertia is that of a solid sphere
        // of radius 0.5: 2/5·m·r², or 0.1 for 1 kg.
        float i = 0.4f * massValue * 0.25f;
        inertia = btVector3(i, i, i);
    } else {
        rb->getCollisionShape()->calculateLocalInertia(massValue, inertia);
    }
    rb->setMassProps(massValue, inertia);
    rb->updateInertiaTensor();
}

// Bullet places a body's origin at its centre of mass, so moving the centre means moving the
// Bullet origin while shapes, triggers and the object stay put.
void RigidBody::setCenterOfMass(const glm::vec3& local) {
    glm::vec3 delta = local - comLocal;
    comLocal = local;
    btRigidBody* rb = bulletOf(*impl);
    if (!rb) return;
    // Shift the compound's children and the triggers' offsets the other way, so nothing moves in the world.
    btVector3 d = toBt(delta);
    if (btCompoundShape* compound = impl->colliders.empty() ? nullptr : impl->compound.get()) {
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            btTransform t = compound->getChildTransform(i);
            t.setOrigin(t.getOrigin() - d);
            // False puts off the bounds update, which then runs once after the loop instead of
            // once per child.
            compound->updateChildTransform(i, t, false);
        }
        compound->recalculateLocalAabb();
        // A single collider's shape carries its offset: it is made again from the moved child.
        if (rb->getCollisionShape() != compound && world) refreshBodyShape(world->state(), *this);
    }
    // Triggers are not children of the compound, so each one's own offset has to be corrected
    // separately.
    for (Collider* c : impl->triggers) {
        ColliderState& cs = c->physicsState();
        cs.offset.setOrigin(cs.offset.getOrigin() - d);
    }
    btTransform t = rb->getWorldTransform();
    btVector3 shift = t.getBasis() * d;
    // The new centre moves with the body's spin: its velocity is the old one's plus ω × shift.
    rb->setLinearVelocity(rb->getLinearVelocity() + rb->getAngularVelocity().cross(shift));
    t.setOrigin(t.getOrigin() + shift);
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    // The mass is unchanged, but the children now lie elsewhere around the centre, so the inertia
    // must be computed again.
    setMass(massValue);
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    if (btRigidBody* rb = bulletOf(*impl)) return toGlm(rb->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * comLocal;
}

glm::vec3 RigidBody::velocity() const {
    if (btRigidBody* rb = bulletOf(*impl)) return toGlm(rb->getLinearVelocity());
    return impl->velocity;
}

void RigidBody::setVelocity(const glm::vec3& v) {
    if (btRigidBody* rb = bulletOf(*impl)) {
        rb->setLinearVelocity(toBt(v));
        // A zero velocity leaves a sleeping body asleep.
        if (v != glm::vec3(0.0f) && isSleeping()) wakeUp();
    } else {
        impl->velocity = v;
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* rb = bulletOf(*impl)) return toGlm(rb->getAngularVelocity());
    return impl->angularVelocity;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    if (btRigidBody* rb = bulletOf(*impl)) {
        rb->setAngularVelocity(toBt(w));
        if (w != glm::vec3(0.0f) && isSleeping()) wakeUp();
    } else {
        impl->angularVelocity = w;
    }
}

// Velocity of the centre plus ω × arm. Despite its name, Bullet's call takes the offset from the
// centre of mass in world axes.
glm::vec3 RigidBody::pointVelocity(const glm::vec3& p) const {
    if (btRigidBody* rb = bulletOf(*impl))
        return toGlm(rb->getVelocityInLocalPoint(toBt(p) - rb->getCenterOfMassPosition()));
    return impl->velocity + glm::cross(impl->angularVelocity, p - worldCenterOfMass());
}

// Outside the world, forces are summed in the state while impulses change the stored velocity
// directly: 10 N·s on 2 kg adds 5 m/s.
void RigidBody::addForce(const glm::vec3& f, ForceMode mode) {
    if (kinematic) return;
    btRigidBody* rb = bulletOf(*impl);
    if (!rb) {
        switch (mode) {
        case ForceMode::Force:
            impl->force += f;
            break;
        case ForceMode::Acceleration:
            impl->force += f * massValue;
            break;
        case ForceMode::Impulse:
            impl->velocity += f / massValue;
            break;
        case ForceMode::VelocityChange:
            impl->velocity += f;
            break;
        }
        return;
    }
    // Bullet does not integrate a sleeping body, so it is woken before the force is applied.
    if (isSleeping()) wakeUp();
    switch (mode) {
    case ForceMode::Force:
        rb->applyCentralForce(toBt(f));
        break;
    case ForceMode::Acceleration:
        rb->applyCentralForce(toBt(f * massValue));
        break;
    case ForceMode::Impulse:
        rb->applyCentralImpulse(toBt(f));
        break;
    case ForceMode::VelocityChange:
        // Bullet divides an impulse by the mass, so multiplying first cancels it: 3 m/s on 1000 kg
        // is passed as 3000 N·s.
        rb->applyCentralImpulse(toBt(f * massValue));
        break;
    }
}

void RigidBody::addForceAtPosition(const glm::vec3& f, const glm::vec3& p, ForceMode mode) {
    if (kinematic) return;
    btRigidBody* rb = bulletOf(*impl);
    const glm::vec3 arm = p - worldCenterOfMass();
    if (!rb) {
        addForce(f, mode);
        if (mode == ForceMode::Force) impl->torque += glm::cross(arm, f);
        return;
    }
    if (isSleeping()) wakeUp();
    const btVector3 rel = toBt(arm);
    switch (mode) {
    case ForceMode::Force:
        rb->applyForce(toBt(f), rel);
        break;
    case ForceMode::Acceleration:
        rb->applyForce(toBt(f * massValue), rel);
        break;
    case ForceMode::Impulse:
        rb->applyImpulse(toBt(f), rel);
        break;
    case ForceMode::VelocityChange:
        rb->applyImpulse(toBt(f * massValue), rel);
        break;
    }
}

void RigidBody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (kinematic) return;
    btRigidBody* rb = bulletOf(*impl);
    if (!rb) {
        if (mode == ForceMode::Force) impl->torque += t;
        return;
    }
    if (isSleeping()) wakeUp();
    switch (mode) {
    case ForceMode::Force:
        rb->applyTorque(toBt(t));
        break;
    case ForceMode::Acceleration:
        // Scaling by the inertia cancels Bullet's own division by it, leaving t as the angular
        // acceleration.
        rb->applyTorque(toBt(worldInertiaTimes(*rb, t)));
        break;
    case ForceMode::Impulse:
        rb->applyTorqueImpulse(toBt(t));
        break;
    case ForceMode::VelocityChange:
        rb->applyTorqueImpulse(toBt(worldInertiaTimes(*rb, t)));
        break;
    }
}

void RigidBody::addRelativeForce(const glm::vec3& localForce, ForceMode mode) {
    // Uses the physics pose while in the world, so the direction matches the body the force acts
    // on.
    addForce(rotation() * localForce, mode);
}

void RigidBody::setKinematic(bool value) {
    if (kinematic == value) return;
    // Takes effect here at once: forces and torques are ignored from now on, even before the
    // Bullet body is rebuilt.
    kinematic = value;
    // Mass and collision flags change together: rebuild at the next step.
    if (world && impl->inWorld) world->enqueue(*this);
}

void RigidBody::setUseGravity(bool value) {
    gravity = value;
    btRigidBody* rb = bulletOf(*impl);
    if (!rb || !world) return;
    if (value) {
        // The flag decides whether a later change of world gravity reaches this body. The body
        // also holds its own gravity vector, so both must be set.
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(toBt(world->gravity()));
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
}

void RigidBody::setDrag(float value) {
    linearDrag = std::max(0.0f, value);
    // Bullet sets both dampings in one call, so the unchanged angular one is passed again.
    if (btRigidBody* rb = bulletOf(*impl)) rb->setDamping(dampingOf(linearDrag), dampingOf(rotationalDrag));
}

void RigidBody::setAngularDrag(float value) {
    rotationalDrag = std::max(0.0f, value);
    if (btRigidBody* rb = bulletOf(*impl)) rb->setDamping(dampingOf(linearDrag), dampingOf(rotationalDrag));
}

void RigidBody::sleep() {
    btRigidBody* rb = bulletOf(*impl);
    if (!rb) {
        impl->sleepRequested = true;
        return;
    }
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because setActivationState ignores a change while the body is in
    // DISABLE_DEACTIVATION, the state wakeUp leaves it in.
    rb->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::wakeUp() {
    btRigidBody* rb = bulletOf(*impl);
    if (!rb) {
        impl->sleepRequested = false;
        return;
    }
    // In this state Bullet does not put the body to sleep by itself, however still it lies.
    rb->forceActivationState(DISABLE_DEACTIVATION);
    rb->setDeactivationTime(0.0f);
}

bool RigidBody::isSleeping() const {
    if (btRigidBody* rb = bulletOf(*impl)) return rb->getActivationState() == ISLAND_SLEEPING;
    return impl->sleepRequested;
}

glm::vec3 RigidBody::position() const {
    if (btRigidBody* rb = bulletOf(*impl)) {
        const btTransform& t = rb->getWorldTransform();
        // Steps back from the centre of mass to the object's origin: with comLocal (0, -0.5, 0),
        // no rotation and the centre at height 1, the origin is at 1.5.
        return toGlm(t.getOrigin()) - toGlm(t.getRotation()) * comLocal;
    }
    return transform().position();
}

glm::quat RigidBody::rotation() const {
    if (btRigidBody* rb = bulletOf(*impl))
        return glm::normalize(toGlm(rb->getWorldTransform().getRotation()));
    return transform().rotation();
}

} // namespace engine
