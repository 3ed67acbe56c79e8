// The town's look as the "look" section of content/low_poly_city.json sets it: the palette, the rules that
// place buildings and street furniture, and the seed of their draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game {

struct TownPalette {
    glm::vec4 grass{1.0f}, asphalt{1.0f}, pavement{1.0f};
    glm::vec4 paintWhite{1.0f}, paintYellow{1.0f}, paintRed{1.0f};
    glm::vec4 glass{1.0f}, roof{1.0f}, trunk{1.0f}, pole{1.0f}, lamp{1.0f};
    glm::vec3 lampGlow{0.0f}; // the lamp heads' emission, 0-1 per channel
    glm::vec4 rampDeck{1.0f}, rampEdge{1.0f};
    std::vector<glm::vec4> walls;  // one drawn per building
    std::vector<glm::vec4> leaves; // one drawn per tree
};

// Ranges are drawn from uniformly, both ends included.
struct BuildingRules {
    glm::vec2 start{0.0f};    // metres along the street to the first building of a side
    glm::vec2 width{8.0f};    // metres along the street
    glm::vec2 depth{9.0f};    // metres back from the street
    glm::vec2 setback{1.0f};  // metres from the back of the pavement to the front wall
    glm::vec2 gap{1.0f};      // metres between neighbours
    float floorHeight = 3.2f; // metres per floor
    float groundFloor = 0.6f; // metres of plinth under the first floor
    int fewestFloors = 1, mostFloors = 4;
    float towerChance = 0.0f; // 0-1: a building is a tower
    int fewestTowerFloors = 5, mostTowerFloors = 9;
    float gableChance = 0.0f; // 0-1: a building of at most gableMostFloors floors gets a gable roof
    int gableMostFloors = 2;
    float roofHeight = 2.2f;       // metres, of a gable
    int plantRoomFewestFloors = 4; // flat roofs of this many floors or more carry a plant room
};

struct FurnitureRules {
    float lampSpacing = 24.0f;     // metres between lamp posts along a street
    glm::vec2 treeSpacing{12.0f};  // metres between street trees
    glm::vec2 treeScale{1.0f};     // size factor of a tree
    float roundCrownChance = 0.5f; // 0-1: a tree has a round crown rather than a pine's
    float parkArea = 120.0f;       // square metres of open ground per tree tried in the parks
    int mostTrees = 260;           // the parks stop planting here
};

struct TownLook {
    bool ok = false;
    std::string error;      // names the file, the section and the field
    std::uint32_t seed = 0; // of the scenery's own draws, so the town is the same on every run
    float sidewalk = 3.0f;  // metres of pavement each side of a street
    TownPalette palette;
    BuildingRules buildings;
    FurnitureRules furniture;
};

// Reads the "look" section of the town's layout file.
TownLook loadTownLook(const std::string& path);
TownLook parseTownLook(const std::string& text, const std::string& file);

} // namespace game
