// Scene: object creation and deferred destruction, search, and the per-phase sweeps over components.
#include "engine/core/scene.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"

namespace engine {

Scene::Scene(Runtime& runtime, int index, std::string name)
    : owner(&runtime), sceneIndex(index), sceneName(std::move(name)) {}

Scene::~Scene() {
    // Unloading: every object goes, with its disable and destroy hooks, before the systems it may use.
    std::vector<Object*> all;
    for (auto& o : objectList)
        if (!o->parentObject) collectSubtree(*o, all);
    destroyNow(all);
    objectList.clear();
    systems.clear();
}

Object& Scene::createObject(std::string name, Object* parent) {
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object& o = *owned;
    changed();
    objectList.push_back(std::move(owned));
    if (parent) {
        o.parentObject = parent;
        o.transform.setParent(&parent->transform);
        parent->childList.push_back(&o);
        o.activeCached = parent->activeCached;
    }
    return o;
}

void Scene::destroy(Object& object) {
    if (object.destroyPending) return;
    changed(); // a doomed object leaves the searches at once
    destroyQueue.push_back(&object);
    std::vector<Object*>& subtree = doomedScratch;
    subtree.clear();
    collectSubtree(object, subtree);
    for (Object* o : subtree) o->destroyPending = true;
}

void Scene::collectSubtree(Object& o, std::vector<Object*>& out) {
    out.push_back(&o);
    for (Object* c : o.childList) collectSubtree(*c, out);
}

void Scene::flushDestroys() {
    if (!destroyQueue.empty()) {
        // A destroy hook may destroy further objects (a car its name tag): they go in this flush too, with
        // their own hooks, before any of them is freed.
        while (!destroyQueue.empty()) {
            std::vector<Object*> doomed;
            for (Object* root : destroyQueue) collectSubtree(*root, doomed);
            destroyQueue.clear();
            destroyNow(doomed);
        }
        objectList.erase(std::remove_if(objectList.begin(), objectList.end(),
                                        [](const std::unique_ptr<Object>& o) { return o->destroyPending; }),
                         objectList.end());
    }
    if (registryDirty) pruneDestroyed();
}

namespace {

// Which per-frame hooks a component leaves at the default, found without calling them where the compiler
// can tell (GCC resolves a bound virtual member to its address); elsewhere the defaults mark themselves
// on their first call.
unsigned char defaultHooks(Component& c) {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    static Component base;
    unsigned char flags = 0;
    if ((void*)(c.*(&Component::fixedUpdate)) == (void*)(base.*(&Component::fixedUpdate))) flags |= 1;
    if ((void*)(c.*(&Component::update)) == (void*)(base.*(&Component::update))) flags |= 2;
    if ((void*)(c.*(&Component::lateUpdate)) == (void*)(base.*(&Component::lateUpdate))) flags |= 4;
    return flags;
#pragma GCC diagnostic pop
#else
    (void)c;
    return 0;
#endif
}

} // namespace

void Scene::registerComponent(Component& c) {
    registry.push_back(&c);
    c.unusedHooks |= defaultHooks(c);
    if (!(c.unusedHooks & Component::FixedUpdateHook)) hookLists[0].push_back(&c);
    if (!(c.unusedHooks & Component::UpdateHook)) hookLists[1].push_back(&c);
    if (!(c.unusedHooks & Component::LateUpdateHook)) hookLists[2].push_back(&c);
}

void Scene::pruneDestroyed() {
    registryDirty = false;
    auto gone = [](Component* c) { return c->destroyedFlag; };
    registry.erase(std::remove_if(registry.begin(), registry.end(), gone), registry.end());
    startQueue.erase(std::remove_if(startQueue.begin(), startQueue.end(), gone), startQueue.end());
    for (auto& list : hookLists) list.erase(std::remove_if(list.begin(), list.end(), gone), list.end());
}

void Scene::destroyNow(std::vector<Object*>& doomed) {
    changed();
    for (Object* o : doomed) o->destroyPending = true;
    // Disable hooks first, then destroy hooks, so that no destroy hook meets a half-torn neighbour.
    for (Object* o : doomed)
        for (auto& c : o->componentList)
            if (!c->destroyedFlag && c->enabledFlag && c->awoken && o->activeCached) c->onDisable();
    for (Object* o : doomed)
        for (auto& c : o->componentList) {
            if (c->destroyedFlag) continue;
            owner->routines().stopAll(c.get());
            if (c->awoken) c->onDestroy();
            c->destroyedFlag = true;
            registryDirty = true;
        }
    for (Object* o : doomed) {
        o->activeCached = false;
        if (o->parentObject && !o->parentObject->destroyPending) {
            auto& siblings = o->parentObject->childList;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
    }
    if (registryDirty) pruneDestroyed();
}

Scene::SearchOrder Scene::searchOrder() const {
    SearchOrder order{{this, nullptr}, 1};
    Scene* keptScene = &owner->keptScene();
    if (keptScene != this) order.scenes[order.count++] = keptScene;
    return order;
}

Object* Scene::find(std::string_view name, bool includeInactive) const {
    for (const Scene* s : searchOrder())
        for (auto& o : s->objectList)
            if (!o->destroyPending && (includeInactive || o->activeCached) && o->name == name) return o.get();
    return nullptr;
}

Object* Scene::findWithTag(std::string_view tag, bool includeInactive) const {
    for (const Scene* s : searchOrder())
        for (auto& o : s->objectList)
            if (!o->destroyPending && (includeInactive || o->activeCached) && o->tag == tag) return o.get();
    return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<Object*>& out, bool includeInactive) const {
    if (includeInactive) {
        for (const Scene* s : searchOrder())
            for (auto& o : s->objectList)
                if (!o->destroyPending && o->tag == tag) out.push_back(o.get());
        return;
    }
    // Activity changes of untagged objects do not move the tag version: that one search is never kept.
    if (tag == kUntagged) {
        for (const Scene* s : searchOrder())
            for (auto& o : s->objectList)
                if (!o->destroyPending && o->activeCached && o->tag == tag) out.push_back(o.get());
        return;
    }
    TagCacheEntry* entry = nullptr;
    for (auto& e : tagCache)
        if (e.tag == tag) entry = &e;
    if (!entry) {
        tagCache.push_back({std::string(tag), ~0ull, {}});
        entry = &tagCache.back();
    }
    if (entry->version != tagSearchVersion()) {
        entry->objects.clear();
        for (const Scene* s : searchOrder())
            for (auto& o : s->objectList)
                if (!o->destroyPending && o->activeCached && o->tag == tag) entry->objects.push_back(o.get());
        entry->version = tagSearchVersion();
    }
    out.insert(out.end(), entry->objects.begin(), entry->objects.end());
}

std::uint64_t Scene::tagSearchVersion() const {
    std::uint64_t v = 0;
    for (const Scene* s : searchOrder()) v += s->tagVersion;
    return v;
}

std::uint64_t Scene::typeSearchVersion() const {
    std::uint64_t v = 0;
    for (const Scene* s : searchOrder()) v += s->typeVersion;
    return v;
}

Scene::TypeCacheEntry& Scene::typeCacheEntry(const void* key) const {
    for (auto& e : typeCache)
        if (e.key == key) return e;
    typeCache.push_back({key, ~0ull, nullptr});
    return typeCache.back();
}

std::vector<Object*> Scene::rootObjects() const {
    std::vector<Object*> out;
    for (auto& o : objectList)
        if (!o->parentObject && !o->destroyPending) out.push_back(o.get());
    return out;
}

void Scene::queueStart(Component& c) {
    if (c.startQueued || c.startedFlag) return;
    c.startQueued = true;
    startQueue.push_back(&c);
}

void Scene::runStarts() {
    // A start may create objects whose starts join the queue; they run in this same pass.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i];
        c->startQueued = false;
        if (c->startedFlag || !c->isActiveAndEnabled()) continue; // queued again when it is enabled
        c->startedFlag = true;
        c->start();
    }
    startQueue.clear();
}

// Components created during a phase wait for the next one: only the ones present now are swept.
// Each hook has its own list, from which components that turn out not to override it drop out.
template <class Hook> void Scene::sweep(int list, unsigned char unusedFlag, Hook hook) {
    std::vector<Component*>& components = hookLists[list];
    std::size_t n = components.size();
    bool prune = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c->startedFlag && c->isActiveAndEnabled()) {
            (c->*hook)();
            prune |= (c->unusedHooks & unusedFlag) != 0;
        }
    }
    if (prune)
        components.erase(std::remove_if(components.begin(), components.end(),
                                        [&](Component* c) { return (c->unusedHooks & unusedFlag) != 0; }),
                         components.end());
}

