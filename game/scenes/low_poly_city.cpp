// Scene 11 "LowPolyCity": ground, ramp, brake zone, checkpoints, the player's car, monitors and screen
// controls.
#include "game/scenes/low_poly_city.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"
#include "game/career/CheckPointMonitor.hpp"
#include "game/input/playerController.hpp"
#include "game/race/numberCheckPoints.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/low_poly_city_layout.hpp"
#include "game/scenes/low_poly_city_rules.hpp"
#include "game/scenes/race_hud.hpp"
#include "game/scenes/refusal_screen.hpp"
#include "game/scenes/town_scenery.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/vehicle/ApplyBrakes.hpp"

namespace game {

namespace {

// Sets a heading about the vertical axis and resets pitch and roll to zero, so a tilt set earlier
// is lost.
void place(engine::Object& o, const glm::vec3& position, float yaw) {
    o.transform.setPosition(position);
    o.transform.setEulerAngles({0.0f, yaw, 0.0f});
}

void addGround(engine::Scene& scene, const CityLayout& layout, bool visible) {
    engine::Object& ground = scene.createObject("Ground");
    // The collider is 1 thick and centred half a unit below groundY, so its top face lies exactly
    // at groundY: for 0 the centre is at -0.5 and the top at 0.
    ground.transform.setPosition({0.0f, layout.groundY - 0.5f, 0.0f});
    ground.addComponent<engine::BoxCollider>().size = {layout.groundSize.x, 1.0f, layout.groundSize.y};
    // The collider is in place by now, so an invisible ground still carries the car.
    if (!visible) return;
    engine::Object& look = scene.createObject("GroundLook", &ground);
    // Lifts the plane from the box's centre to its top face, so the car rests on what is drawn.
    look.transform.setLocalPosition({0.0f, 0.5f, 0.0f});
    look.addComponent<engine::MeshRenderer>(
        std::make_shared<const engine::Mesh>(
            engine::makePlane(layout.groundSize.x, layout.groundSize.y, {0.36f, 0.52f, 0.30f, 1.0f}, 8)),
        std::make_shared<engine::Material>(glm::vec4(1.0f)));
}

// A wedge rising along its heading: the slope, the upright back face and the two sides collide.
engine::Object& addRamp(engine::Scene& scene, const CityRamp& ramp) {
    engine::Object& o = scene.createObject("Ramp");
    place(o, ramp.position, ramp.yaw);
    auto& mesh = o.addComponent<engine::MeshCollider>();
    // Width and length are halved, but height is not: the ramp's position is the centre of its
    // footprint at base level.
    const float w = 0.5f * ramp.width, l = 0.5f * ramp.length, h = ramp.height;
    // Vertices 0 and 1 are the low front edge, 2 and 3 the base of the back, 4 and 5 the top edge
    // above them.
    mesh.vertices = {{-w, 0, -l}, {w, 0, -l}, {-w, 0, l}, {w, 0, l}, {-w, h, l}, {w, h, l}};
    // In order: two triangles for the slope, two for the back, one for each side; the underside is
    // left open. Each is wound counter-clockwise seen from outside, so keep that order when
    // editing.
    mesh.indices = {0, 4, 5, 0, 5, 1, 2, 3, 5, 2, 5, 4, 0, 2, 4, 1, 5, 3};
    return o;
}

engine::Object& addBrakeZone(engine::Scene& scene, const CityBox& zone) {
    engine::Object& o = scene.createObject("BrakeZone");
    place(o, zone.position, zone.yaw);
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = zone.size;
    // A trigger reports overlap without blocking, so the car drives through the zone.
    box.isTrigger = true;
    o.addComponent<ApplyBrakes>();
    return o;
}

engine::Object& addCheckpoints(engine::Scene& scene, const CityLayout& layout) {
    engine::Object& parent = scene.createObject("Checkpoints");
    parent.addComponent<numberCheckPoints>();
    for (std::size_t i = 0; i < layout.checkpoints.size(); ++i) {
        const CityBox& cp = layout.checkpoints[i];
        // The name is the checkpoint's index in the layout, starting at "0", so reordering the
        // layout renumbers them.
        engine::Object& o = scene.createObject(std::to_string(i), &parent);
        o.tag = "checkpoint";
        place(o, cp.position, cp.yaw);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.size = cp.size;
        box.isTrigger = true;
    }
    return parent;
}

void addSun(engine::Scene& scene) {
    // An existing sun wins, which is why this runs after the scenery: a second one would light the
    // town twice.
    if (engine::Light::sun(scene)) return;
    engine::Object& sun = scene.createObject("Sun");
    sun.transform.setEulerAngles({52.0f, -35.0f, 0.0f});
    sun.addComponent<engine::Light>();
}

// The result indexes the catalog directly, so the catalog must hold at least one car. With three
// cars, 0 to 2 are accepted, while 3 or -1 logs a warning and gives 0. A missing profile or key
// gives 0 silently.
int chosenCar(engine::Scene& scene, int count) {
    const engine::Profile* profile = scene.runtime().service<engine::Profile>();
    if (!profile || !profile->hasKey(keys::playerCar)) return 0;
    const int index = profile->getInt(keys::playerCar);
    if (index >= 0 && index < count) return index;
    scene.runtime().log().warning("LowPolyCity: \"playerCar\" holds " + std::to_string(index) +
                                  ", which is no car; the first car drives instead");
    return 0;
}

} // namespace

LowPolyCityResult buildLowPolyCity(engine::Scene& scene, const LowPolyCityOptions& options) {
    LowPolyCityResult result;
    const CarCatalog catalog =
        loadCarCatalog(options.carsPath.empty() ? defaultCarCatalogPath() : options.carsPath);
    if (!catalog.ok) {
        result.error = catalog.error;
        return result;
    }
    const std::string layoutPath = options.layoutPath.empty() ? defaultCityLayoutPath() : options.layoutPath;
    const CityLayout layout = loadCityLayout(layoutPath);
    if (!layout.ok) {
        result.error = layout.error;
        return result;
    }

    // The scene is first changed here, after both files have passed. Scene work moved above the
    // checks would leave remains behind when a file is refused.
    engine::Runtime& rt = scene.runtime();
    rt.time().fixedDeltaTime = engine::kPhysicsStep;
    rt.time().timeScale = 1.0f; // a restart from the pause menu must not start frozen
    scene.system<engine::PhysicsWorld>();
    scene.createObject("FreeDrive").addComponent<FreeDriveRules>();

    bool sceneryShown = false;
    if (options.scenery) {
        const TownSceneryResult town = addTownScenery(scene, layoutPath);
        sceneryShown = town.ok;
        if (!town.ok) rt.log().warning("LowPolyCity: the town's look is missing: " + town.error);
    }
    // The plain ground is drawn only when scenery was asked for and failed. With scenery turned
    // off, or built successfully, the ground is just a collider.
    addGround(scene, layout, options.scenery && !sceneryShown);
    result.ramp = &addRamp(scene, layout.ramp);
    result.brakeZone = &addBrakeZone(scene, layout.brakeZone);
    result.checkpoints = &addCheckpoints(scene, layout);
    addSun(scene);

    result.carIndex = chosenCar(scene, static_cast<int>(catalog.cars.size()));
    result.car = buildCarTemplate(scene, catalog.cars[result.carIndex]);
    place(*result.car.root, layout.spawnPosition, layout.spawnYaw);
    // Switched on only after the car stands at its spawn point.
    result.car.controller->setEnabled(true);

    engine::Object& canvas = engine::makeCanvas(scene, "Canvas").object();
    // Needs the car's controller, so the car has to be built first.
    result.controls = addDrivingControls(scene, canvas, *result.car.controller);
    const DrivingControls& c = result.controls;

    // Both monitors hand out the same controls, so the car drives whichever game mode the menu left behind.
    auto& monitor = scene.createObject("RaceMonitor").addComponent<raceMonitor>();
    handControlsTo(monitor, c);
    // The race monitor gets the car's root, while the HUD below is given its body.
    monitor.pCar = result.car.root;
    result.monitor = &monitor;
    auto& career = scene.createObject("CheckPointMonitor").addComponent<CheckPointMonitor>();
    handControlsTo(career, c);
    result.careerMonitor = &career;

    if (options.hud) addRaceHud(scene, *result.car.body, &canvas);
    // Set only at the very end, so true means that every step above has run.
    result.ok = true;
    return result;
}

void buildLowPolyCityScene(engine::Scene& scene) {
    buildLowPolyCityOrRefuse(scene, {});
}

LowPolyCityResult buildLowPolyCityOrRefuse(engine::Scene& scene, const LowPolyCityOptions& options) {
    // On refusal the result still goes back to the caller with ok false and its object pointers
    // null, so check ok before using them.
    LowPolyCityResult result = buildLowPolyCity(scene, options);
    if (result.ok) return result;
    showRefusal(scene, "LowPolyCity", "This drive cannot start:", result.error);
    return result;
}

} // namespace game
