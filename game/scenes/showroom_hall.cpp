// The hall: floor, wall, turntables, the parked cars with their lock signs, the selected car's ring, the
// light and the camera, and the component that keeps the ring under the stored car.
#include "game/scenes/showroom_hall.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/profile.hpp"
#include "game/garage/RotationForBaseSurano.hpp"
#include "game/garage/car_ownership.hpp"
#include "game/garage/checRotate.hpp"
#include "game/scenes/car_template.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/vehicle/Drive.hpp"

namespace game {

namespace {

// Builds the showroom along the x axis: a room sized to the number of cars, then for each car a
// fixed spot carrying a turntable with the car on it and a lock sign above. What should turn hangs
// under the turntable, and what should stay put hangs under the spot. The pointers the caller
// needs are gathered in a ShowroomHall, while SelectedCarMarker runs on afterwards and moves the
// ring to the stored car's spot.
constexpr float kSpacing = 12.0f;   // metres between the cars along x
constexpr float kBaseRadius = 3.0f; // turntable, metres
constexpr float kBaseHeight = 0.3f;
constexpr float kStartYaw = 205.0f;    // degrees: the nose towards the camera, three quarters on
constexpr float kLockAboveRoof = 1.5f; // metres
constexpr float kTagAboveRoof = 0.6f;
constexpr float kFieldOfView = 16.0f; // degrees, vertical: one car fills the view, its neighbours stay out
constexpr float kCameraPitch = 7.0f;  // degrees down

std::shared_ptr<engine::Material> paint(const glm::vec4& colour, glm::vec3 glow = glm::vec3(0.0f)) {
    auto m = std::make_shared<engine::Material>(colour);
    m->emission = glow;
    return m;
}

engine::MeshRenderer& addLook(engine::Object& o, engine::Mesh mesh, std::shared_ptr<engine::Material> m) {
    return o.addComponent<engine::MeshRenderer>(std::make_shared<const engine::Mesh>(std::move(mesh)),
                                                std::move(m));
}

// Keeps the ring under the car stored as the player's; hidden while none is stored.
class SelectedCarMarker : public engine::Component {
public:
    // Indexed by car number, in the same order as the car list, because the stored player car is
    // used directly as an index here.
    std::vector<engine::Object*> spots;
    engine::Object* ring = nullptr;

