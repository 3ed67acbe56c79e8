// The quick race's world: three circuits on one shared start/finish straight and grid, one in force at a
// time.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/scenes/race_world_file.hpp"
#include "game/scenes/track_builder.hpp"

namespace engine {
class Object;
class Scene;
class Transform;
} // namespace engine

namespace game {

class Circuit;

struct RaceWorldOptions {
    std::string worldPath; // empty: content/tracks/race_world.json
    int gridSlots = 4;     // the game's grid has 4; the simulator may ask for more
    bool look = true;      // scenery beside the circuits (no colliders, so races run the same without it)
    int track = 0;         // the track index in force at the start, as "DownTown" holds it
    // Only the circuit in force is built (the others keep their title and layout, and the ground still
    // spans all three): for the simulator, whose track never changes during its race.
    bool onlyCircuitInForce = false;
};

struct RaceCircuit {
    std::string title;               // shown on the track-selection screen
    engine::Object* group = nullptr; // road, barriers, checkpoints, waypoint circuit, brake zone, scenery
    std::vector<engine::Object*> checkpoints; // "0", "1", ... in driving order
    Circuit* circuit = nullptr;
    engine::Object* brakeZone = nullptr;
    float length = 0.0f;
    TrackLayout layout;
};

struct RaceWorld {
    bool ok = false;
    std::string error; // names the file and what is wrong with it
    engine::Object* root = nullptr;
    std::array<RaceCircuit, kCircuitCount> circuits;
    std::vector<engine::Transform*> spawnPos; // the shared grid, slot 0 nearest the line
    engine::Object* ground = nullptr;
};

// The flat safety ground under roads that span lo to hi (with a margin), its top at y; `look` draws it.
engine::Object& addGround(engine::Scene& scene, engine::Object& parent, const glm::vec3& lo,
                          const glm::vec3& hi, float y, bool look);

// Builds the world under one root "RaceWorld". Circuit 0 and 1's groups are what the race monitor's
// `tracks` switch; circuit 2's group is switched on by the world itself exactly while both are hidden.
RaceWorld buildRaceWorld(engine::Scene& scene, const RaceWorldOptions& options = {});

// Which of tracks[0] and tracks[1] a track index shows: 0 the first, 1 the second, 2 neither; any other
// index leaves both as they are.
void applyTrackIndex(engine::Object* first, engine::Object* second, int index);

// Keeps the third circuit in force exactly while the two switchable circuits are both hidden. It runs
// after every frame's updates, so the race monitor's switch of the frame is already made.
class ThirdCircuitSwitch : public engine::Component {
public:
    engine::Object* first = nullptr;
    engine::Object* second = nullptr;
    engine::Object* third = nullptr;

    void lateUpdate() override { apply(); }
    void apply();
};

} // namespace game
