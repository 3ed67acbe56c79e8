// Object hierarchy, activation and component attachment.
#include "engine/core/object.hpp"

#include <algorithm>
#include <ostream>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace engine {

// Keeps the parent and child links and decides when component hooks run. Each object caches
// whether it and its parents are active; setActive and setParent end in refreshActive, which
// updates that cache from the parent's and then walks down the children. Hooks run in the middle
// of this and may change the same state again, so flags are set before a hook is called and read
// again after it.
Tag& Tag::operator=(std::string_view text) {
    if (value == text) return *this;
    value.assign(text);
    owner->scene().tagsChanged();
    return *this;
}

std::ostream& operator<<(std::ostream& out, const Tag& tag) {
    return out << tag.str();
}

Object::Object(Scene& scene, std::string n) : name(std::move(n)), ownerScene(&scene) {}
Object::~Object() = default;

Runtime& Object::runtime() const {
    return ownerScene->runtime();
}

void Object::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The hooks run below reach the scene and runtime through the owner, so it is set first.
    c.owner = this;
    componentList.push_back(std::move(component));
    ownerScene->registerComponent(c);
    ownerScene->typesChanged();
    if (activeCached && c.enabledFlag)
        activateComponent(c);
    else if (activeCached && !c.awoken) {
        // A disabled component on an active object still wakes, but gets no onEnable or start
        // until it is enabled; on an inactive object even awake waits.
        c.awoken = true;
        c.awake();
    }
}

void Object::attachDisabled(std::unique_ptr<Component> component) {
    component->enabledFlag = false;
    attach(std::move(component));
}

// Awake once, then enable and queue the first start.
void Object::activateComponent(Component& c) {
    if (!c.awoken) {
        c.awoken = true;
        c.awake();
        // awake may have disabled the component or deactivated the object
        if (!c.enabledFlag || !activeCached || c.destroyedFlag) return;
    }
    c.onEnable();
    if (!c.startedFlag) ownerScene->queueStart(c);
}

void Object::setActive(bool value) {
    if (activeSelfFlag == value) return;
    activeSelfFlag = value;
    refreshActive();
}

void Object::refreshActive() {
    // The parent's cache already covers its own ancestors, so one step up is enough as long as
    // parents refresh before children.
    bool now = activeSelfFlag && (!parentObject || parentObject->activeCached) && !destroyPending;
    if (now != activeCached) {
        activeCached = now;
        if (tag != kUntagged) ownerScene->tagsChanged();
        if (!componentList.empty()) ownerScene->typesChanged();
        // Index loop: a hook may add components to this object.
        for (std::size_t i = 0; i < componentList.size(); ++i) {
            Component& c = *componentList[i];
            if (c.destroyedFlag) continue;
            if (now) {
                if (c.enabledFlag)
                    activateComponent(c);
                else if (!c.awoken) {
                    c.awoken = true;
                    c.awake();
                }
            } else if (c.enabledFlag && c.awoken) {
                // A component that has not woken had no onEnable, so it gets no onDisable.
                c.onDisable();
            }
            if (activeCached != now) return; // a hook flipped this object again; that call finished the job
        }
    }
    for (std::size_t i = 0; i < childList.size(); ++i) childList[i]->refreshActive();
}

Object* Object::findChild(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Object* c : childList) {
        if (c->name != head) continue;
        if (slash == std::string_view::npos) return c;
        // The rest of a path is a search of its own, so "Body/Wheel" also finds Body/Axle/Wheel.
        // If this child lacks it, the next child of the same name is tried.
        if (Object* deeper = c->findChild(path.substr(slash + 1))) return deeper;
    }
    if (slash == std::string_view::npos)
        for (Object* c : childList)
            if (Object* deeper = c->findChild(path)) return deeper;
    return nullptr;
}

bool Object::isDescendantOf(const Object& other) const {
    for (const Object* o = parentObject; o; o = o->parentObject)
        if (o == &other) return true;
    return false;
}

void Object::setParent(Object* newParent, bool worldPositionStays) {
    // Parenting to itself or a descendant would close a cycle, and the walk in isDescendantOf
    // might never end.
    if (newParent == parentObject || newParent == this || (newParent && newParent->isDescendantOf(*this)))
        return;
    // World values are read before the links change, since they depend on the old parent.
    glm::vec3 pos = transform.position();
    glm::quat rot = transform.rotation();
    glm::vec3 scale = transform.lossyScale();
    if (parentObject) {
        auto& siblings = parentObject->childList;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parentObject = newParent;
    transform.setParent(newParent ? &newParent->transform : nullptr);
    if (newParent) newParent->childList.push_back(this);
    if (worldPositionStays) {
        transform.setPosition(pos);
        transform.setRotation(rot);
        glm::vec3 ps = newParent ? newParent->transform.lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 3 gives local 2; a zero parent scale keeps the
        // world value.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        transform.setLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    // Comes last so that hooks see the finished links and pose.
    refreshActive();
}

void Object::destroy() {
    ownerScene->destroy(*this);
}

} // namespace engine
