// The one seeded random generator of a run, so that a headless race can be replayed exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t s) {
        seedValue = s;
        engine.seed(s);
    }
    std::uint64_t seed() const { return seedValue; }

    // Integer in [minInclusive, maxExclusive); an empty range returns minInclusive.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        std::uint64_t span =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<std::int64_t>(next() % span));
    }
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * value();
    }
    // Float in [0, 1].
    float value() { return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1); }

private:
    // Drawn by hand rather than through std distributions, whose results differ between library versions.
    std::uint64_t next() { return engine(); }
    std::mt19937_64 engine;
    std::uint64_t seedValue = 1;
};

} // namespace engine
