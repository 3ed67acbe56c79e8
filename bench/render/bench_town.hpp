// A stand-in for the free-drive town: low-poly blocks, trees, a road loop and eight cars, for timing the
// renderer.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {
class Scene;
class Object;
} // namespace engine

namespace bench {

struct Town {
    std::vector<engine::Object*> cars;
    std::vector<glm::vec3> loop; // the road's centre line, for driving the cars round
    engine::Object* camera = nullptr;
};

// Builds the town into a scene: static scenery batched, cars as separate renderers like the game's.
Town buildTown(engine::Scene& scene);

// Moves the cars along the loop to time t and puts the camera behind the first one, as the chase
// camera of the game settles (8 m behind, about 16 m above).
void driveTown(Town& town, float t);

} // namespace bench
