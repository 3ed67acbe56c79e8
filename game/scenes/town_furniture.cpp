// The town's street furniture: lamp posts at the kerb, trees on the pavement, and small parks between blocks.
#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "game/scenes/town_builder.hpp"
#include "game/scenes/town_scenery.hpp"

namespace game::town {

bool TownBuilder::treeSpotFree(glm::vec2 p, float radius) const {
    Footprint f{p, glm::vec2(radius), 0.0f};
    for (const Footprint& other : placed)
        if (overlaps(f, other, 0.5f)) return false;
    for (const Footprint& other : keepClear)
        if (overlaps(f, other, 1.0f)) return false;
    return true;
}

void TownBuilder::addTree(const glm::vec3& base) {
    const float scale = uniform(look.furniture.treeScale);
    const float yaw = uniform(0.0f, 360.0f);
    add(Solid, trunk, place(base + glm::vec3(0, 1.0f * scale, 0), yaw, glm::vec3(scale)), palette.trunk,
        base);
    const glm::vec4 leaves =
        palette.leaves[static_cast<std::size_t>(pick(static_cast<int>(palette.leaves.size())))];
    if (uniform(0.0f, 1.0f) < look.furniture.roundCrownChance) {
        // A round leafy crown: from the chase camera's height pines alone read as spikes.
        add(Solid, ball, place(base + glm::vec3(0, 3.1f * scale, 0), yaw, glm::vec3(scale)), leaves, base);
    } else {
        add(Solid, crown, place(base + glm::vec3(0, 1.6f * scale, 0), yaw, glm::vec3(scale)), leaves, base);
        add(Solid, crown, place(base + glm::vec3(0, 3.3f * scale, 0), yaw + 25.0f, glm::vec3(scale * 0.7f)),
            leaves, base);
    }
    placed.push_back(Footprint{flat(base), glm::vec2(1.0f), 0.0f});
    ++result.trees;
}

void TownBuilder::addLampPost(const glm::vec3& base, const glm::vec3& towardsRoad) {
    const float yaw = yawOf(towardsRoad);
    add(Solid, pole, place(base + glm::vec3(0, 2.75f, 0), 0.0f), palette.pole, base);
    glm::mat4 arm = glm::translate(place(base, yaw), glm::vec3(0, 5.45f, 0.7f));
    add(Solid, unitBox, glm::scale(arm, glm::vec3(0.12f, 0.12f, 1.5f)), palette.pole, base);
    glm::mat4 head = glm::translate(place(base, yaw), glm::vec3(0, 5.3f, 1.35f));
    add(Glow, unitBox, glm::scale(head, glm::vec3(0.35f, 0.18f, 0.6f)), palette.lamp, base);
    placed.push_back(Footprint{flat(base), glm::vec2(0.3f), 0.0f});
    ++result.lampPosts;
}

void TownBuilder::addStreetFurniture(int index) {
    const Street& s = layout.streets[static_cast<std::size_t>(index)];
    const float length = streetLength(s);
    // Lamps at the kerb, alternating sides; trees further back on the pavement.
    int n = 0;
    for (float d = 10.0f; d + 5.0f < length; d += look.furniture.lampSpacing, ++n) {
        Station st = stationAt(s, d);
        const float sideSign = (n % 2) ? 1.0f : -1.0f;
        glm::vec3 p = st.position + st.side * (sideSign * (s.width * 0.5f + 0.6f));
        if (clearance(flat(p), layout.streets, index) < 2.0f || !treeSpotFree(flat(p), 0.4f)) continue;
        addLampPost(p, -st.side * sideSign);
    }
    for (float d = 6.0f; d + 3.0f < length; d += uniform(look.furniture.treeSpacing)) {
        Station st = stationAt(s, d);
        const float sideSign = uniform(0.0f, 1.0f) < 0.5f ? 1.0f : -1.0f;
        glm::vec3 p = st.position + st.side * (sideSign * (s.width * 0.5f + look.sidewalk - 0.9f));
        if (clearance(flat(p), layout.streets, index) < look.sidewalk + 0.5f || !treeSpotFree(flat(p), 1.2f))
            continue;
        addTree(p);
    }
}

// The open ground between the blocks becomes small parks.
void TownBuilder::addParks() {
    // Counted in floats first: a town the size of the world over a small park area is more tries than an
    // int holds, and more than the few trees a park can take are worth.
    const float wanted = (hi.x - lo.x) * (hi.y - lo.y) / look.furniture.parkArea;
    const float mostTries = 20.0f * static_cast<float>(look.furniture.mostTrees);
    const int tries = static_cast<int>(std::min(wanted, mostTries));
    for (int i = 0; i < tries && result.trees < look.furniture.mostTrees; ++i) {
        glm::vec2 p(uniform(lo.x, hi.x), uniform(lo.y, hi.y));
        if (clearance(p, layout.streets) < look.sidewalk + 2.0f || !treeSpotFree(p, 2.2f)) continue;
        addTree(glm::vec3(p.x, 0.0f, p.y));
    }
}

} // namespace game::town
