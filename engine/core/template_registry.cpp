// Adding, finding and cloning the scene's named templates.
#include "engine/core/template_registry.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

void TemplateRegistry::add(std::string name, TemplateBuilder build) {
    for (Entry& e : entries)
        if (e.name == name) {
            // Replaced in place, so the template keeps its position in names().
            e.build = std::move(build);
            return;
        }
    entries.push_back({std::move(name), std::move(build)});
}

// The pointer leads into the vector, so it holds only until the next add().
const TemplateRegistry::Entry* TemplateRegistry::find(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

bool TemplateRegistry::has(std::string_view name) const {
    return find(name) != nullptr;
}

Object* TemplateRegistry::instantiate(std::string_view name, Scene& scene) const {
    const Entry* e = find(name);
    // An empty builder counts as no template: calling an empty std::function would throw.
    if (!e || !e->build) {
        scene.runtime().log().warning("no object template named \"" + std::string(name) + "\" in scene \"" +
                                      scene.name() + "\"");
        return nullptr;
    }
    return &e->build(scene);
}

std::vector<std::string> TemplateRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.name);
    return out;
}

TemplateRegistry& templates(Scene& scene) {
    // The scene finds the registry by its type and makes it when absent, so even a failed lookup
    // leaves an empty registry in the scene.
    return scene.system<TemplateRegistry>();
}

Object* ObjectTemplate::instantiate(Scene& scene) const {
    return templates(scene).instantiate(name, scene);
}

} // namespace engine
