// The career ground: both track layouts (hidden until a level shows one), the two start points, the safety
// ground, and one hidden object group per level with its route.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/career/career_levels.hpp"
#include "game/scenes/career_ground_file.hpp"
#include "game/scenes/career_route.hpp"

namespace engine {
class Object;
class Scene;
class Transform;
} // namespace engine

namespace game {

class Circuit;
class LevelPassOrFailScript;

// What one level group holds, for the scene to wire to its screen.
//
//   "Level<N>"                  hidden; the career monitor shows the one played
//     "Checkpoints"             "00", "01" ... tagged "CheckpointLvl", triggers with a chime (ChangeColor)
//     "Finish"                  the finish volume: LevelPassOrFailScript, CheckPointOperator
//     "CubeLevel<N>"            the goal marker over the finish line
//     "RouteMarkers"            arrows on the road, tagged "first" up to half way and "second" after
//     "RouteStart", "RouteMiddle", "RouteEnd", "FinishLights", "Progress"   the track triggers
//     "Circuit"                 tagged "circuit": the route as the computer driver's waypoints
struct CareerLevelObjects {
    engine::Object* group = nullptr;
    std::vector<engine::Object*> checkpoints; // in route order
    engine::Object* finish = nullptr;
    LevelPassOrFailScript* pass = nullptr;
    engine::Object* goal = nullptr;
    Circuit* circuit = nullptr;
    CareerRoute route;
};

struct CareerGround {
    bool ok = false;
    std::string error; // names the file, the entry and what is wrong
    engine::Object* root = nullptr;
    std::array<engine::Object*, 2> tracks{};            // Tracks[0] and [1], hidden
    std::array<engine::Transform*, 2> startPoints{};    // SpawnPosition1 and 2
    std::array<CareerLevelObjects, career::levelCount> levels;
    CareerGroundFile file;
};

// Builds the ground from a file read already (its problem, if any, is the result's); `look` adds the
// scenery beside the roads, nothing of which collides, and the sun.
CareerGround buildCareerGround(engine::Scene& scene, const CareerGroundFile& file, bool look = true);

// The objects of one level along its route, under `group` (used by buildCareerGround).
void buildLevelRoute(engine::Scene& scene, const CareerGroundFile& file, int n, CareerLevelObjects& level);

} // namespace game
