// The town's buildings: rows along both sides of every street, kept off the streets and each other.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/mathf.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/colliders.hpp"
#include "game/scenes/town_builder.hpp"
#include "game/scenes/town_scenery.hpp"

namespace game::town {

// Fills both sides of a street with randomly sized buildings and drops those that would collide
// with something. The row walker draws a size and a setback, tests the resulting footprint, and
// records it before building, so later candidates on any street see it. The same list also holds
// trees and lamp posts, which makes the order of placing matter. Every draw comes from the
// builder's one seeded generator, so adding, removing or reordering a draw changes all the scenery
// that follows.
bool TownBuilder::footprintFree(const Footprint& f, float streetMargin) const {
    // No street is exempted here, so a building must also keep its distance from the street it was
    // placed along.
    if (minClearance(f, layout.streets) < streetMargin) return false;
    for (const Footprint& other : placed)
        if (overlaps(f, other, 1.0f)) return false;
    for (const Footprint& other : keepClear)
        if (overlaps(f, other, 2.0f)) return false;
    // Only the centre has to lie inside the town's bounds; the edges of a footprint may reach past
    // them.
    glm::vec2 c = f.centre;
    return c.x > lo.x && c.y > lo.y && c.x < hi.x && c.y < hi.y;
}

void TownBuilder::addBuildingsAlong(int index) {
    const Street& s = layout.streets[static_cast<std::size_t>(index)];
    const float length = streetLength(s);
    for (float sideSign : {-1.0f, 1.0f}) {
        float d = uniform(look.buildings.start);
        while (d < length) {
            const float w = uniform(look.buildings.width), depth = uniform(look.buildings.depth);
            Station st = stationAt(s, d + w * 0.5f);
            const float setback = s.width * 0.5f + look.sidewalk + uniform(look.buildings.setback);
            glm::vec3 centre = st.position + st.side * (sideSign * (setback + depth * 0.5f));
            Footprint f{flat(centre), glm::vec2(w, depth) * 0.5f, yawOf(st.direction)};
            if (footprintFree(f, look.sidewalk + 0.5f)) {
                placed.push_back(f);
                addBuilding(glm::vec3(centre.x, st.position.y, centre.z), f);
            }
            // The step is taken whether or not the building fitted, so a rejected spot leaves a
            // gap in the row instead of being tried again.
            d += w + uniform(look.buildings.gap);
        }
    }
}

void TownBuilder::addBuilding(const glm::vec3& base, const Footprint& f) {
    const BuildingRules& rules = look.buildings;
    const glm::vec3 size(f.half.x * 2.0f, 0.0f, f.half.y * 2.0f);
    // Mostly low houses and shops, now and then a tower for the skyline.
    const int floors = uniform(0.0f, 1.0f) < rules.towerChance
                           ? between(rules.fewestTowerFloors, rules.mostTowerFloors)
                           : between(rules.fewestFloors, rules.mostFloors);
    const float height = floors * rules.floorHeight + rules.groundFloor;
    // The palette needs at least one wall colour, since pick(0) would ask for a number between 0
    // and -1.
    const glm::vec4 wall =
        palette.walls[static_cast<std::size_t>(pick(static_cast<int>(palette.walls.size())))];
    // The scale is applied to the unit box first, then the lift, then the turn and move to the
    // base. Scaling outside the lift would multiply y as well.
    auto at = [&](float y, const glm::vec3& scale) {
        return glm::scale(glm::translate(place(base, f.yaw), glm::vec3(0, y, 0)), scale);
    };
    add(Solid, unitBox, at(height * 0.5f, glm::vec3(size.x, height, size.z)), wall, base);
    // A band of glass per floor, standing proud of the walls.
    for (int floor = 0; floor < floors; ++floor) {
        const float y = rules.groundFloor + floor * rules.floorHeight + 1.7f;
        add(Solid, unitBox, at(y, glm::vec3(size.x + 0.12f, 1.3f, size.z + 0.12f) - glm::vec3(1.2f, 0, 1.2f)),
            palette.glass, base);
    }
    // The chance is rolled only for buildings low enough for a gable, so changing the floor limit
    // also shifts the random sequence.
    if (floors <= rules.gableMostFloors && uniform(0.0f, 1.0f) < rules.gableChance) {
        // A gable roof: two wedges back to back along the building's length.
        const float roofHeight = rules.roofHeight;
        engine::Mesh half = engine::makeWedge(glm::vec3(size.x + 0.4f, roofHeight, size.z * 0.5f + 0.2f));
        // Each half is centred a quarter of the depth plus 0.1 from the middle. With size.z = 10 a
        // half is 5.2 deep and centred at 2.6, so it runs from the ridge line at 0 to 5.2, which
        // is 0.2 past the wall.
        for (float sideSign : {-1.0f, 1.0f}) {
            glm::mat4 m = glm::translate(place(base, f.yaw), glm::vec3(0, height + roofHeight * 0.5f,
                                                                       sideSign * (size.z * 0.25f + 0.1f)));
            if (sideSign < 0.0f) m = glm::rotate(m, 3.14159265f, glm::vec3(0, 1, 0));
            add(Solid, half, m, palette.roof, base);
        }
    } else {
        add(Solid, unitBox, at(height + 0.25f, glm::vec3(size.x + 0.3f, 0.5f, size.z + 0.3f)), palette.roof,
            base);
        // The flat roof slab ends at height + 0.5, and a box 1.8 high centred at height + 1.4
        // starts exactly there.
        if (floors >= rules.plantRoomFewestFloors) // a plant room on top of the taller blocks
            add(Solid, unitBox, at(height + 1.4f, glm::vec3(size.x * 0.35f, 1.8f, size.z * 0.35f)),
                palette.roof * glm::vec4(1.4f, 1.4f, 1.4f, 1.0f), base);
    }
    // The collider is the plain block; cars never reach the roof.
    engine::Object& block = scene.createObject("Building", root);
    block.transform.setLocalPosition(base + glm::vec3(0, height * 0.5f, 0));
    // Footprint yaw is in degrees and angleAxis takes radians. The turn has to match the one
    // place() gives the drawn block, or cars would hit a box that differs from what is seen.
    block.transform.setLocalRotation(glm::angleAxis(f.yaw * engine::mathf::Deg2Rad, glm::vec3(0, 1, 0)));
    block.addComponent<engine::BoxCollider>().size = glm::vec3(size.x, height, size.z);
    ++result.buildings;
}

} // namespace game::town
