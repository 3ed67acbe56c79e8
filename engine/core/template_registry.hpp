// Object templates by name: the builders a scene clones objects from at run time (cars, tags, effects).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.hpp"

namespace engine {

// Builds one fresh copy of a template's object tree in the scene and returns its root.
using TemplateBuilder = std::function<Object&(Scene&)>;

// A scene's templates. It is one of the scene's systems, so a builder, and whatever it captured, lives as
// long as the scene it builds into and no longer. Networked copies are asked for by these names.
class TemplateRegistry : public SceneSystem {
public:
    // Adds the template, or replaces the one of the same name.
    void add(std::string name, TemplateBuilder build);
    bool has(std::string_view name) const;
    // A fresh copy in `scene`, or null (and a warning) for a name that was never added.
    Object* instantiate(std::string_view name, Scene& scene) const;
    // The names in the order they were first added.
    std::vector<std::string> names() const;

private:
    struct Entry {
        std::string name;
        TemplateBuilder build;
    };
    const Entry* find(std::string_view name) const;
    std::vector<Entry> entries;
};

// The scene's registry, made on first use.
TemplateRegistry& templates(Scene& scene);

// A field that names a template: what a component keeps where it clones an object at run time.
struct ObjectTemplate {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    // A copy through the scene's registry; null (and a warning) when the scene has no such template.
    Object* instantiate(Scene& scene) const;
};

} // namespace engine
