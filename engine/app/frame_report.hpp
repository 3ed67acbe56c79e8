// FrameReport: wall-clock frame times of a run and the one-line median FPS summary for benchmarks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RenderStats;

class FrameReport {
public:
    // Storage for this many frames is made now, so recording never allocates during the run.
    explicit FrameReport(std::size_t expectedFrames = 4096) { seconds.reserve(expectedFrames); }

    void add(double frameSeconds) {
        if (seconds.size() < seconds.capacity()) seconds.push_back(frameSeconds);
    }
    std::size_t frames() const { return seconds.size(); }
    // Median frames per second; 0 when nothing was recorded.
    double medianFps() const;
    // "fps: median 143.2 over 600 frames, 1280x720, 12 draw calls, 23456 triangles, ..."
    std::string line(int width, int height, const RenderStats* stats) const;

private:
    std::vector<double> seconds;
};

} // namespace engine
