// A flat XZ grid over the static colliders' bounds, so a short ray finds its few candidate boxes without
// walking Bullet's broadphase tree, which the track's hundreds of sleeping boxes leave deep and lopsided.
#pragma once

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

class StaticGrid {
public:
    // Rebuilt from scratch: the static set only changes while a scene loads or a collider is switched.
    void rebuild(const std::vector<const btCollisionObject*>& statics);

    // Calls visit(object) once for every static object whose bounds meet the box [lo, hi].
    template <class Visit> void query(const btVector3& lo, const btVector3& hi, Visit&& visit);

private:
    struct Entry {
        const btCollisionObject* object;
        btVector3 lo, hi;
    };
    bool meets(const Entry& e, const btVector3& lo, const btVector3& hi) const {
        return e.lo.x() <= hi.x() && e.hi.x() >= lo.x() && e.lo.y() <= hi.y() && e.hi.y() >= lo.y() &&
               e.lo.z() <= hi.z() && e.hi.z() >= lo.z();
    }
    // The cell of a position `f` cells from the grid's origin, held to the grid: a box far outside it (a
    // car put down kilometres away, a ray of no finite end) is compared before the cast, which could not
    // hold it.
    static int clampedCell(float f, int count) {
        if (!(f > 0.0f)) return 0;
        if (!(f < static_cast<float>(count - 1))) return count - 1;
        return static_cast<int>(f);
    }
    int cellX(float x) const { return clampedCell((x - originX) * invCell, countX); }
    int cellZ(float z) const { return clampedCell((z - originZ) * invCell, countZ); }

    std::vector<Entry> entries;
    std::vector<int> cellStart;      // cells + 1 offsets into cellItems, row-major in z
    std::vector<int> cellItems;      // entry indices
    std::vector<int> wide;           // entries too big to file per cell, always tested
    std::vector<std::uint32_t> seen; // query stamp per entry: an entry filed in many cells is visited once
    std::uint32_t stamp = 0;
    float originX = 0.0f, originZ = 0.0f, invCell = 1.0f;
    int countX = 0, countZ = 0;
};

template <class Visit> void StaticGrid::query(const btVector3& lo, const btVector3& hi, Visit&& visit) {
    for (int i : wide)
        if (meets(entries[i], lo, hi)) visit(entries[i].object);
    if (countX == 0) return;
    if (++stamp == 0) {
        std::fill(seen.begin(), seen.end(), 0u);
        stamp = 1;
    }
    const int x0 = cellX(lo.x()), x1 = cellX(hi.x());
    const int z0 = cellZ(lo.z()), z1 = cellZ(hi.z());
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const int cell = z * countX + x;
            for (int k = cellStart[cell], end = cellStart[cell + 1]; k < end; ++k) {
                const int i = cellItems[k];
                if (seen[i] == stamp) continue;
                seen[i] = stamp;
                if (meets(entries[i], lo, hi)) visit(entries[i].object);
            }
        }
}

} // namespace engine
