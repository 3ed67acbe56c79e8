// Stillness per caster, and the comparison of the settled set with what the kept shadows show.
#include "engine/render/settled_casters.hpp"

#include <algorithm>

#include "engine/render/mesh.hpp"

namespace engine {

void SettledCasters::split(const std::vector<DrawItem>& casters, std::uint64_t frame,
                           std::vector<DrawItem>& settled, std::vector<DrawItem>& moving) {
    settled.clear();
    moving.clear();
    for (const DrawItem& item : casters) {
        Track& t = tracks[item.renderer]; // new entries only when a caster first shows up
        const std::uint32_t version = item.mesh->version();
        // A gap in sightings counts as a change: the renderer may be a new one at a freed one's address.
        if (t.mesh != item.mesh || t.version != version || t.model != item.model || t.seen + 1 != frame) {
            t.mesh = item.mesh;
            t.version = version;
            t.model = item.model;
            t.still = 0;
        } else if (t.still < settleFrames) {
            ++t.still;
        }
        t.seen = frame;
        (t.still >= settleFrames ? settled : moving).push_back(item);
    }
    std::sort(settled.begin(), settled.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.renderer < b.renderer; });
    if (frame % 600 == 0) dropUnseen(frame);
}

bool SettledCasters::matches(const std::vector<DrawItem>& settled) const {
    if (!keptAny || settled.size() != kept.size()) return false;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const DrawItem& s = settled[i];
        const Kept& k = kept[i];
        if (s.renderer != k.renderer || s.mesh != k.mesh || s.mesh->version() != k.version || s.model != k.model)
            return false;
    }
    return true;
}

void SettledCasters::keep(const std::vector<DrawItem>& settled) {
    kept.clear();
    for (const DrawItem& s : settled) kept.push_back({s.renderer, s.mesh, s.mesh->version(), s.model});
    keptAny = true;
}

void SettledCasters::dropUnseen(std::uint64_t frame) {
    for (auto it = tracks.begin(); it != tracks.end();)
        it = it->second.seen + 1 < frame ? tracks.erase(it) : std::next(it);
}

} // namespace engine
