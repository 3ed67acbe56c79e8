// StaticGrid: filing static bounds into XZ cells.
#include "engine/physics/static_grid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// About a road piece across: a wheel ray's bounds then touch one or two cells.
constexpr float kCellSize = 12.0f;
constexpr int kMaxCellsPerAxis = 512;
// An entry spanning more cells than this (a ground plane) is tested by every query instead.
constexpr int kMaxCellsPerEntry = 64;

} // namespace

void StaticGrid::rebuild(const std::vector<const btCollisionObject*>& statics) {
    entries.clear();
    cellStart.clear();
    cellItems.clear();
    wide.clear();
    countX = countZ = 0;
    btVector3 lo(0, 0, 0), hi(0, 0, 0);
    bool any = false;
    for (const btCollisionObject* o : statics) {
        // The broadphase's own bounds, so that the grid culls exactly what Bullet's tree would.
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (!proxy) continue;
        const Entry e{o, proxy->m_aabbMin, proxy->m_aabbMax};
        // Non-finite bounds would poison the grid's extent; such an entry is simply always tested.
        if (std::isfinite(e.lo.x()) && std::isfinite(e.lo.z()) && std::isfinite(e.hi.x()) &&
            std::isfinite(e.hi.z())) {
            if (!any) lo = e.lo, hi = e.hi, any = true;
            lo.setMin(e.lo);
            hi.setMax(e.hi);
        }
        entries.push_back(e);
    }
    seen.assign(entries.size(), 0u);
    stamp = 0;
    if (entries.empty()) return;

    float cell = kCellSize;
    const float spanX = hi.x() - lo.x(), spanZ = hi.z() - lo.z();
    if (!any || !std::isfinite(spanX) || !std::isfinite(spanZ)) {
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) wide.push_back(i);
        return;
    }
    cell = std::max({cell, spanX / kMaxCellsPerAxis, spanZ / kMaxCellsPerAxis});
    originX = lo.x();
    originZ = lo.z();
    invCell = 1.0f / cell;
    countX = std::max(1, static_cast<int>(spanX * invCell) + 1);
    countZ = std::max(1, static_cast<int>(spanZ * invCell) + 1);

    // Two passes over the same cell ranges: count, then fill.
    std::vector<int> filed(entries.size(), 0);
    cellStart.assign(static_cast<std::size_t>(countX) * countZ + 1, 0);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const Entry& e = entries[i];
        const bool finite = std::isfinite(e.lo.x()) && std::isfinite(e.lo.z()) && std::isfinite(e.hi.x()) &&
                            std::isfinite(e.hi.z());
        const int x0 = cellX(e.lo.x()), x1 = cellX(e.hi.x()), z0 = cellZ(e.lo.z()), z1 = cellZ(e.hi.z());
        if (!finite || (x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerEntry) {
            wide.push_back(i);
            continue;
        }
        filed[i] = 1;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++cellStart[z * countX + x + 1];
    }
    for (std::size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    cellItems.assign(cellStart.back(), 0);
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (!filed[i]) continue;
        const Entry& e = entries[i];
        const int x0 = cellX(e.lo.x()), x1 = cellX(e.hi.x()), z0 = cellZ(e.lo.z()), z1 = cellZ(e.hi.z());
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) cellItems[fill[z * countX + x]++] = i;
    }
}

} // namespace engine
