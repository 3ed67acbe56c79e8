// SettledCasters: which shadow casters have stood still long enough for their shadows to be kept.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/draw_list.hpp"

namespace engine {

class SettledCasters {
public:
    // Frames a caster must keep its place, mesh and mesh version before its shadow is kept: a car
    // waiting on the grid settles, one that is driving never does.
    static constexpr int settleFrames = 30;

    // Splits a frame's casters into the settled ones (in a fixed order) and the rest. `frame` is the
    // frame's number; call once a frame. The vectors keep their storage.
    void split(const std::vector<DrawItem>& casters, std::uint64_t frame, std::vector<DrawItem>& settled,
               std::vector<DrawItem>& moving);
    // Whether the kept shadows were drawn from exactly these settled casters, each where it is now.
    bool matches(const std::vector<DrawItem>& settled) const;
    // Records what the kept shadows were just drawn from.
    void keep(const std::vector<DrawItem>& settled);
    // Forgets what was kept: the next frame draws the settled casters again.
    void forget() { kept.clear(); keptAny = false; }

private:
    struct Track {
        const Mesh* mesh = nullptr;
        std::uint32_t version = 0;
        glm::mat4 model{1.0f};
        int still = 0;           // frames unchanged
        std::uint64_t seen = 0;  // last frame it was a caster
    };
    struct Kept {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        std::uint32_t version;
        glm::mat4 model;
    };
    void dropUnseen(std::uint64_t frame);

    std::unordered_map<const MeshRenderer*, Track> tracks;
    std::vector<Kept> kept;
    bool keptAny = false;
};

} // namespace engine
