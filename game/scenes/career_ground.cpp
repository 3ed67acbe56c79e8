// The career ground: the file read, both tracks built hidden without their race parts, the start points,
// the shared safety ground and the ten level groups.
#include "game/scenes/career_ground.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/light.hpp"
#include "game/scenes/race_world.hpp"
#include "game/scenes/race_world_scenery.hpp"

namespace game {

namespace {

constexpr float kRouteClearance = 80.0f; // metres a finish keeps clear of its own start, once round the loop

// A career track is driven from a start point to a level's finish: the race's numbered checkpoints (which
// the career's counter would count too), its lap circuit and its grid have no part in it.
void dropRaceParts(const BuiltTrack& built) {
    if (built.checkpointContainer) built.checkpointContainer->setActive(false);
    if (built.circuitObject) built.circuitObject->setActive(false);
    if (engine::Object* grid = built.root->findChild("Grid")) grid->setActive(false);
    if (engine::Object* line = built.root->findChild("StartLine")) line->setActive(false);
}

} // namespace

CareerGround buildCareerGround(engine::Scene& scene, const CareerGroundFile& file, bool look) {
    CareerGround out;
    out.file = file;
    if (!file.ok) {
        out.error = file.error;
        return out;
    }
    const std::string& fileName = file.name;

    // Every start point on both tracks, and every level's route measured, before anything is built.
    for (int n = 0; n < career::levelCount; ++n) {
        CareerLevelObjects& level = out.levels[static_cast<std::size_t>(n)];
        const auto track = static_cast<std::size_t>(career::trackOf(n));
        const CareerStartPoint& start = file.startPoints[static_cast<std::size_t>(career::spawnOf(n))];
        std::string error;
        if (!routeFrom(file.tracks[track], start, level.route, error)) {
            out.error = fileName + ": level " + std::to_string(n + 1) + ": " + error;
            return out;
        }
        // A route longer than its loop would run through its own start and meet its finish early.
        const float finish = file.levels[static_cast<std::size_t>(n)].finish;
        if (finish + kRouteClearance > level.route.length) {
            out.error = fileName + ": level " + std::to_string(n + 1) + ": the finish at " +
                        std::to_string(static_cast<int>(finish)) + " m lies beyond the " +
                        std::to_string(static_cast<int>(level.route.length - kRouteClearance)) +
                        " m its track allows";
            return out;
        }
    }

    engine::Object& root = scene.createObject("CareerGround");
    out.root = &root;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t t = 0; t < 2; ++t) {
        TrackLayout layout = file.tracks[t];
        layout.ground = false; // one ground under both
        const BuiltTrack built = buildTrack(scene, layout, &root, look);
        if (!built.ok) {
            out.error = fileName + ": track " + std::to_string(t) + ": " + built.error;
            return out;
        }
        dropRaceParts(built);
        // Built hidden: only the track a level shows takes its place in the physics world.
        built.root->setActive(false);
        out.tracks[t] = built.root;
        const std::vector<TrackSample>& road = built.samples;
        for (const TrackSample& s : road) {
            lo = glm::min(lo, s.position);
            hi = glm::max(hi, s.position);
        }
        if (look && !file.scenery[t].empty())
            addCircuitScenery(scene, *built.root, road, file.scenery[t], file.groundY);
    }
    addGround(scene, root, lo, hi, file.groundY, look);
    if (look) {
        engine::Object& sun = scene.createObject("Sun", &root);
        sun.transform.setEulerAngles({48.0f, -30.0f, 0.0f});
        sun.addComponent<engine::Light>();
    }

    for (std::size_t i = 0; i < 2; ++i) {
        engine::Object& at = scene.createObject("SpawnPosition" + std::to_string(i + 1), &root);
        at.transform.setPositionAndRotation(file.startPoints[i].position,
                                            engine::Transform::fromEuler({0.0f, file.startPoints[i].heading, 0.0f}));
        out.startPoints[i] = &at.transform;
    }

    engine::Object& levels = scene.createObject("Levels", &root);
    for (int n = 0; n < career::levelCount; ++n) {
        CareerLevelObjects& level = out.levels[static_cast<std::size_t>(n)];
        level.group = &scene.createObject("Level" + std::to_string(n + 1), &levels);
        buildLevelRoute(scene, file, n, level);
        level.group->setActive(false);
    }
    out.ok = true;
    return out;
}

} // namespace game
