// Median of the recorded frame times and the report line.
#include "engine/app/frame_report.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/render/renderer.hpp"

namespace engine {

double FrameReport::medianFps() const {
    if (seconds.empty()) return 0.0;
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : 0.5 * (sorted[n / 2 - 1] + sorted[n / 2]);
    return median > 0.0 ? 1.0 / median : 0.0;
}

std::string FrameReport::line(int width, int height, const RenderStats* stats) const {
    char buf[256];
    int len = std::snprintf(buf, sizeof buf, "fps: median %.1f over %zu frames, %dx%d", medianFps(), frames(),
                            width, height);
    // The tail starts on the first part's closing null and is added only if that part fitted the
    // buffer; without stats the line ends at the size.
    if (stats && len > 0 && static_cast<std::size_t>(len) < sizeof buf)
        std::snprintf(buf + len, sizeof buf - static_cast<std::size_t>(len),
                      ", %d draw calls, %lld triangles, %lld shadow triangles, %d renderers",
                      stats->drawCalls, static_cast<long long>(stats->triangles),
                      static_cast<long long>(stats->shadowTriangles), stats->visibleRenderers);
    return buf;
}

} // namespace engine
