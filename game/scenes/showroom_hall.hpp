// The showroom's hall: the cars of the catalog in a row, each on its turntable under its lock sign, the
// marker of the selected car, the light and the viewpoint camera. Scene 2 and the car checks share it.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "game/scenes/car_catalog.hpp"

namespace engine {
class AudioSource;
class Camera;
class Object;
class Scene;
} // namespace engine

namespace game {

struct ShowroomCar {
    engine::Object* spot = nullptr; // the car's place in the row; does not turn
    engine::Object* base = nullptr; // the turntable (RotationForBaseSurano), under the car
    engine::Object* car = nullptr;  // the car's own template tree, parked: nothing drives or simulates it
    engine::Object* lock = nullptr; // the lock sign over it (checRotate), shown while not owned
    engine::AudioSource* engineSound = nullptr; // quiet until the car is on show
    float lowPitch = 1.0f;                      // the car's engine pitch range, as its Drive has it
    float highPitch = 6.0f;
    glm::vec3 tagPoint{0.0f}; // world point above the roof where the price tag floats
};

struct ShowroomHall {
    std::vector<ShowroomCar> cars;       // showroom order
    engine::Object* viewpoint = nullptr; // "Main Camera": the changeCar of the scene goes here
    engine::Camera* camera = nullptr;
    engine::Object* selectedMarker = nullptr; // the ring under the car stored as the player's
};

// Builds the hall at the scene's origin, the cars along +x. Lock signs start shown over the cars the
// profile does not own and hidden over the others, as the showroom would leave them.
ShowroomHall buildShowroomHall(engine::Scene& scene, const std::vector<CarModel>& cars);

} // namespace game
