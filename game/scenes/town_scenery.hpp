// The look of the free-drive town: roads with markings, buildings, trees, lamp posts and the ramp's look.
#pragma once

#include <string>

namespace engine {
class Scene;
class Object;
} // namespace engine

namespace game {

struct CityLayout;
struct TownLook;

struct TownSceneryOptions {
    bool ground = true;   // the grass ground plane under the streets (visual only)
    bool rampLook = true; // the ramp's visible wedge (its collider belongs to the scene builder)
    // Parked cars along the kerbs, for the picture and for the frame-rate benchmark. -1 reads the
    // environment variable KESTRUNE_PARKED_CARS (0 when unset).
    int parkedCars = -1;
};

struct TownSceneryResult {
    bool ok = false;
    std::string error;              // why nothing was added, when !ok
    engine::Object* root = nullptr; // "Town": everything below is static scenery
    int meshes = 0;                 // merged meshes drawn (one per material)
    int triangles = 0;
    int buildings = 0;
    int trees = 0;
    int lampPosts = 0;
    int parkedCars = 0;
};

// Reads the street layout and the town's look (content/low_poly_city.json) and adds the scenery under one
// root object "Town".
// Static pieces are merged per material into a handful of meshes so the town costs few draw calls.
// Buildings get box colliders; the streets' drivable ground and the ramp's collider stay with the scene
// builder. On a missing or broken layout nothing is added and the result says why.
TownSceneryResult addTownScenery(engine::Scene& scene, const std::string& layoutPath,
                                 const TownSceneryOptions& options = {});
// The same from a layout and a look already loaded.
TownSceneryResult addTownScenery(engine::Scene& scene, const CityLayout& layout, const TownLook& look,
                                 const TownSceneryOptions& options = {});

} // namespace game
