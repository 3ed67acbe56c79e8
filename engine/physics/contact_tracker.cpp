// Contact and trigger reports: gathering touching collider pairs and calling both sides' components.
#include "engine/physics/contact_tracker.hpp"

#include <algorithm>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/bullet_convert.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_state.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

namespace {

// Solid contacts count while the shapes are within this gap; Bullet keeps resting contacts hovering near 0.
constexpr float kTouchGap = 0.01f;

// The body's velocity at the point as it went into the step, before the solver stopped it.
glm::vec3 velocityAt(const Collider* c, const glm::vec3& p) {
    RigidBody* body = c->attachedRigidBody();
    if (!body) return glm::vec3(0.0f);
    const RigidBodyState& st = *body->physicsState();
    return st.impactVelocity + glm::cross(st.impactAngularVelocity, p - st.impactCenter);
}

void callHook(Component& c, bool trigger, int kind, const Contact& contact) {
    if (trigger) {
        if (kind == 0)
            c.onTriggerEnter(contact);
        else if (kind == 1)
            c.onTriggerStay(contact);
        else
            c.onTriggerExit(contact);
    } else {
        if (kind == 0)
            c.onCollisionEnter(contact);
        else if (kind == 1)
            c.onCollisionStay(contact);
        else
            c.onCollisionExit(contact);
    }
}

// Reports to the collider's own object and, when the collider sits in a child of its body, to the body's.
void reportSide(const Collider* self, const Collider* other, bool trigger, int kind, const Contact& contact) {
    Object* targets[2] = {&self->object(), nullptr};
    if (RigidBody* body = self->attachedRigidBody())
        if (&body->object() != targets[0]) targets[1] = &body->object();
    for (Object* target : targets) {
        if (!target) continue;
        const auto& list = target->components();
        // Index loop: a handler may add components to its own object.
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component& c = *list[i];
            if (!c.isActiveAndEnabled()) continue;
            callHook(c, trigger, kind, contact);
            if (!self->physicsState().attached || !other->physicsState().attached) return;
        }
    }
}

} // namespace

ContactTracker::ContactTracker() {
    active.reserve(64);
    current.reserve(64);
    events.reserve(64);
}

void ContactTracker::collect(btDispatcher& dispatcher) {
    current.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const bool trigger = ((o0->getCollisionFlags() | o1->getCollisionFlags()) &
                              btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
        const float gap = trigger ? 0.0f : kTouchGap;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > gap) continue;
            Collider* c0 = colliderOf(o0, pt.m_index0);
            Collider* c1 = colliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            ContactPair p;
            p.trigger = trigger;
            p.point = toGlm(pt.getPositionWorldOnB());
            glm::vec3 normalOn1 = toGlm(pt.m_normalWorldOnB); // points from o1 towards o0
            std::uint64_t s0 = c0->physicsState().serial, s1 = c1->physicsState().serial;
            if (s0 < s1) {
                p.a = c0, p.b = c1, p.normal = normalOn1, p.key = (s0 << 32) | s1;
            } else {
                p.a = c1, p.b = c0, p.normal = -normalOn1, p.key = (s1 << 32) | s0;
            }
            // One entry per collider pair and manifold: the first touching point stands for the contact.
            bool seen = false;
            for (std::size_t k = current.size(); k-- > 0 && !seen;)
                if (current[k].key == p.key) seen = true;
            if (seen) continue;
            p.velocityA = velocityAt(p.a, p.point);
            p.velocityB = velocityAt(p.b, p.point);
            current.push_back(p);
        }
    }
    std::sort(current.begin(), current.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(),
                              [](const ContactPair& x, const ContactPair& y) { return x.key == y.key; }),
                  current.end());
}

void ContactTracker::update(btDispatcher& dispatcher) {
    collect(dispatcher);
    events.clear();
    // Merge the sorted lists: only in the new one = enter, in both = stay, only in the old one = exit.
    std::size_t i = 0, j = 0;
    while (i < active.size() || j < current.size()) {
        if (j == current.size() || (i < active.size() && active[i].key < current[j].key)) {
            events.push_back({active[i++], Kind::Exit});
        } else if (i == active.size() || current[j].key < active[i].key) {
            events.push_back({current[j++], Kind::Enter});
        } else {
            events.push_back({current[j++], Kind::Stay});
            ++i;
        }
    }
    active.swap(current);
    for (const Event& e : events) report(e);
    events.clear();
}

void ContactTracker::report(const Event& e) {
    const ContactPair& p = e.pair;
    // A handler earlier in this pass may have switched either collider off.
    if (!p.a->physicsState().attached || !p.b->physicsState().attached) return;
    const int kind = e.kind == Kind::Enter ? 0 : e.kind == Kind::Stay ? 1 : 2;
    Contact forA{&p.b->object(), p.b, p.point, p.normal, p.velocityA - p.velocityB};
    reportSide(p.a, p.b, p.trigger, kind, forA);
    if (!p.a->physicsState().attached || !p.b->physicsState().attached) return;
    Contact forB{&p.a->object(), p.a, p.point, -p.normal, p.velocityB - p.velocityA};
    reportSide(p.b, p.a, p.trigger, kind, forB);
}

void ContactTracker::forget(const Collider* c) {
    active.erase(std::remove_if(active.begin(), active.end(),
                                [c](const ContactPair& p) { return p.a == c || p.b == c; }),
                 active.end());
}

} // namespace engine
