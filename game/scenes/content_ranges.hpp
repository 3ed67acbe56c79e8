// The ranges the content files' numbers are held to: where things may stand, how big they may be, how many.
#pragma once

#include <cstddef>

#include "engine/data/json_reader.hpp"

namespace game::ranges {

using engine::NumberRange;

// Metres from the world's origin: a world 20 km across.
inline constexpr NumberRange kCoordinate = NumberRange::between(-10000.0, 10000.0);
// Metres, for anything with a size: positive and below 1 km.
inline constexpr NumberRange kSize = NumberRange::positiveUpTo(1000.0, true);
// Metres that may also be none: a gap, an offset along the road, a lift.
inline constexpr NumberRange kDistance = NumberRange::fromBelow(0.0, 1000.0);
// Metres from an object's own origin, either way (a car's wheel mounts, its centre of mass).
inline constexpr NumberRange kOffset = NumberRange::between(-1000.0, 1000.0);
// Degrees of heading: one turn either way.
inline constexpr NumberRange kYaw = NumberRange::between(-360.0, 360.0);
// 0-1.
inline constexpr NumberRange kFraction = NumberRange::between(0.0, 1.0);

} // namespace game::ranges
