// Scalar arithmetic shared by the game's drive, camera and AI rules.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine::mathf {

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

// The factor is clamped, so lerp never overshoots its ends.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

// Where v lies between a and b, clamped to [0, 1]; equal ends give 0 rather than a division by zero.
inline float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

// t wrapped into [0, length).
inline float repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Shortest signed difference from one angle to another, in degrees, in (-180, 180].
inline float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Interpolates angles in degrees the shorter way round.
inline float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

// Bounces t between 0 and length.
inline float pingPong(float t, float length) {
    t = repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Rounds half to even (42.5 -> 42, 43.5 -> 44), as the game's displays expect.
inline float round(float v) {
    return std::nearbyint(v);
}
inline int roundToInt(float v) {
    return static_cast<int>(std::nearbyint(v));
}

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

inline float sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

inline bool approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8.0f);
}

} // namespace engine::mathf
