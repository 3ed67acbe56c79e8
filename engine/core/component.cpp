// Component state changes and the shortcuts from a component to its object, scene and runtime.
#include "engine/core/component.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

// Reaches everything through the owning object, which is null until the component is attached, so
// the shortcuts and routine calls cannot be used in a constructor. setEnabled alone allows for a
// missing owner.
Transform& Component::transform() const {
    return owner->transform;
}
Scene& Component::scene() const {
    return owner->scene();
}
Runtime& Component::runtime() const {
    return owner->runtime();
}
Time& Component::time() const {
    return owner->runtime().time();
}
Log& Component::log() const {
    return owner->runtime().log();
}
Random& Component::random() const {
    return owner->runtime().random();
}

bool Component::isActiveAndEnabled() const {
    return enabledFlag && !destroyedFlag && owner->activeInHierarchy();
}

void Component::setEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    // On an unattached component or an inactive object only the flag changes; Object::attach or a
    // later activation reads it.
    if (!owner || !owner->activeInHierarchy() || destroyedFlag) return;
    if (value) {
        // Runs awake first if it has not run yet, then onEnable, and queues start if that is still
        // due.
        owner->activateComponent(*this);
    } else {
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    return runtime().routines().start(this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    runtime().routines().stop(id);
}
void Component::stopAllRoutines() {
    runtime().routines().stopAll(this);
}

} // namespace engine
