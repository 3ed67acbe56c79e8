// A token bucket: a rate with a burst, for bounding what one peer may send.
#pragma once

#include <algorithm>
#include <cstdint>

namespace engine::net {

struct TokenBucket {
    double tokens = -1.0; // -1: full on first use
    std::int64_t lastMs = 0;

    // Takes one token if there is one; refills at `rate` per second up to `burst`.
    bool take(std::int64_t nowMs, double rate, double burst) {
        if (tokens < 0.0) {
            tokens = burst;
            lastMs = nowMs;
        }
        if (nowMs > lastMs) {
            tokens = std::min(burst, tokens + rate * static_cast<double>(nowMs - lastMs) / 1000.0);
            lastMs = nowMs;
        }
        if (tokens < 1.0) return false;
        tokens -= 1.0;
        return true;
    }
};

} // namespace engine::net
