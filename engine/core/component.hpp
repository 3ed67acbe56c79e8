// Component: a behaviour attached to an object, called by the frame loop through its hooks.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/routine.hpp"

namespace engine {

class Object;
class Scene;
class Runtime;
class Transform;
struct Time;
class Log;
class Random;

// What a trigger or contact report carries about the other side.
struct Contact {
    Object* other = nullptr; // the object owning the other collider
    Component* otherCollider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 relativeVelocity{0.0f};
};

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Hooks, in the order a frame runs them. All do nothing unless overridden.
    // The per-frame defaults mark themselves unused so the frame loop stops calling them: an override
    // must not call the base version.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void fixedUpdate() { unusedHooks |= FixedUpdateHook; }
    virtual void update() { unusedHooks |= UpdateHook; }
    virtual void lateUpdate() { unusedHooks |= LateUpdateHook; }
    virtual void onDestroy() {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onCollisionStay(const Contact&) {}
    virtual void onCollisionExit(const Contact&) {}

    Object& object() const { return *owner; }
    Transform& transform() const;
    Scene& scene() const;
    Runtime& runtime() const;
    Time& time() const;
    Log& log() const;
    Random& random() const;

    bool enabled() const { return enabledFlag; }
    void setEnabled(bool value);
    // Enabled, and its object and all the object's parents active.
    bool isActiveAndEnabled() const;
    bool started() const { return startedFlag; }
    bool isDestroyed() const { return destroyedFlag; }

    template <class T> T* getComponent() const;

    // Runs the routine at once up to its first wait; it stops when this component is destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

private:
    friend class Object;
    friend class Scene;
    enum : unsigned char { FixedUpdateHook = 1, UpdateHook = 2, LateUpdateHook = 4 };
    Object* owner = nullptr;
    unsigned char unusedHooks = 0;
    bool enabledFlag = true;
    bool awoken = false;
    bool startedFlag = false;
    bool startQueued = false;
    bool destroyedFlag = false;
};

} // namespace engine

#include "engine/core/object.hpp"

namespace engine {
template <class T> T* Component::getComponent() const {
    return owner->getComponent<T>();
}
} // namespace engine
