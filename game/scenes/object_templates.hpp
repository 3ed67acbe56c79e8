// The game's templates besides the cars, by name: the name tag and the tyre smoke.
#pragma once

#include <string_view>

#include "engine/core/template_registry.hpp"

namespace game {

inline constexpr std::string_view kNameTagTemplate = "NameTag";
inline constexpr std::string_view kSmokeTemplate = "SkidSmoke";

// The field naming the template, which is added to the scene's templates on first use.
engine::ObjectTemplate nameTagTemplate(engine::Scene& scene);
engine::ObjectTemplate smokeTemplate(engine::Scene& scene);

} // namespace game
