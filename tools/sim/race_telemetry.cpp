// Race telemetry: the racing line's corners and straights for a car, and what the car made of each.
#include "tools/sim/race_telemetry.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tools {

namespace {

constexpr float kBendSpan = 6.0f;         // metres either side over which a radius is judged
constexpr float kShortestStretch = 12.0f; // shorter runs join their neighbours
constexpr float kCornerApproach = 10.0f;  // the car chases a tracker ahead of it, so it turns in early
constexpr float kSmoothing = 0.25f;       // seconds: lateral acceleration is averaged over about this long
constexpr float kSlowest = 3.0f;          // m/s: below it the heading says nothing
constexpr float kBraking = 30.0f;         // metres a straight keeps for the braking at its end
constexpr float kTopReached = 0.97f;
constexpr float kRealCorner = 0.8f; // of the flat-out radius: wider bends cost the car almost nothing

// Signed curvature (1/m) through three points in the ground plane, positive turning right.
float curvatureAt(const std::vector<game::TrackSample>& road, std::size_t i, std::size_t k) {
    const std::size_t n = road.size();
    const glm::vec3 &a3 = road[(i + n - k) % n].position, &b3 = road[i].position,
                    &c3 = road[(i + k) % n].position;
    const glm::vec2 a(a3.x, a3.z), b(b3.x, b3.z), c(c3.x, c3.z);
    const float ab = glm::distance(a, b), bc = glm::distance(b, c), ca = glm::distance(c, a);
    const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    return ab * bc * ca > 1e-6f ? 2.0f * cross / (ab * bc * ca) : 0.0f;
}

} // namespace

std::vector<game::TrackSample> waypointLine(const std::vector<glm::vec3>& waypoints,
                                            const std::vector<game::TrackSample>& road, float spacing) {
    const std::size_t n = waypoints.size();
    std::vector<game::TrackSample> out;
    if (n < 2 || spacing <= 0.0f) return out;
    auto wp = [&](std::size_t i, int d) -> const glm::vec3& { return waypoints[(i + n + n + d) % n]; };
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 &p0 = wp(i, -1), &p1 = wp(i, 0), &p2 = wp(i, 1), &p3 = wp(i, 2);
        const auto steps = std::max<std::size_t>(1, static_cast<std::size_t>(
                                                        std::lround(glm::distance(p1, p2) / spacing)));
        for (std::size_t k = 0; k < steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps), t2 = t * t, t3 = t2 * t;
            game::TrackSample& s = out.emplace_back();
            s.position = 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
        }
    }
    float distance = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        game::TrackSample& s = out[i];
        const glm::vec3 to = out[(i + 1) % out.size()].position - s.position;
        const float leg = glm::length(to);
        s.forward = leg > 1e-6f ? to / leg : glm::vec3(0.0f, 0.0f, 1.0f);
        s.distance = distance;
        distance += leg;
        float nearest = 1e30f;
        for (const game::TrackSample& r : road)
            if (const float d = glm::distance(r.position, s.position); d < nearest) {
                nearest = d;
                s.width = r.width;
            }
    }
    return out;
}

std::vector<TrackStretch> findStretches(const std::vector<game::TrackSample>& road, float length,
                                        const CarLimits& car) {
    std::vector<TrackStretch> out;
    const std::size_t n = road.size();
    if (n < 3 || length <= 0.0f) return out;
    const float spacing = length / static_cast<float>(n);
    const auto k = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kBendSpan / spacing)));
    // The tightest radius this car takes flat out; a bend counts as a corner for it where it is tighter.
    const float flatOut = car.topSpeed * car.topSpeed / std::max(car.peakLateral, 0.1f);
    // Each sample's kind: +1 a right-hand corner, -1 a left-hand one, 0 straight.
    std::vector<int> kind(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float c = curvatureAt(road, i, k);
        kind[i] = std::fabs(c) * flatOut > 1.0f ? (c > 0.0f ? 1 : -1) : 0;
    }
    // A short straight bit inside a bend belongs to the bend.
    const auto gap = static_cast<std::size_t>(std::lround(kShortestStretch / spacing));
    for (std::size_t i = 0; i < n; ++i) {
        if (kind[i] == 0 || kind[(i + 1) % n] != 0) continue;
        std::size_t j = 1;
        while (j <= gap && kind[(i + j) % n] == 0) ++j;
        if (j <= gap && kind[(i + j) % n] == kind[i])
            for (std::size_t m = 1; m < j; ++m) kind[(i + m) % n] = kind[i];
    }
    // Runs of one kind, starting at a change of kind so that no run is split by the loop's seam.
    std::size_t first = 0;
    while (first < n && kind[first] == kind[(first + n - 1) % n]) ++first;
    if (first == n) first = 0;
    for (std::size_t step = 0; step < n;) {
        const std::size_t i = (first + step) % n;
        TrackStretch s;
        s.corner = kind[i] != 0;
        s.start = road[i].distance + (i < first ? length : 0.0f);
        s.tightest = 1e9f;
        const int runKind = kind[i];
        std::size_t count = 0;
        while (step < n && kind[(first + step) % n] == runKind) {
            const float c = std::fabs(curvatureAt(road, (first + step) % n, k));
            s.tightest = std::min(s.tightest, c > 1e-9f ? 1.0f / c : 1e9f);
            ++step;
            ++count;
        }
        s.end = s.start + spacing * static_cast<float>(count);
        // A corner the car nearly takes flat out, or a kink too short to matter, is part of the straight.
        if (s.corner && (s.end - s.start < kShortestStretch || s.tightest > kRealCorner * flatOut))
            s.corner = false;
        if (!s.corner && !out.empty() && !out.back().corner) {
            out.back().end = s.end;
            out.back().tightest = std::min(out.back().tightest, s.tightest);
            continue;
        }
        out.push_back(s);
    }
    if (out.size() > 1 && !out.front().corner && !out.back().corner) {
        out.front().start = out.back().start - length;
        out.front().tightest = std::min(out.front().tightest, out.back().tightest);
        out.pop_back();
    }
    return out;
}

