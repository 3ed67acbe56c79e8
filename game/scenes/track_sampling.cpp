// Smoothing a track's loop of control points and resampling it evenly by length.
#include "game/scenes/track_sampling.hpp"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int kSubSteps = 24; // per control segment, before resampling by length

// Centripetal Catmull-Rom: no cusps or loops between unevenly spaced control points. The knots depend on
// the segment's four points only, so they are worked out once per segment, not once per step along it.
struct CatmullRom {
    glm::vec3 p0, p1, p2, p3;
    float t0 = 0.0f, t1, t2, t3;

    CatmullRom(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d)
        : p0(a), p1(b), p2(c), p3(d), t1(knot(t0, a, b)), t2(knot(t1, b, c)), t3(knot(t2, c, d)) {}

    static float knot(float ti, const glm::vec3& a, const glm::vec3& b) {
        return ti + std::max(std::sqrt(glm::length(b - a)), 1e-3f);
    }

    glm::vec3 at(float t) const {
        const float u = t1 + (t2 - t1) * t;
        const glm::vec3 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
        const glm::vec3 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
        const glm::vec3 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
        const glm::vec3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
        const glm::vec3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
        return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
    }
};

} // namespace

std::vector<TrackSample> sampleCentreLine(const TrackLayout& layout, float spacing) {
    const auto& p = layout.points;
    const std::size_t n = p.size();
    std::vector<TrackSample> dense;
    if (n < 3) return dense;
    dense.reserve(n * kSubSteps);
    for (std::size_t i = 0; i < n; ++i) {
        const TrackControlPoint &a = p[(i + n - 1) % n], &b = p[i], &c = p[(i + 1) % n], &d = p[(i + 2) % n];
        const CatmullRom curve(a.position, b.position, c.position, d.position);
        for (int k = 0; k < kSubSteps; ++k) {
            const float t = static_cast<float>(k) / kSubSteps;
            TrackSample s;
            s.position = curve.at(t);
            s.width = b.width + (c.width - b.width) * t;
            s.banking = b.banking + (c.banking - b.banking) * t;
            dense.push_back(s);
        }
    }
    float length = 0.0f;
    for (std::size_t i = 0; i < dense.size(); ++i) {
        dense[i].distance = length;
        length += glm::length(dense[(i + 1) % dense.size()].position - dense[i].position);
    }
    if (!(length > 0.0f) || !std::isfinite(length)) return {};
    // Even spacing by length, so that walls, checkpoints and waypoints are spread over the road evenly.
    // The ratio is checked before it is rounded: a negative, NaN or huge one has no count to round to.
    const float ratio = length / spacing;
    std::size_t count = 3;
    if (ratio >= static_cast<float>(kMostTrackSamples))
        count = kMostTrackSamples;
    else if (ratio > 3.0f)
        count = static_cast<std::size_t>(std::lround(ratio));
    std::vector<TrackSample> out;
    out.reserve(count);
    std::size_t j = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float at = length * static_cast<float>(i) / count;
        while (j + 1 < dense.size() && dense[j + 1].distance <= at) ++j;
        const TrackSample& a = dense[j];
        const TrackSample& b = dense[(j + 1) % dense.size()];
        const float segment = (j + 1 < dense.size() ? b.distance : length) - a.distance;
        const float f = segment > 0.0f ? (at - a.distance) / segment : 0.0f;
        TrackSample s;
        s.position = glm::mix(a.position, b.position, f);
        s.width = a.width + (b.width - a.width) * f;
        s.banking = a.banking + (b.banking - a.banking) * f;
        s.distance = at;
        out.push_back(s);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const glm::vec3 d = out[(i + 1) % count].position - out[(i + count - 1) % count].position;
        out[i].forward = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0, 0, 1);
    }
    return out;
}

} // namespace game
