// The racing line: least bending by coordinate descent on the squared second differences.
#include "game/scenes/racing_line.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Passes over the loop at most; it stops sooner once no point moves by more than kSettled over a round of
// kRound passes.
constexpr int kPasses = 4000;
constexpr int kRound = 50;
constexpr float kSettled = 0.002f; // metres
// A long loop settles slowly point by point: it starts from the line of every other sample, which
// settles four times fewer passes and is close already.
constexpr std::size_t kCoarsest = 24;

// Moves `offset` to the settled line through the samples.
void settle(const std::vector<TrackSample>& samples, float margin, std::vector<float>& offset) {
    const std::size_t n = samples.size();
    // The loop's points with two more at each end, the last two before the first and the first two after
    // the last, so that a point's neighbours are read without wrapping the index; a move of the first two
    // or the last two points is copied to the ends at once, so every read sees the line as it is.
    std::vector<glm::vec3> right(n), padded(n + 4);
    glm::vec3* line = padded.data() + 2;
    std::vector<float> limit(n);
    auto place = [&](std::size_t i) {
        line[i] = samples[i].position + right[i] * offset[i];
        if (i < 2) line[n + i] = line[i];
        if (i >= n - 2) line[static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(n)] = line[i];
    };
    for (std::size_t i = 0; i < n; ++i) {
        right[i] = rightOf(samples[i]);
        limit[i] = std::max(0.0f, 0.5f * samples[i].width - margin);
        offset[i] = std::clamp(offset[i], -limit[i], limit[i]);
        place(i);
    }
    std::vector<float> roundStart = offset;
    for (int pass = 0; pass < kPasses; ++pass) {
        if (pass > 0 && pass % kRound == 0) {
            float moved = 0.0f;
            for (std::size_t i = 0; i < n; ++i) moved = std::max(moved, std::fabs(offset[i] - roundStart[i]));
            if (moved < kSettled) break;
            roundStart = offset;
        }
        // Each point in turn to where the summed squared bends of the line are least, along the only way it
        // may move (sideways, within the road): that sum's gradient at the point is the fourth difference
        // of the line there, and its curvature along the sideways axis is 12.
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3* at = line + i;
            const glm::vec3 g = at[-2] - 4.0f * at[-1] + 6.0f * at[0] - 4.0f * at[1] + at[2];
            offset[i] = std::clamp(offset[i] - glm::dot(g, right[i]) / 6.0f, -limit[i], limit[i]);
            place(i);
        }
    }
}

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
    if (n >= 2 * kCoarsest) {
        std::vector<TrackSample> every2;
        every2.reserve(n / 2);
        for (std::size_t i = 0; i + 1 < n; i += 2) every2.push_back(samples[i]);
        const std::vector<float> coarse = racingLineOffsets(every2, margin);
        // Sample 2k carries the coarse line's point k; the others lie between two of them (with an odd
        // count, the last sample lies between the coarse line's last point and its first).
        const std::size_t m = coarse.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = i / 2;
            offset[i] = i % 2 == 0 && k < m ? coarse[k] : 0.5f * (coarse[k % m] + coarse[(k + 1) % m]);
        }
    }
    settle(samples, margin, offset);
    return offset;
}

} // namespace game
