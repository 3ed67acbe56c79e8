// This build's version label: what the version check compares with the published file (version.txt at the
// top of the source tree, which is what gets published).
#pragma once

#include <string_view>

namespace game {

inline constexpr std::string_view gameVersion = "1.0";

} // namespace game
