// Registering the game's templates in a scene: the cars by key, the name tag and the smoke by their names.
#include "game/scenes/object_templates.hpp"

#include <string>

#include "game/scenes/name_tag_template.hpp"
#include "game/vehicle/tyre_smoke.hpp"

namespace game {

namespace {

engine::ObjectTemplate use(engine::Scene& scene, std::string_view name, engine::TemplateBuilder build) {
    engine::TemplateRegistry& registry = engine::templates(scene);
    if (!registry.has(name)) registry.add(std::string(name), std::move(build));
    return engine::ObjectTemplate{std::string(name)};
}

} // namespace

engine::ObjectTemplate nameTagTemplate(engine::Scene& scene) {
    return use(scene, kNameTagTemplate, buildNameTag);
}

engine::ObjectTemplate smokeTemplate(engine::Scene& scene) {
    return use(scene, kSmokeTemplate, buildTyreSmoke);
}

std::vector<engine::ObjectTemplate> addCarTemplates(engine::Scene& scene,
                                                    std::shared_ptr<const std::vector<CarModel>> cars,
                                                    CarPartsHook extraParts) {
    std::vector<engine::ObjectTemplate> fields;
    if (!cars) return fields;
    smokeTemplate(scene); // every car clones it
    engine::TemplateRegistry& registry = engine::templates(scene);
    auto hook = std::make_shared<const CarPartsHook>(std::move(extraParts));
    for (std::size_t i = 0; i < cars->size(); ++i) {
        const std::string& key = (*cars)[i].key;
        registry.add(key, [cars, i, hook](engine::Scene& s) -> engine::Object& {
            return *buildCarTemplate(s, (*cars)[i], *hook).root;
        });
        fields.push_back({key});
    }
    return fields;
}

} // namespace game
