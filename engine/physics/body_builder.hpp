// Building and tearing down the Bullet side of bodies, colliders and wheels as components come and go.
#pragma once

namespace engine {

class Object;
struct PhysicsWorldState;
class Collider;
class RigidBody;
class WheelCollider;

// Enabled, on an active object, and not about to be destroyed.
bool isLive(const Collider& c);
bool isLive(const RigidBody& b);
bool isLive(const WheelCollider& w);
// The nearest live body on the object or above it.
RigidBody* owningBody(const Object& o);

void buildBody(PhysicsWorldState& s, RigidBody& b);
// Removes the body from Bullet; its colliders and wheels that are still live wait to be attached again.
void teardownBody(PhysicsWorldState& s, RigidBody& b);
// Makes the body's shape again from its compound (after the centre of mass moved).
void refreshBodyShape(PhysicsWorldState& s, RigidBody& b);
void attachCollider(PhysicsWorldState& s, Collider& c);
// `forget` drops the collider's contact pairs; a rebuild keeps them so that touching goes on as a stay.
void detachCollider(PhysicsWorldState& s, Collider& c, bool forget = true);
void bindWheel(PhysicsWorldState& s, WheelCollider& w);
void unbindWheel(PhysicsWorldState& s, WheelCollider& w);

void queueCollider(PhysicsWorldState& s, Collider& c);
void queueBody(PhysicsWorldState& s, RigidBody& b);
void queueWheel(PhysicsWorldState& s, WheelCollider& w);

} // namespace engine
