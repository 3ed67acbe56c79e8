// The car template: the object tree of one showroom car, built from its catalog entry, and the cars as
// the templates of a scene.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/template_registry.hpp"
#include "game/scenes/car_catalog.hpp"

namespace engine {
class Object;
class Scene;
class RigidBody;
class WheelCollider;
} // namespace engine

namespace game {

class Drive;
class playerController;
class AiController;
class antiRoll;
class flipCar;
class checkpointManager;

// The pieces of a built car, so scene builders and other parts of the game can reach them without searches.
//
// Layout (child order is fixed; other parts find the body as the root's first child):
//   root "<key>"           Drive (enabled), playerController and AiController (disabled: the race set-up
//                          switches on whichever drives)
//     [0] "Body"           tag "car": RigidBody, BoxCollider, antiRoll, flipCar, checkpointManager
//           "CenterOfMass"       the centre-of-mass marker (antiRoll.centerOfMassCube)
//           "WheelFL" "WheelFR" "WheelRL" "WheelRR"   WheelColliders at the mount points (Drive.WCs 0-3)
//           "WheelMeshFL" ...    the visible wheels (Drive.Wheels 0-3), moved to the wheels' poses by Go
//           "Shell"              the painted body, cabin, glass, bumpers and lamps (one merged mesh)
//           "BrakeLightL" "BrakeLightR"   emissive red, shown while braking
//           "forPlayerCube"      hidden; the player's controller shows it. Its small solid box is tagged
//                                "playercar", which is how brake zones and track triggers tell the player's
//                                car
//           "EngineSound" "SkidSound"     the two audio sources (Drive.highAccel, Drive.skidSound)
struct CarParts {
    engine::Object* root = nullptr;
    engine::Object* body = nullptr;
    Drive* drive = nullptr;
    playerController* controller = nullptr;
    AiController* ai = nullptr; // the computer driver, switched off
    engine::RigidBody* rb = nullptr;
    std::array<engine::WheelCollider*, 4> wheels{};
    antiRoll* roll = nullptr;
    flipCar* flip = nullptr;
    checkpointManager* cpm = nullptr;
    engine::Object* forPlayerCube = nullptr;
};

// Runs after the car is built, before it is returned: the place for further parts of the template (the
// computer driver, the contact detector) without changing this builder.
using CarPartsHook = std::function<void(const CarParts&)>;

// Builds the car at the scene's origin; place it by moving the root. The root's name is the car's key.
// Without `look` (a race nobody watches) the objects are the same but carry no meshes.
CarParts buildCarTemplate(engine::Scene& scene, const CarModel& model, const CarPartsHook& extraParts = {},
                          bool look = true);

// One template per car under its showroom key (the name its networked copies go by), each built by
// buildCarTemplate with `extraParts`, and the smoke they clone. Returns the fields naming the cars, in
// showroom order.
std::vector<engine::ObjectTemplate> addCarTemplates(engine::Scene& scene,
                                                    std::shared_ptr<const std::vector<CarModel>> cars,
                                                    CarPartsHook extraParts = {}, bool look = true);

} // namespace game
