// The car catalog: the showroom's cars as content/cars.json describes them, read and checked at load.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/wheel_collider.hpp"

namespace game {

// One car of the showroom: its look, its body and wheels, and how it drives.
struct CarModel {
    int index = 0;    // showroom index, the value stored under "playerCar"
    std::string key;  // the profile key holding ownership
    std::string name; // display name
    int price = 0;
    glm::vec3 colour{0.8f};

    glm::vec3 bodySize{1.8f, 1.4f, 4.2f}; // width, height, length of the body box (cabin included)
    float mass = 1200.0f;
    glm::vec3 centerOfMass{0.0f, -0.4f, 0.0f}; // body-local, where the centre-of-mass marker sits
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float bodyFriction = 0.6f;   // the body's surface against walls and other cars (Coulomb coefficient)
    float bodyBounciness = 0.1f; // share of the closing speed a hit gives back, 0 to 1

    // Mount points in body space: left front, right front, left back, right back.
    std::array<glm::vec3, 4> wheelPositions{};
    float wheelRadius = 0.35f;
    float wheelWidth = 0.25f;
    float wheelMass = 20.0f;
    float suspensionDistance = 0.25f;
    engine::JointSpring suspensionSpring;
    engine::WheelFrictionCurve forwardFriction;
    engine::WheelFrictionCurve sidewaysFriction;

    float torque = 200.0f;
    float maxSpeed = 200.0f;
    float maxBrakeTorque = 500.0f;
    float maxSteerAngle = 30.0f;
    float antiRollForce = 5000.0f;
};

struct CarCatalog {
    bool ok = false;
    // One line naming the file, the car and the field, e.g.
    // content/cars.json: car 3 "peyote": field "mass" must be positive
    std::string error;
    std::vector<CarModel> cars; // showroom order; empty unless ok
};

// Reads and checks the whole file; a single bad car refuses the catalog, so no scene starts with it.
CarCatalog loadCarCatalog(const std::string& path);
// The same from text already read; `file` names the source in messages.
CarCatalog parseCarCatalog(std::string_view text, const std::string& file);

// content/cars.json of this build.
std::string defaultCarCatalogPath();

} // namespace game
