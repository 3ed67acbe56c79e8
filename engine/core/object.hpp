// Object: a named, tagged node of a scene with a transform, ordered children and components.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/transform.hpp"

namespace engine {

class Component;
class Scene;
class Runtime;
class Object;

// An object's tag: reads and compares like a string; assigning one tells the scene, whose tag searches
// are remembered between frames.
// The tag every object starts with.
inline constexpr std::string_view kUntagged = "Untagged";

class Tag {
public:
    explicit Tag(Object& owner) : owner(&owner) {}
    Tag(const Tag&) = delete;
    Tag& operator=(const Tag& other) { return *this = other.value; }
    Tag& operator=(std::string_view text);
    Tag& operator=(const char* text) { return *this = std::string_view(text); }
    Tag& operator=(const std::string& text) { return *this = std::string_view(text); }
    operator const std::string&() const { return value; }
    const std::string& str() const { return value; }
    bool operator==(std::string_view text) const { return value == text; }
    bool operator==(const char* text) const { return value == text; }
    bool operator==(const std::string& text) const { return value == text; }
    friend std::ostream& operator<<(std::ostream& out, const Tag& tag);

private:
    Object* owner;
    std::string value{kUntagged};
};

class Object {
public:
    Object(Scene& scene, std::string name);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    std::string name;
    Tag tag{*this};
    Transform transform{*this};

    Scene& scene() const { return *ownerScene; }
    Runtime& runtime() const;

    bool activeSelf() const { return activeSelfFlag; }
    bool activeInHierarchy() const { return activeCached; }
    void setActive(bool value);

    Object* parent() const { return parentObject; }
    const std::vector<Object*>& children() const { return childList; }
    std::size_t childCount() const { return childList.size(); }
    Object* child(std::size_t i) const { return i < childList.size() ? childList[i] : nullptr; }
    // Finds a descendant by name, or by a path of names separated by '/'.
    Object* findChild(std::string_view path) const;
    void setParent(Object* newParent, bool worldPositionStays = true);
    bool isDescendantOf(const Object& other) const;

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    // Added switched off, as a template carries a component that something else turns on later.
    template <class T, class... Args> T& addDisabledComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attachDisabled(std::move(owned));
        return ref;
    }
    template <class T> T* getComponent() const {
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void getComponents(std::vector<T*>& out) const {
        for (auto& c : componentList)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Searches this object, then its descendants depth-first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeCached) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Object* c : childList)
            if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeCached) return;
        getComponents<T>(out);
        for (Object* c : childList) c->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parentObject)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

    // Destroyed at the end of the frame, with its children.
    void destroy();
    bool isDestroyed() const { return destroyPending; }

private:
    friend class Scene;
    friend class Component;
    void attach(std::unique_ptr<Component> component);
    void attachDisabled(std::unique_ptr<Component> component);
    void refreshActive();
    void activateComponent(Component& c);

    Scene* ownerScene;
    Object* parentObject = nullptr;
    std::vector<Object*> childList;
    std::vector<std::unique_ptr<Component>> componentList;
    bool activeSelfFlag = true;
    bool activeCached = true;
    bool destroyPending = false;
};

} // namespace engine
