// Latencies in 50-microsecond buckets up to two seconds, mergeable across threads.
#pragma once

#include <array>
#include <cstdint>

namespace kestrune::loadgen {

class LatencyHistogram {
public:
    static constexpr std::uint32_t bucketUs = 50;
    static constexpr std::size_t buckets = 40000; // 2 s
    void add(std::uint32_t us) {
        std::size_t b = us / bucketUs;
        ++counts[b < buckets ? b : buckets - 1];
        ++total;
        if (us > maxUs) maxUs = us;
    }
    void merge(const LatencyHistogram& o) {
        for (std::size_t i = 0; i < buckets; ++i) counts[i] += o.counts[i];
        total += o.total;
        if (o.maxUs > maxUs) maxUs = o.maxUs;
    }
    // The latency below which this fraction of the samples lie, in milliseconds.
    double quantileMs(double q) const {
        if (total == 0) return 0.0;
        auto want = static_cast<std::uint64_t>(q * static_cast<double>(total));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < buckets; ++i) {
            seen += counts[i];
            if (seen > want) return static_cast<double>((i + 1) * bucketUs) / 1000.0;
        }
        return static_cast<double>(maxUs) / 1000.0;
    }
    double maxMs() const { return maxUs / 1000.0; }
    std::uint64_t count() const { return total; }

private:
    std::array<std::uint64_t, buckets> counts{};
    std::uint64_t total = 0;
    std::uint32_t maxUs = 0;
};

} // namespace kestrune::loadgen
