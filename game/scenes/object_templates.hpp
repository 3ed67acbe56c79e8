// The game's object templates by name: every showroom car under its key, the name tag and the tyre smoke.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/template_registry.hpp"
#include "game/scenes/car_template.hpp"

namespace game {

inline constexpr std::string_view kNameTagTemplate = "NameTag";
inline constexpr std::string_view kSmokeTemplate = "SkidSmoke";

// The field naming the template, which is added to the scene's templates on first use.
engine::ObjectTemplate nameTagTemplate(engine::Scene& scene);
engine::ObjectTemplate smokeTemplate(engine::Scene& scene);

// One template per car under its showroom key (the name its networked copies go by), each built by
// buildCarTemplate with `extraParts`, and the smoke they clone. Returns the fields naming the cars, in
// showroom order.
std::vector<engine::ObjectTemplate> addCarTemplates(engine::Scene& scene,
                                                    std::shared_ptr<const std::vector<CarModel>> cars,
                                                    CarPartsHook extraParts = {});

} // namespace game
