// Scene: the objects of one loaded scene, their search, and the per-scene systems (such as physics).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Runtime;

// A per-scene subsystem stepped by the frame loop, e.g. the physics world.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every component's fixedUpdate, once per fixed step.
    virtual void fixedStep(float /*dt*/) {}
    // After lateUpdate, before rendering.
    virtual void beforeRender() {}
};

class Scene {
public:
    Scene(Runtime& runtime, int index, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    int index() const { return sceneIndex; }
    const std::string& name() const { return sceneName; }
    Runtime& runtime() const { return *owner; }

    Object& createObject(std::string name, Object* parent = nullptr);
    void destroy(Object& object);

    // Searches cover this scene and the objects kept across loads; only active objects unless asked.
    Object* find(std::string_view name, bool includeInactive = false) const;
    Object* findWithTag(std::string_view tag, bool includeInactive = false) const;
    void findAllWithTag(std::string_view tag, std::vector<Object*>& out, bool includeInactive = false) const;
    std::vector<Object*> findAllWithTag(std::string_view tag, bool includeInactive = false) const {
        std::vector<Object*> out;
        findAllWithTag(tag, out, includeInactive);
        return out;
    }
    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        if (includeInactive) return findFirst<T>(true);
        // Several components ask for the scene's one monitor every frame: remember the answer until
        // the scene's objects, their components or their activity change.
        TypeCacheEntry& e = typeCacheEntry(typeKey<T>());
        if (e.version != typeSearchVersion()) {
            e.result = findFirst<T>(false);
            e.version = typeSearchVersion();
        }
        return static_cast<T*>(e.result);
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Scene* s : searchOrder())
            for (Component* c : s->registry)
                if (!c->isDestroyed() && (includeInactive || c->object().activeInHierarchy()))
                    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }
    std::vector<Object*> rootObjects() const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return objectList; }

    // The scene's one system of a type, created on first use.
    template <class T, class... Args> T& system(Args&&... args) {
        if (T* t = findSystem<T>()) return *t;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        systems.push_back(std::move(owned));
        return ref;
    }
    template <class T> T* findSystem() const {
        for (auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Frame phases, run by the runtime in this order.
    void runStarts();
    void runFixedUpdate();
    void runSystemsFixedStep(float dt);
    void runUpdate();
    void runLateUpdate();
    void runBeforeRender();
    void flushDestroys();

    // Moves a root object and its subtree into another scene (used to keep objects across loads).
    void transferRoot(Object& root, Scene& target);

private:
    friend class Object;
    friend class Component;
    friend class Tag;
    template <class T> T* findFirst(bool includeInactive) const {
        for (const Scene* s : searchOrder())
            for (Component* c : s->registry)
                if (!c->isDestroyed() && (includeInactive || c->object().activeInHierarchy()))
                    if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T> static const void* typeKey() {
        static const char key = 0;
        return &key;
    }
    // Search results of the active objects, valid while neither scene searched has changed in a way the
    // search can see: an object created or destroyed, for tag searches a tagged object (de)activated or
    // retagged, for type searches an object with components (de)activated or a component added. A brake
    // light switched on and off every frame thus leaves the searches for cars and checkpoints alone.
    struct TagCacheEntry {
        std::string tag;
        std::uint64_t version = ~0ull;
        std::vector<Object*> objects;
    };
    struct TypeCacheEntry {
        const void* key = nullptr;
        std::uint64_t version = ~0ull;
        Component* result = nullptr;
    };
    TypeCacheEntry& typeCacheEntry(const void* key) const;
    std::uint64_t tagSearchVersion() const;
    std::uint64_t typeSearchVersion() const;
    void changed() {
        ++tagVersion;
        ++typeVersion;
    }
    void tagsChanged() { ++tagVersion; }
    void typesChanged() { ++typeVersion; }

    struct SearchOrder {
        const Scene* scenes[2];
        int count;
        const Scene* const* begin() const { return scenes; }
        const Scene* const* end() const { return scenes + count; }
    };
    SearchOrder searchOrder() const;
    void queueStart(Component& c);
    template <class Hook> void sweep(int list, unsigned char unusedFlag, Hook hook);
    void pruneDestroyed();
    void registerComponent(Component& c);
    void collectSubtree(Object& o, std::vector<Object*>& out);
    void destroyNow(std::vector<Object*>& doomed);

    Runtime* owner;
    int sceneIndex;
    std::string sceneName;
    std::vector<std::unique_ptr<Object>> objectList;
    std::vector<Component*> registry;     // every live component, in creation order
    std::vector<Component*> hookLists[3]; // fixedUpdate, update, lateUpdate: who may still use each
    std::vector<Component*> startQueue;
    std::vector<Object*> destroyQueue;
    std::vector<Object*> doomedScratch;
    std::vector<std::unique_ptr<SceneSystem>> systems;
    bool registryDirty = false;
    std::uint64_t tagVersion = 0;  // bumped on what can change a tag search (see TagCacheEntry)
    std::uint64_t typeVersion = 0; // bumped on what can change a type search
    mutable std::vector<TagCacheEntry> tagCache;
    mutable std::vector<TypeCacheEntry> typeCache;
};

} // namespace engine