    void update() override {
        const engine::Profile* profile = runtime().service<engine::Profile>();
        // No profile and no stored car both become -1, which the range check below turns into a
        // hidden ring.
        const int car = profile && profile->hasKey(keys::playerCar) ? profile->getInt(keys::playerCar) : -1;
        const bool shown = car >= 0 && car < static_cast<int>(spots.size());
        // Switched only on a change, although update() compares it each time.
        if (ring->activeSelf() != shown) ring->setActive(shown);
        // The spot lies at floor level, so the ring surrounds the foot of the turntable: its
        // radius of 3.45 m leaves a 0.45 m rim outside the 3 m disc.
        if (shown) ring->transform.setPosition(spots[static_cast<std::size_t>(car)]->transform.position());
    }
};

// Nothing of the template drives, simulates, counts or plays in the hall: only its look (and its engine
// sound, which the showroom plays for the car on show) stays on.
void park(const CarParts& parts) {
    std::vector<engine::Component*> all;
    parts.root->getComponentsInChildren(all, true);
    for (engine::Component* c : all) {
        // Renderers and sounds must be passed over before the line that disables the rest, or the
        // car would vanish or its engine sound could not be played.
        if (dynamic_cast<engine::MeshRenderer*>(c)) continue;
        if (auto* sound = dynamic_cast<engine::AudioSource*>(c)) {
            sound->playOnAwake = false;
            continue;
        }
        c->setEnabled(false);
    }
    // The brake lights are objects of their own and are switched off whole, since their renderers
    // were left enabled above.
    for (engine::Object* light : {parts.drive->leftbrakeLight, parts.drive->rightbrakeLight})
        if (light) light->setActive(false);
}

// Height of the car's lowest point below its origin when it rests on its wheels.
float restingDrop(const CarModel& model) {
    // Starting at 0 means wheels mounted above the origin add nothing to the drop.
    float lowest = 0.0f;
    for (const glm::vec3& w : model.wheelPositions) lowest = std::min(lowest, w.y);
    // The suspension part is the travel left below the wheel mounts at rest. With mounts at -0.2,
    // a radius of 0.35, a distance of 0.2 and a target of 0.5, the drop is 0.2 + 0.35 + 0.1 = 0.65
    // m.
    return -lowest + model.wheelRadius +
           model.suspensionDistance * (1.0f - model.suspensionSpring.targetPosition);
}

// A padlock, upright: the holder's z axis points up, so checRotate spins it about the vertical.
engine::Object& addLockSign(engine::Scene& scene, engine::Object& spot, float height) {
    engine::Object& holder = scene.createObject("LockSign", &spot);
    holder.transform.setLocalPosition({0.0f, height, 0.0f});
    holder.transform.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    holder.addComponent<checRotate>();
    engine::Object& padlock = scene.createObject("Padlock", &holder);
    // Undoes the holder's quarter turn, so the padlock stands upright while the holder's own z
    // axis stays vertical.
    padlock.transform.setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    const engine::Mesh body = engine::makeBox({0.8f, 0.62f, 0.26f});
    const engine::Mesh post = engine::makeBox({0.11f, 0.42f, 0.12f});
    const engine::Mesh bar = engine::makeBox({0.6f, 0.11f, 0.12f});
    const engine::Mesh hole = engine::makeBox({0.12f, 0.2f, 0.28f});
    const glm::vec4 steel(0.78f, 0.80f, 0.84f, 1.0f);
    const glm::vec4 dark(0.08f, 0.08f, 0.1f, 1.0f);
    // One mesh holds all five boxes. The hole is 0.28 deep against the body's 0.26, so it stands
    // 0.01 proud on both faces and is not hidden inside the body.
    addLook(padlock,
            engine::mergeMeshes({{&body, glm::mat4(1.0f), glm::vec4(1.0f)},
                                 {&post, glm::translate(glm::mat4(1.0f), {-0.245f, 0.5f, 0.0f}), steel},
                                 {&post, glm::translate(glm::mat4(1.0f), {0.245f, 0.5f, 0.0f}), steel},
                                 {&bar, glm::translate(glm::mat4(1.0f), {0.0f, 0.67f, 0.0f}), steel},
                                 {&hole, glm::translate(glm::mat4(1.0f), {0.0f, -0.05f, 0.0f}), dark}}),
            paint({0.95f, 0.72f, 0.18f, 1.0f}, {0.25f, 0.17f, 0.02f}))
        .castShadows = false;
    return holder;
}

void addRoom(engine::Scene& scene, std::size_t count) {
    // The extra 40 m is split between the two ends. For 19 cars the length is 268 m around a
    // middle of 108, so the floor runs from -26 to 242 with the cars between 0 and 216.
    const float length = kSpacing * static_cast<float>(count) + 40.0f;
    // The count must be at least 1, as it is unsigned and 0 - 1 would wrap to a huge number;
    // buildShowroomHall() returns early for an empty list.
    const float middle = 0.5f * kSpacing * static_cast<float>(count - 1);
    engine::Object& floor = scene.createObject("Floor");
    // Half the floor's thickness down, which puts its top at y = 0, where the spots stand.
    floor.transform.setPosition({middle, -0.25f, 0.0f});
    addLook(floor, engine::makeBox({length, 0.5f, 60.0f}), paint({0.20f, 0.21f, 0.24f, 1.0f}));
    engine::Object& wall = scene.createObject("Wall");
    wall.transform.setPosition({middle, 6.0f, 14.0f});
    addLook(wall, engine::makeBox({length, 12.0f, 0.5f}), paint({0.12f, 0.16f, 0.26f, 1.0f}));
    engine::Object& sun = scene.createObject("Sun");
    sun.transform.setEulerAngles({55.0f, -35.0f, 0.0f});
    sun.addComponent<engine::Light>();
}

} // namespace

// The hall's pointers refer to objects created in the scene, so they are good only as long as
// those objects are.
ShowroomHall buildShowroomHall(engine::Scene& scene, const std::vector<CarModel>& cars) {
    ShowroomHall hall;
    // An empty list leaves the scene untouched, without even a camera, so the caller must be ready
    // for a hall with no cars.
    if (cars.empty()) return hall;
    addRoom(scene, cars.size());
    const engine::Profile* profile = scene.runtime().service<engine::Profile>();

    const engine::Mesh disc = engine::makeCylinder(kBaseRadius, kBaseHeight, 40);
    const engine::Mesh stripe = engine::makeBox({0.25f, 0.02f, 2.0f * kBaseRadius - 0.3f});
    // The stripe's centre is 0.01 above the disc's top and it is 0.02 thick, so it rests on the
    // surface. This mesh and the material below are shared by all turntables, so changing either
    // changes every one.
    auto baseLook = std::make_shared<const engine::Mesh>(engine::mergeMeshes(
        {{&disc, glm::mat4(1.0f), glm::vec4(0.34f, 0.36f, 0.40f, 1.0f)},
         {&stripe, glm::translate(glm::mat4(1.0f), {0.0f, 0.5f * kBaseHeight + 0.01f, 0.0f}),
          glm::vec4(0.85f, 0.66f, 0.2f, 1.0f)}}));
    auto baseMaterial = paint(glm::vec4(1.0f));
    std::vector<engine::Object*> spots;
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const CarModel& model = cars[i];
        ShowroomCar c;
        c.spot = &scene.createObject("Spot" + std::to_string(i));
        c.spot->transform.setPosition({kSpacing * static_cast<float>(i), 0.0f, 0.0f});
        c.base = &scene.createObject("Turntable", c.spot);
        c.base->transform.setLocalPosition({0.0f, 0.5f * kBaseHeight, 0.0f});
        // The car is parented to this base further down, so the starting yaw and any later turning
        // of the base carry it along.
        c.base->transform.setLocalEulerAngles({0.0f, kStartYaw, 0.0f});
        c.base->addComponent<engine::MeshRenderer>(baseLook, baseMaterial);
        c.base->addComponent<RotationForBaseSurano>();

        const CarParts parts = buildCarTemplate(scene, model);
        // Done before the car is hung under the turntable, and on the car's own root, so the
        // turntable's rotation component is not among those disabled.
        park(parts);
        c.car = parts.root;
        c.car->setParent(c.base, false);
        // Measured from the turntable's centre: half its height reaches the top, and the resting
        // drop then lifts the origin until the wheels touch it.
        c.car->transform.setLocalPosition({0.0f, 0.5f * kBaseHeight + restingDrop(model), 0.0f});
        c.engineSound = parts.drive->highAccel;
        c.lowPitch = parts.drive->lowPitch;
        c.highPitch = parts.drive->highPitch;

        // Height above the spot, taking the body as centred on the car's origin. A drop of 0.65
        // and a body 1.2 high give 0.3 + 0.65 + 0.6 = 1.55, so the lock hangs at 3.05 and the tag
        // at 2.15.
        const float roof = kBaseHeight + restingDrop(model) + 0.5f * model.bodySize.y;
        c.lock = &addLockSign(scene, *c.spot, roof + kLockAboveRoof);
        // Without a profile every car shows its lock. This is the state at building time; a
        // purchase made later has to switch the sign through hall.cars.
        c.lock->setActive(!profile || !isCarOwned(*profile, static_cast<int>(i)));
        // A world position worked out once. It does not follow the spot, so moving a spot later
        // would leave its tag behind.
        c.tagPoint = c.spot->transform.position() + glm::vec3(0.0f, roof + kTagAboveRoof, 0.0f);
        spots.push_back(c.spot);
        hall.cars.push_back(c);
    }

    engine::Object& ring = scene.createObject("SelectedMarker");
    addLook(ring, engine::makeCylinder(kBaseRadius + 0.45f, 0.06f, 48),
            paint({0.1f, 0.9f, 0.3f, 1.0f}, {0.05f, 0.6f, 0.15f}))
        .castShadows = false;
    ring.setActive(false);
    hall.selectedMarker = &ring;
    // Kept on an object apart from the ring, so hiding the ring does not switch off the component
    // that has to show it again.
    auto& marker = scene.createObject("SelectedCarMarker").addComponent<SelectedCarMarker>();
    marker.spots = spots;
    marker.ring = &ring;

    engine::Object& view = scene.createObject("Main Camera");
    view.tag = "MainCamera";
    // Only the pitch is set here; where the camera stands is left to whoever uses hall.viewpoint.
    view.transform.setEulerAngles({kCameraPitch, 0.0f, 0.0f});
    hall.camera = &view.addComponent<engine::Camera>();
    hall.camera->fieldOfView = kFieldOfView;
    hall.viewpoint = &view;
    return hall;
}

} // namespace game
