// AudioClip: a mono 16-bit sound held in memory, as the synthesiser makes it and the backends play it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    // A clip made for a run without sound has its length and no samples: nothing would play them.
    std::size_t silentSampleCount = 0;

    std::size_t sampleCount() const { return samples.empty() ? silentSampleCount : samples.size(); }
    // Seconds at pitch 1.
    double length() const { return sampleRate > 0 ? static_cast<double>(sampleCount()) / sampleRate : 0.0; }
};

} // namespace engine