void Scene::runFixedUpdate() {
    sweep(0, Component::FixedUpdateHook, &Component::fixedUpdate);
}

void Scene::runSystemsFixedStep(float dt) {
    for (auto& s : systems) s->fixedStep(dt);
}

void Scene::runUpdate() {
    sweep(1, Component::UpdateHook, &Component::update);
}

void Scene::runLateUpdate() {
    sweep(2, Component::LateUpdateHook, &Component::lateUpdate);
}

void Scene::runBeforeRender() {
    for (auto& s : systems) s->beforeRender();
}

void Scene::transferRoot(Object& root, Scene& target) {
    if (root.parentObject || &target == this) return;
    std::vector<Object*> subtree;
    collectSubtree(root, subtree);
    changed();
    target.changed();
    for (Object* o : subtree) {
        auto it = std::find_if(objectList.begin(), objectList.end(),
                               [&](const std::unique_ptr<Object>& p) { return p.get() == o; });
        if (it == objectList.end()) continue;
        target.objectList.push_back(std::move(*it));
        objectList.erase(it);
        o->ownerScene = &target;
        for (auto& c : o->componentList) {
            registry.erase(std::remove(registry.begin(), registry.end(), c.get()), registry.end());
            for (auto& list : hookLists)
                list.erase(std::remove(list.begin(), list.end(), c.get()), list.end());
            target.registerComponent(*c);
            if (c->startQueued) {
                startQueue.erase(std::remove(startQueue.begin(), startQueue.end(), c.get()),
                                 startQueue.end());
                target.startQueue.push_back(c.get());
            }
        }
    }
}

} // namespace engine
