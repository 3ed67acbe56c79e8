// Building a car's object tree (body physics, wheels, the look, lamps, sounds, the driving components), and
// the cars as the scene's templates.
#include "game/scenes/car_template.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/audio/synth.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel_collider.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ai/ai_car_parts.hpp"
#include "game/input/playerController.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/scenes/car_look.hpp"
#include "game/scenes/object_templates.hpp"
#include "game/scenes/player_mark.hpp"
#include "game/vehicle/Drive.hpp"
#include "game/vehicle/antiRoll.hpp"
#include "game/vehicle/flipCar.hpp"

namespace game {

namespace {

// Each car is built as one body object that holds the physics, wheels, look, lamps and sounds,
// under a root that holds the driving components. addCarTemplates registers a builder per catalog
// entry, and when a builder runs, buildCarTemplate creates the objects in a fixed order and
// collects their pointers in CarParts. The mesh helpers turn a model's proportions into single
// merged meshes, and the `look` flag decides whether any of them are attached. Wheel index 0-3
// means front left, front right, rear left, rear right throughout, so the names, mount points,
// colliders, visible wheels and anti-roll links must keep that order.
const char* const kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
const char* const kWheelMeshNames[4] = {"WheelMeshFL", "WheelMeshFR", "WheelMeshRL", "WheelMeshRR"};

glm::mat4 at(const glm::vec3& p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// Takes the mesh by value and moves it into a shared const mesh, so the caller can hand over a
// temporary. The renderer is returned so that callers can adjust it, as the brake lights do to
// switch off their shadows.
engine::MeshRenderer& addMesh(engine::Object& o, engine::Mesh mesh,
                              std::shared_ptr<engine::Material> material) {
    auto& r = o.addComponent<engine::MeshRenderer>(std::make_shared<const engine::Mesh>(std::move(mesh)),
                                                   std::move(material));
    return r;
}

// The half turn is applied before the move, so the mesh spins about its own centre and then lands
// at p: a vertex at local (0, 0, 1) ends up at p + (0, 0, -1). This lets a wedge that slopes
// towards the front serve at the back as well.
glm::mat4 turnedAround(const glm::vec3& p) {
    return glm::rotate(at(p), glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f));
}

// Lower body with a sloping nose in the paint, a glass cabin with raked windows under a painted roof, dark
// bumpers and the lamps, and what the car's class adds (a wing, a stripe, roof rails), as one mesh. The
// proportions come from carLook, so the body box the car collides with stays the same.
engine::Mesh shellMesh(const CarModel& model) {
    const glm::vec3 s = model.bodySize;
    const CarLook look = carLook(model);
    const glm::vec4 paint(model.colour, 1.0f);
    const glm::vec4 glass(0.10f, 0.14f, 0.20f, 1.0f);
    const glm::vec4 trim(0.12f, 0.12f, 0.13f, 1.0f);
    const glm::vec4 lamp(1.0f, 0.96f, 0.78f, 1.0f);
    const glm::vec4 tail(0.45f, 0.05f, 0.05f, 1.0f);
    // Weights the channels roughly as the eye does, so the stripe contrasts with the paint: yellow
    // (1, 1, 0) gives 0.89 and gets the dark stripe, red (1, 0, 0) gives 0.3 and gets the
    // near-white one.
    const float brightness = glm::dot(model.colour, glm::vec3(0.3f, 0.59f, 0.11f));
    const glm::vec4 stripe = brightness > 0.6f ? glm::vec4(0.08f, 0.08f, 0.09f, 1.0f) : glm::vec4(0.96f);

    // A little narrower than the wheel track, so the tyres show from the side.
    const float width = 0.94f * s.x;
    const float lowerHeight = 0.5f * s.y;
    const float noseLength = look.noseLength * s.z;
    const float cabinLength = look.cabinLength * s.z;
    const float cabinHeight = look.cabinHeight * s.y;
    const float cabinZ = look.cabinShift * s.z;
    const float screenLength = look.screenLength * s.z;
    const float rearLength = look.rearLength * s.z;
    const float roofY = cabinHeight + 0.035f * s.y;

    // Box and nose together fill the full length s.z. With s.z = 4 and a nose of 1, the box is 3
    // long and centred at -0.5, so it spans -2 to 1, and the nose takes 1 to 2. Changing one
    // length or offset alone opens a gap or an overlap.
    const engine::Mesh lower = engine::makeBox({width, lowerHeight, s.z - noseLength});
    const engine::Mesh nose =
        engine::makeWedge({width, lowerHeight, noseLength}, glm::vec4(1.0f), 1.0f - look.noseDrop);
    const engine::Mesh cabin = engine::makeBox({0.80f * s.x, cabinHeight, cabinLength});
    const engine::Mesh screen = engine::makeWedge({0.80f * s.x, cabinHeight, screenLength});
    const engine::Mesh rear = engine::makeWedge({0.80f * s.x, cabinHeight, rearLength});
    // The roof is 0.07 of the height thick and roofY lies 0.035 above the cabin, so its underside
    // rests exactly on the glass. It is slightly wider than the cabin, 0.82 against 0.80 of the
    // body width.
    const engine::Mesh roof = engine::makeBox({0.82f * s.x, 0.07f * s.y, 0.92f * cabinLength});
    const engine::Mesh bumper = engine::makeBox({0.96f * s.x, 0.12f * s.y, 0.14f});
    const engine::Mesh light = engine::makeBox({0.30f, 0.09f * s.y, 0.04f});
    const engine::Mesh post = engine::makeBox({0.06f, 0.18f * s.y, 0.06f});
    const engine::Mesh wing = engine::makeBox({0.90f * s.x, 0.035f, 0.24f});
    const engine::Mesh band = engine::makeBox({0.16f * s.x, 0.012f, 0.92f * cabinLength});
    const engine::Mesh rail = engine::makeBox({0.05f, 0.05f, 0.75f * cabinLength});
    // Shared by the head and tail lamps, and repeated in addBrakeLight so the brake lights line up
    // with the tail lamps. At a width of 1.8 it gives 0.62, so a lamp 0.30 wide spans 0.47 to
    // 0.77, inside the lower body's edge at 0.846.
    const float lampX = 0.5f * s.x - 0.28f;
    // The nose's front face ends below the lower body's top; the head lamps sit in it.
    const float faceTop = -0.5f * s.y + lowerHeight * (1.0f - look.noseDrop);
    // Follows the nose down when it drops far. With a height of 1 and a drop of 0.4, the face ends
    // at -0.2 and the lamp centre goes to -0.26, so its top at -0.215 stays on the face. With no
    // drop the face reaches 0 and the lamps stay at -0.12, level with the tail lamps.
    const float headLampY = std::min(-0.12f * s.y, faceTop - 0.06f * s.y);

    // The parts point at the local meshes above, so those must stay alive until mergeMeshes has
    // run. The same mesh can be listed several times with its own place and colour, as the bumpers
    // and lamps are.
    std::vector<engine::MeshPart> parts = {
        {&lower, at({0.0f, -0.25f * s.y, -0.5f * noseLength}), paint},
        {&nose, at({0.0f, -0.25f * s.y, 0.5f * s.z - 0.5f * noseLength}), paint},
        {&cabin, at({0.0f, 0.5f * cabinHeight, cabinZ}), glass},
        {&screen, at({0.0f, 0.5f * cabinHeight, cabinZ + 0.5f * (cabinLength + screenLength)}), glass},
        {&rear, turnedAround({0.0f, 0.5f * cabinHeight, cabinZ - 0.5f * (cabinLength + rearLength)}), glass},
        {&roof, at({0.0f, roofY, cabinZ}), paint},
        {&bumper, at({0.0f, -0.40f * s.y, 0.5f * s.z}), trim},
        {&bumper, at({0.0f, -0.40f * s.y, -0.5f * s.z}), trim},
        {&light, at({-lampX, headLampY, 0.5f * s.z + 0.02f}), lamp},
        {&light, at({lampX, headLampY, 0.5f * s.z + 0.02f}), lamp},
        {&light, at({-lampX, -0.12f * s.y, -0.5f * s.z - 0.02f}), tail},
        {&light, at({lampX, -0.12f * s.y, -0.5f * s.z - 0.02f}), tail},
    };
    // The posts are 0.18 of the height tall and centred at 0.09, so they stand on the lower body's
    // top at y = 0 and end at the wing's centre.
    if (look.wing) {
        const float z = -0.44f * s.z;
        parts.push_back({&post, at({-0.3f * s.x, 0.09f * s.y, z}), trim});
        parts.push_back({&post, at({0.3f * s.x, 0.09f * s.y, z}), trim});
        parts.push_back({&wing, at({0.0f, 0.18f * s.y, z}), trim});
    }
    if (look.stripe) parts.push_back({&band, at({0.0f, roofY + 0.04f * s.y, cabinZ}), stripe});
    if (look.roofRails) {
        parts.push_back({&rail, at({-0.36f * s.x, roofY + 0.06f * s.y, cabinZ}), trim});
        parts.push_back({&rail, at({0.36f * s.x, roofY + 0.06f * s.y, cabinZ}), trim});
    }
    return engine::mergeMeshes(parts);
}

// Tyre, hub and a spoke bar, so the spin shows.
engine::Mesh wheelMesh(const CarModel& model) {
    // The axle runs along X, as the cylinders do. Hub and spoke are 0.02 and 0.03 wider than the
    // tyre, so they stand out 0.01 and 0.015 on each side and their faces don't coincide with the
    // ones beneath. The spoke, 1.1 radii long, stays within the hub's 1.2 radii diameter.
    const float r = model.wheelRadius;
    const float w = model.wheelWidth;
    const engine::Mesh tyre = engine::makeCylinder(r, w, 18, glm::vec4(1.0f), engine::MeshAxis::X);
    const engine::Mesh hub = engine::makeCylinder(0.6f * r, w + 0.02f, 12, glm::vec4(1.0f), engine::MeshAxis::X);
    const engine::Mesh spoke = engine::makeBox({w + 0.03f, 1.1f * r, 0.09f});
    std::vector<engine::MeshPart> parts = {
        {&tyre, glm::mat4(1.0f), glm::vec4(0.08f, 0.08f, 0.09f, 1.0f)},
        {&hub, glm::mat4(1.0f), glm::vec4(0.72f, 0.74f, 0.78f, 1.0f)},
        {&spoke, glm::mat4(1.0f), glm::vec4(0.35f, 0.36f, 0.40f, 1.0f)},
    };
    return engine::mergeMeshes(parts);
}

void setupWheel(engine::WheelCollider& wc, const CarModel& model) {
    wc.radius = model.wheelRadius;
    wc.suspensionDistance = model.suspensionDistance;
    wc.suspensionSpring = model.suspensionSpring;
    wc.mass = model.wheelMass;
    wc.forwardFriction = model.forwardFriction;
    wc.sidewaysFriction = model.sidewaysFriction;
}

// The object is created even without a look, because Drive is given both lights either way. `side`
// is -1 for the left and 1 for the right.
engine::Object& addBrakeLight(engine::Object& body, const CarModel& model, float side, const char* name,
                              bool look) {
    const glm::vec3 s = model.bodySize;
    engine::Object& o = body.scene().createObject(name, &body);
    // Sits just behind the tail lamp of shellMesh: the lamp's outer face is 0.04 behind the body
    // box, while this box reaches from 0.025 to 0.065. Being also a little wider and taller than
    // the lamp, it covers it whenever it is shown.
    o.transform.setLocalPosition({side * (0.5f * s.x - 0.28f), -0.12f * s.y, -0.5f * s.z - 0.045f});
    if (!look) return o;
    auto material = std::make_shared<engine::Material>(glm::vec4(0.9f, 0.05f, 0.04f, 1.0f));
    material->name = "BrakeLight";
    material->emission = glm::vec3(1.0f, 0.08f, 0.05f);
    addMesh(o, engine::makeBox({0.34f, 0.11f * s.y, 0.04f}), material).castShadows = false;
    return o;
}

using ClipRef = std::shared_ptr<const engine::AudioClip>;

// The shared sound bank when the game provides one; otherwise the clip is made for this car.
ClipRef engineClip(engine::Scene& scene) {
    if (auto* bank = scene.runtime().service<engine::SoundBank>()) return bank->engineHum();
    return std::make_shared<const engine::AudioClip>(engine::synth::engineHum());
}
ClipRef squealClip(engine::Scene& scene) {
    if (auto* bank = scene.runtime().service<engine::SoundBank>()) return bank->tyreSqueal();
    return std::make_shared<const engine::AudioClip>(engine::synth::tyreSqueal());
}

// Both car sounds loop; playAtStart separates the engine, which runs from the beginning, from the
// skid, which stays silent until something starts it.
engine::AudioSource& addSound(engine::Object& body, const char* name, ClipRef clip, bool playAtStart) {
    engine::Object& o = body.scene().createObject(name, &body);
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOnAwake = playAtStart;
    source.setClip(std::move(clip));
    source.setLoop(true);
    return source;
}

} // namespace

CarParts buildCarTemplate(engine::Scene& scene, const CarModel& model, const CarPartsHook& extraParts,
                          bool look) {
    CarParts parts;
    engine::Object& root = scene.createObject(model.key);
    parts.root = &root;

    // The body first: the components below look for its rigid body.
    engine::Object& body = scene.createObject("Body", &root);
    body.tag = "car";
    parts.body = &body;
    auto& rb = body.addComponent<engine::RigidBody>();
    rb.setMass(model.mass);
    rb.setDrag(model.drag);
    rb.setAngularDrag(model.angularDrag);
    parts.rb = &rb;
    // The collision box takes the catalog's full body size, not the drawn shell's, so changing the
    // look leaves the handling alone.
    auto& shape = body.addComponent<engine::BoxCollider>();
    shape.size = model.bodySize;
    shape.friction = model.bodyFriction;
    shape.bounciness = model.bodyBounciness;

    engine::Object& com = scene.createObject("CenterOfMass", &body);
    com.transform.setLocalPosition(model.centerOfMass);

    // Without a look the car has the same objects, only none of them is drawn.
    std::shared_ptr<engine::Material> white;
    // One wheel mesh is shared by the four wheel renderers, and one white material by wheels and
    // shell, since the paint and trim colours are already in the merged meshes. Both stay null
    // without a look and are then never used.
    std::shared_ptr<const engine::Mesh> wheelLook;
    if (look) {
        white = std::make_shared<engine::Material>(glm::vec4(1.0f));
        white->name = "CarPaint";
        wheelLook = std::make_shared<const engine::Mesh>(wheelMesh(model));
    }
    std::array<engine::Object*, 4> wheelMeshes{};
    // Colliders and visible wheels get separate loops so that all four colliders come before the
    // four wheel meshes among the body's children. Joining the loops would interleave them and
    // change the fixed child order.
    for (int i = 0; i < 4; ++i) {
        engine::Object& w = scene.createObject(kWheelNames[i], &body);
        w.transform.setLocalPosition(model.wheelPositions[i]);
        auto& wc = w.addComponent<engine::WheelCollider>();
        setupWheel(wc, model);
        parts.wheels[i] = &wc;
    }
    for (int i = 0; i < 4; ++i) {
        engine::Object& m = scene.createObject(kWheelMeshNames[i], &body);
        // Where the loaded wheel rests, until the first drive call moves it to the wheel's pose.
        const float drop = model.suspensionDistance * (1.0f - model.suspensionSpring.targetPosition);
        // With a travel of 0.2 and a spring target of 0.5 the drop is 0.1, so the wheel is drawn
        // 0.1 below its mount point.
        m.transform.setLocalPosition(model.wheelPositions[i] - glm::vec3(0.0f, drop, 0.0f));
        if (look) m.addComponent<engine::MeshRenderer>(wheelLook, white);
        wheelMeshes[i] = &m;
    }

    engine::Object& shell = scene.createObject("Shell", &body);
    if (look) addMesh(shell, shellMesh(model), white);

    engine::Object& leftLight = addBrakeLight(body, model, -1.0f, "BrakeLightL", look);
    engine::Object& rightLight = addBrakeLight(body, model, 1.0f, "BrakeLightR", look);

    // Inside the body box, so it never changes how the car collides; only its tag matters.
    engine::Object& marker = scene.createObject("forPlayerCube", &body);
    marker.tag = "playercar";
    marker.addComponent<engine::BoxCollider>().size = 0.5f * model.bodySize;
    // Switching the marker off also hides the diamond created under it below, so a single
    // setActive on the marker shows or hides both.
    marker.setActive(false);
    parts.forPlayerCube = &marker;
    // What the marker shows: a diamond floating over the roof in the player's colour, so the player's car
    // stands out in the pack.
    engine::Object& diamond = scene.createObject("PlayerMark", &marker);
    // Measured from the body's centre, so half the height reaches the top of the body box and the
    // diamond hangs 1.1 above that. The turn by 45 degrees about X and Z tips the plain cube onto
    // a corner.
    diamond.transform.setLocalPosition({0.0f, 0.5f * model.bodySize.y + 1.1f, 0.0f});
    diamond.transform.setLocalRotation(glm::quat(glm::radians(glm::vec3(45.0f, 0.0f, 45.0f))));
    if (look) {
        auto markPaint = std::make_shared<engine::Material>(kPlayerMarkColour);
        markPaint->name = "PlayerMark";
        markPaint->emission = glm::vec3(kPlayerMarkColour) * 0.8f;
        addMesh(diamond, engine::makeBox(glm::vec3(0.45f)), markPaint).castShadows = false;
    }

    engine::AudioSource& engineSound = addSound(body, "EngineSound", engineClip(scene), true);
    engine::AudioSource& skidSound = addSound(body, "SkidSound", squealClip(scene), false);

    auto& roll = body.addComponent<antiRoll>();
    roll.centerOfMassCube = &com;
    roll.AntiRoll = model.antiRollForce;
    roll.wheelLeftFront = parts.wheels[0];
    roll.wheelRightFront = parts.wheels[1];
    roll.wheelLeftBack = parts.wheels[2];
    roll.wheelRightBack = parts.wheels[3];
    parts.roll = &roll;
    parts.flip = &body.addComponent<flipCar>();
    parts.cpm = &body.addComponent<checkpointManager>();

    // Drive sits on the root while the parts it works with sit on the body, so it gets them here
    // as pointers. This has to come after the wheels, lights and sounds exist.
    auto& drive = root.addComponent<Drive>();
    drive.WCs = parts.wheels;
    drive.Wheels = wheelMeshes;
    drive.torque = model.torque;
    drive.maxSteerAngle = model.maxSteerAngle;
    drive.maxBrakeTorque = model.maxBrakeTorque;
    drive.maxSpeed = model.maxSpeed;
    const EngineVoice voice = engineVoice(model);
    drive.lowPitch = voice.lowPitch;
    drive.highPitch = voice.highPitch;
    drive.skidSound = &skidSound;
    drive.highAccel = &engineSound;
    drive.smokeTemplate = smokeTemplate(scene);
    drive.leftbrakeLight = &leftLight;
    drive.rightbrakeLight = &rightLight;
    drive.rb = &rb;
    parts.drive = &drive;

    // Added disabled, so a freshly built car doesn't respond to the player until this component is
    // switched on.
    auto& controller = root.addDisabledComponent<playerController>();
    controller.forPlayerCube = &marker;
    parts.controller = &controller;

    parts.ai = &addComputerDriver(root, body); // switched off: the race set-up decides who drives
    // Runs last, when each field of CarParts is set, so a hook may use any of them. The test is
    // needed because the default hook is empty, and calling an empty std::function throws.
    if (extraParts) extraParts(parts);
    return parts;
}

std::vector<engine::ObjectTemplate> addCarTemplates(engine::Scene& scene,
                                                    std::shared_ptr<const std::vector<CarModel>> cars,
                                                    CarPartsHook extraParts, bool look) {
    std::vector<engine::ObjectTemplate> fields;
    // Without a catalog nothing is registered, not even the smoke, and the caller gets an empty
    // list.
    if (!cars) return fields;
    smokeTemplate(scene); // every car clones it
    engine::TemplateRegistry& registry = engine::templates(scene);
    // The hook is moved into one shared copy that all the registered builders use, so extraParts
    // must not be used after this line.
    auto hook = std::make_shared<const CarPartsHook>(std::move(extraParts));
    for (std::size_t i = 0; i < cars->size(); ++i) {
        const std::string& key = (*cars)[i].key;
        // Captures the catalog's shared pointer and an index, not a reference to the entry, so the
        // catalog stays alive as long as the builder does. No car is built here; that happens each
        // time the builder is called, in the scene passed to it.
        registry.add(key, [cars, i, hook, look](engine::Scene& s) -> engine::Object& {
            return *buildCarTemplate(s, (*cars)[i], *hook, look).root;
        });
        fields.push_back({key});
    }
    return fields;
}

} // namespace game
