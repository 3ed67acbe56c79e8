// The racing line: the way round a loop that bends least within the road, wide before a bend, at the apex
// in it and wide again after it. The computer drivers' waypoints lie on it.
#pragma once

#include <vector>

#include "game/scenes/track_sampling.hpp"

namespace game {

// Goes up by one with every change to how racingLineOffsets works the line out, so that lines stored by an
// earlier version are not taken for this one's.
inline constexpr unsigned kRacingLineVersion = 1;

// Sideways offsets, in metres to the right of each sample's centre point (the right being the forward axis
// turned a quarter to the right about world up), of the smoothest closed line through the samples that
// keeps `margin` metres from either edge. The samples should be evenly spaced, a few metres to a few tens
// of metres apart.
std::vector<float> racingLineOffsets(const std::vector<TrackSample>& samples, float margin);

// The sideways axis the offsets are measured along.
glm::vec3 rightOf(const TrackSample& sample);

} // namespace game
