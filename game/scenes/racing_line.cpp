// The racing line: least bending by projected gradient steps on the squared second differences.
#include "game/scenes/racing_line.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Step on the offsets per unit of the bending gradient: below 1/8, where the fourth-difference operator
// would make the steps grow instead of settle.
constexpr float kStep = 0.06f;
// Passes over the loop: enough for a bend of a dozen samples to settle many times over.
constexpr int kPasses = 6000;

} // namespace

glm::vec3 rightOf(const TrackSample& s) {
    const glm::vec3 r = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), s.forward);
    const float len = glm::length(r);
    return len > 1e-6f ? r / len : glm::vec3(1.0f, 0.0f, 0.0f);
}

std::vector<float> racingLineOffsets(const std::vector<TrackSample>& samples, float margin) {
    const std::size_t n = samples.size();
    std::vector<float> offset(n, 0.0f);
    if (n < 5) return offset;
    std::vector<glm::vec3> right(n), line(n), bend(n);
    std::vector<float> limit(n);
    for (std::size_t i = 0; i < n; ++i) {
        right[i] = rightOf(samples[i]);
        limit[i] = std::max(0.0f, 0.5f * samples[i].width - margin);
    }
    auto wrap = [n](std::size_t i, int d) { return (i + n + static_cast<std::size_t>(n + d)) % n; };
    for (int pass = 0; pass < kPasses; ++pass) {
        for (std::size_t i = 0; i < n; ++i) line[i] = samples[i].position + right[i] * offset[i];
        for (std::size_t i = 0; i < n; ++i) bend[i] = line[wrap(i, -1)] - 2.0f * line[i] + line[wrap(i, 1)];
        for (std::size_t i = 0; i < n; ++i) {
            // The gradient of the summed squared bends at this point, along the only way it may move.
            const glm::vec3 g = bend[wrap(i, -1)] - 2.0f * bend[i] + bend[wrap(i, 1)];
            offset[i] = std::clamp(offset[i] - kStep * glm::dot(g, right[i]), -limit[i], limit[i]);
        }
    }
    return offset;
}

} // namespace game
