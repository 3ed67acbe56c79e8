// Registering the name tag and the smoke in a scene under their names.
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

} // namespace game