CarTelemetry::CarTelemetry(const std::vector<game::TrackSample>& road, float length, const CarLimits& car)
    : road(&road), length(length), car(car), stretchOfSample(road.size(), -1) {
    for (const TrackStretch& s : findStretches(road, length, car)) {
        StretchResult r;
        r.stretch = s;
        stretches.push_back(r);
    }
    // A corner counts from a little before the centre line turns.
    for (std::size_t i = 0; i < road.size(); ++i) {
        const float d = road[i].distance;
        for (std::size_t j = 0; j < stretches.size(); ++j) {
            const TrackStretch& s = stretches[j].stretch;
            const float from = s.start - (s.corner ? kCornerApproach : 0.0f);
            for (float shift : {-length, 0.0f, length})
                if (d + shift >= from && d + shift < s.end) stretchOfSample[i] = static_cast<int>(j);
        }
    }
}

std::size_t CarTelemetry::nearestSample(const glm::vec3& position) {
    const std::size_t n = road->size();
    auto distance2 = [&](std::size_t i) {
        const glm::vec3 d = (*road)[i].position - position;
        return d.x * d.x + d.z * d.z + d.y * d.y;
    };
    std::size_t best = at;
    float bestD = distance2(at);
    if (placed)
        for (std::size_t step = 1; step <= 12; ++step)
            for (std::size_t i : {(at + step) % n, (at + n - step) % n})
                if (const float d = distance2(i); d < bestD) {
                    bestD = d;
                    best = i;
                }
    const float width = (*road)[best].width;
    if (!placed || bestD > width * width) // a respawn, or the first call: look everywhere
        for (std::size_t i = 0; i < n; ++i)
            if (const float d = distance2(i); d < bestD) {
                bestD = d;
                best = i;
            }
    placed = true;
    return at = best;
}

void CarTelemetry::finishStraight(StretchResult& r) {
    const TrackStretch& s = r.stretch;
    const float usable = s.end - s.start - kBraking;
    const float needed = (car.topSpeed * car.topSpeed - r.entrySpeed * r.entrySpeed) /
                         (2.0f * std::max(car.acceleration, 0.1f));
    r.longEnough = usable > 0.0f && needed <= usable;
}

void CarTelemetry::sample(const glm::vec3& position, const glm::vec3& velocity, float dt, bool touching) {
    if (stopped || road->empty() || dt <= 0.0f) return;
    const glm::vec2 v(velocity.x, velocity.z);
    const float speed = glm::length(v);
    if (haveLast && speed > kSlowest && !touching) {
        const glm::vec2 a = (v - glm::vec2(lastVelocity.x, lastVelocity.z)) / dt;
        const glm::vec2 heading = v / speed;
        const float along = glm::dot(a, heading);
        const float across = std::fabs(a.x * heading.y - a.y * heading.x);
        // A knock is no tyre grip either: a landing, or a contact the body's report missed.
        if (std::sqrt(along * along + across * across) < 2.0f * car.peakLateral)
            lateral += (across - lateral) * std::min(1.0f, dt / kSmoothing);
    }
    lastVelocity = velocity;
    haveLast = true;

    const int in = stretchOfSample[nearestSample(position)];
    if (in != current) {
        if (current >= 0 && !stretches[current].stretch.corner) finishStraight(stretches[current]);
        current = in;
        if (in >= 0 && !stretches[in].visited) {
            stretches[in].visited = true;
            stretches[in].entrySpeed = glm::length(velocity);
        }
    }
    if (current < 0) return;
    StretchResult& r = stretches[current];
    r.peakLateral = std::max(r.peakLateral, lateral);
    r.topSpeed = std::max(r.topSpeed, glm::length(velocity));
}

void TelemetrySummary::add(const CarTelemetry& car) {
    for (const CarTelemetry::StretchResult& r : car.results()) {
        if (!r.visited) continue;
        if (r.stretch.corner) {
            // A corner read above the tyres' peak (the anti-roll push presses a car down in left-hand
            // bends) counts as the peak, so it cannot lift the mean over corners driven below it.
            const double share = std::min(1.0, static_cast<double>(r.peakLateral / car.limits().peakLateral));
            gripShare = (gripShare * corners + share) / (corners + 1);
            gripLowest = std::min(gripLowest, share);
            if (share >= 0.8) ++cornersAt80;
            ++corners;
        } else if (r.longEnough) {
            const double share = r.topSpeed / car.limits().topSpeed;
            topShare = (topShare * longStraights + share) / (longStraights + 1);
            if (share >= kTopReached) ++reachedTop;
            ++longStraights;
        }
    }
}

std::string TelemetrySummary::json() const {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer),
                  "{\"corners\":%d,\"grip_share\":%.3f,\"grip_lowest\":%.3f,\"corners_at_80\":%d,"
                  "\"long_straights\":%d,\"reached_top\":%d,\"top_share\":%.3f}",
                  corners, gripShare, corners ? gripLowest : 0.0, cornersAt80, longStraights, reachedTop,
                  topShare);
    return buffer;
}

} // namespace tools
