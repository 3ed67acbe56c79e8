// One level group along its route: checkpoints, finish, goal marker, road arrows, the track triggers and
// the computer driver's waypoints.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/ai/Circuit.hpp"
#include "game/career/ChangeColor.hpp"
#include "game/career/CheckPointOperator.hpp"
#include "game/career/Completion1.hpp"
#include "game/career/LevelPassOrFailScript.hpp"
#include "game/career/TextScript.hpp"
#include "game/career/wayPoint_Collider_On1.hpp"
#include "game/career/wayPoint_Collider_off1.hpp"
#include "game/career/wayPoint_Collider_off2.hpp"
#include "game/career/wayPoint_Collider_on2.hpp"
#include "game/scenes/career_ground.hpp"
#include "game/scenes/career_props.hpp"

namespace game {

namespace {

// Turns one level's distances along the route into scene objects under the level's group.
// buildLevelRoute makes one Placer and hands it to each step; the Placer maps a distance to a pose
// on the road and sizes triggers to the road's width there. The steps record the checkpoints,
// finish, pass script, goal and circuit in the level's objects, while the switches get pointers to
// the pairs of props they act on. The props start hidden, so the switches must be wired to them
// here.
constexpr float kTriggerHeight = 6.0f; // tall enough for any car body
constexpr float kTriggerDepth = 2.0f;
constexpr float kStartSwitch = 6.0f;     // metres: the first markers' switch, just ahead of the start
constexpr float kEndSwitchBefore = 80.0f; // the finish images come up this far before the line
constexpr float kLightsBefore = 15.0f;
constexpr float kWaypointsBeyond = 60.0f; // the computer driver aims on past the finish
const glm::vec4 kFirstColour{1.0f, 0.75f, 0.1f, 1.0f};
const glm::vec4 kSecondColour{0.2f, 0.55f, 1.0f, 1.0f};

// Holds references to the scene and the route, so it must not outlive the build call that makes
// it.
struct Placer {
    engine::Scene& scene;
    const CareerRoute& route;
    float lift; // checkpoint origins sit this far above the road

    // An object on the road `d` metres along, facing the way the route is driven.
    engine::Object& at(const std::string& name, engine::Object& parent, float d, float across = 0.0f,
                       float up = 0.0f) const {
        const TrackSample s = route.at(d);
        // Up crossed with forward: a forward of +z gives +x. The route's forward already follows
        // the driving direction, so the same `across` lands on the opposite side of the road when
        // the track is driven the other way.
        const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), s.forward));
        engine::Object& o = scene.createObject(name, &parent);
        // The height offset is along the world's vertical, not the road's normal, so a slope does
        // not shift the object along the road.
        o.transform.setPositionAndRotation(s.position + right * across + glm::vec3(0.0f, up, 0.0f),
                                           engine::Transform::lookRotation(s.forward));
        return o;
    }
    float widthAt(float d) const { return route.at(d).width; }
    // A trigger over the whole road at the object; `dropped` is how far the object sits above the road.
    void trigger(engine::Object& o, float d, float dropped = 0.0f, float across = 0.0f) const {
        auto& box = o.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(widthAt(d) + 2.0f, kTriggerHeight, kTriggerDepth);
        // The centre undoes the object's own offsets, so the box stays over the road. On level
        // ground it runs from 1 m below the road to 5 m above it, whatever `dropped` is.
        box.center = glm::vec3(-across, 0.5f * kTriggerHeight - 1.0f - dropped, 0.0f);
    }
};

engine::AudioSource& chime(engine::Object& o) {
    auto& source = o.addComponent<engine::AudioSource>();
    source.playOnAwake = false;
    // The bank's clip is used when the runtime has a bank; otherwise a clip is synthesised for
    // this one source, so the source gets a clip either way.
    if (auto* bank = o.runtime().service<engine::SoundBank>())
        source.setClip(bank->chime());
    else
        source.setClip(std::make_shared<const engine::AudioClip>(engine::synth::chime()));
    return source;
}

// "00", "01" ... "99", then "100" on.
std::string checkpointName(std::size_t k) {
    std::string name = std::to_string(k);
    if (name.size() < 2) name.insert(name.begin(), '0');
    return name;
}

void addCheckpoints(const Placer& p, engine::Object& group, const CareerLevelRoute& data,
                    CareerLevelObjects& level) {
    engine::Object& container = p.scene.createObject("Checkpoints", &group);
    // The file's order gives both the names and the order of level.checkpoints, which the guide
    // indexes by the next checkpoint's number. Reordering here would send the beacon to the wrong
    // gate.
    for (std::size_t k = 0; k < data.checkpoints.size(); ++k) {
        const float d = data.checkpoints[k];
        engine::Object& cp = p.at(checkpointName(k), container, d, 0.0f, p.lift);
        cp.tag = "CheckpointLvl";
        // The origin is raised by the lift for the respawn pose, so the trigger is told to reach
        // back down by the same amount.
        p.trigger(cp, d, p.lift);
        cp.addComponent<ChangeColor>();
        chime(cp);
        engine::Object& look = p.scene.createObject("Gate", &cp);
        // The gate's mesh is measured from the road, so it hangs on a child lowered by the lift.
        look.transform.setLocalPosition({0.0f, -p.lift, 0.0f});
        careerprops::gate(look, p.widthAt(d));
        level.checkpoints.push_back(&cp);
    }
}

void addFinish(const Placer& p, engine::Object& group, int n, const CareerLevelRoute& data,
               CareerLevelObjects& level) {
    engine::Object& finish = p.at("Finish", group, data.finish);
    p.trigger(finish, data.finish);
    // Only the script's address is kept here; its pass panels are filled in later, once the screen
    // exists.
    level.pass = &finish.addComponent<LevelPassOrFailScript>();
    finish.addComponent<CheckPointOperator>();
    careerprops::finishLine(finish, p.widthAt(data.finish));
    level.finish = &finish;
    // Levels count from 0 and the names from 1, so level 0 gets "CubeLevel1". At 9 m the two-metre
    // cube spans 8 to 10 m, clear of the finish arch, whose top is at 6.5 m.
    level.goal = &p.at("CubeLevel" + std::to_string(n + 1), group, data.finish, 0.0f, 9.0f);
    careerprops::goalCube(*level.goal);
}

// Arrows up to half way carry "first", the rest "second"; only the first set shows at the start.
void addRouteMarkers(const Placer& p, engine::Object& group, const CareerLevelRoute& data) {
    engine::Object& markers = p.scene.createObject("RouteMarkers", &group);
    const float half = 0.5f * data.finish;
    // With a finish of 400 and a spacing of 40, arrows stand at 40, 80 and so on to 360; the bound
    // of 380 keeps one off the finish line. Those up to 160 are "first" and 200 begins "second".
    // The spacing must be above zero for the loop to advance.
    for (float d = data.markerSpacing; d < data.finish - 0.5f * data.markerSpacing; d += data.markerSpacing) {
        const bool first = d < half;
        // The arrow's mesh is 0.04 thick about its origin, so a lift of 0.03 leaves its underside
        // 0.01 above the road.
        engine::Object& arrow = p.at(first ? "FirstArrow" : "SecondArrow", markers, d, 0.0f, 0.03f);
        arrow.tag = first ? "first" : "second";
        // Only the renderer is switched off for the second set; the objects themselves stay
        // active.
        careerprops::arrow(arrow).setEnabled(first);
    }
}

std::pair<engine::Object*, engine::Object*> pillars(const Placer& p, engine::Object& group, float d,
                                                    const char* name, const glm::vec4& colour) {
    // For a road 10 m wide the pillars stand at 7.5 m either side, outside the switches' triggers,
    // which reach 6 m. They are 6 m tall about their centre, so a height of 3 puts their feet on
    // the road.
    const float x = 0.5f * p.widthAt(d) + 2.5f;
    engine::Object& left = p.at(std::string(name) + "L", group, d, -x, 3.0f);
    engine::Object& right = p.at(std::string(name) + "R", group, d, x, 3.0f);
    careerprops::pillar(left, colour);
    careerprops::pillar(right, colour);
    left.setActive(false);
    right.setActive(false);
    return {&left, &right};
}

std::pair<engine::Object*, engine::Object*> finishPair(const Placer& p, engine::Object& group, float d,
                                                       const char* name, bool flags) {
    // Flags are modelled from the foot of the pole and stand on the ground. Lamps are modelled
    // about their centre and sit at 6.6 m, on the ends of the finish arch's beam.
    const float x = 0.5f * p.widthAt(d) + (flags ? 1.5f : 1.2f);
    engine::Object& left = p.at(std::string(name) + "L", group, d, -x, flags ? 0.0f : 6.6f);
    engine::Object& right = p.at(std::string(name) + "R", group, d, x, flags ? 0.0f : 6.6f);
    if (flags) {
        careerprops::flag(left);
        careerprops::flag(right);
    } else {
        careerprops::lamp(left);
        careerprops::lamp(right);
    }
    left.setActive(false);
    right.setActive(false);
    return {&left, &right};
}

// The route switches, the finish images, the progress sign.
void addTriggers(const Placer& p, engine::Object& group, const CareerLevelRoute& data) {
    const float half = 0.5f * data.finish;
    // A finish of 400 puts the first pair at 20 m; a finish of 60 puts it at 15 m, still short of
    // the middle switch at 30 m.
    const auto firstCubes = pillars(p, group, std::min(20.0f, half * 0.5f), "FirstGate", kFirstColour);
    const auto secondCubes = pillars(p, group, half + 10.0f, "SecondGate", kSecondColour);
    // A finish of 400 gives 320. A finish of 150 would give 70, before the middle at 75, so the
    // other bound takes over with 95, past the second pair at 85.
    const float endAt = std::max(half + 20.0f, data.finish - kEndSwitchBefore);
    const auto flags = finishPair(p, group, data.finish, "FinishFlag", true);
    const auto lamps = finishPair(p, group, data.finish, "FinishLamp", false);

    using Pair = std::pair<engine::Object*, engine::Object*>;
    // A switch over the whole road, and the two objects a component of it acts on.
    const auto switchAt = [&](const char* name, float d) -> engine::Object& {
        engine::Object& o = p.at(name, group, d);
        p.trigger(o, d);
        return o;
    };
    // Takes the two fields as member pointers, because the components name them differently; the
    // left object goes to the first field and the right one to the second.
    const auto both = []<class T>(T& component, engine::Object* T::*a, engine::Object* T::*b, const Pair& to) {
        component.*a = to.first;
        component.*b = to.second;
    };
    using On1 = wayPoint_Collider_On1;
    using Off1 = wayPoint_Collider_off1;
    using On2 = wayPoint_Collider_on2;
    using Off2 = wayPoint_Collider_off2;
    engine::Object& start = switchAt("RouteStart", kStartSwitch);
    both(start.addComponent<On1>(), &On1::collidersCubes1, &On1::colliderCubes2, firstCubes);
    // The middle switch carries two components: one holds the first pair of pillars, the other the
    // second, so a single crossing concerns both halves of the route.
    engine::Object& middle = switchAt("RouteMiddle", half);
    both(middle.addComponent<Off1>(), &Off1::collidersCubes1, &Off1::colliderCubes2, firstCubes);
    both(middle.addComponent<On2>(), &On2::cubeCollider1, &On2::cubeCollider2, secondCubes);
    auto& off2 = switchAt("RouteEnd", endAt).addComponent<Off2>();
    both(off2, &Off2::cubeCollider1, &Off2::cubeCollider2, secondCubes);
    both(off2, &Off2::FinishImage, &Off2::FinishImage2, flags);
    // Clamped at the start point, as a finish nearer than 15 m would otherwise put the switch
    // behind the car.
    auto& lights = switchAt("FinishLights", std::max(0.0f, data.finish - kLightsBefore)).addComponent<TextScript>();
    both(lights, &TextScript::FinishImage, &TextScript::FinishImage2, lamps);

    // The sign stands beside the road; its trigger reaches back over it.
    const float signAcross = 0.5f * p.widthAt(half + 4.0f) + 3.0f;
    engine::Object& progress = p.at("Progress", group, half + 4.0f, signAcross);
    // On a road 10 m wide the sign stands 8 m across, so its trigger is shifted 8 m back to centre
    // on the road.
    p.trigger(progress, half + 4.0f, 0.0f, signAcross);
    careerprops::sign(progress);
    progress.addComponent<Completion1>().threePercent = careerprops::passedSign();
    chime(progress);
}

void addCircuit(const Placer& p, engine::Object& group, float spacing, const CareerLevelRoute& data,
                CareerLevelObjects& level) {
    engine::Object& loop = p.scene.createObject("Circuit", &group);
    loop.tag = "circuit";
    auto& circuit = loop.addComponent<Circuit>();
    const float end = data.finish + kWaypointsBeyond;
    // Rounded up so the last waypoint reaches the end or passes it: a finish of 400 with a spacing
    // of 6 gives 460 / 6, hence 77 waypoints, the last at 462 m. The first lies one spacing ahead
    // of the start, and there is at least one.
    const int count = std::max(1, static_cast<int>(std::ceil(end / spacing)));
    circuit.waypoints.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i)
        circuit.waypoints.push_back(&p.at("wp" + std::to_string(i - 1), loop, spacing * static_cast<float>(i)));
    level.circuit = &circuit;
}

} // namespace

// `n` counts from 0 and indexes the file's levels unchecked. The level's group and route must be
// set before the call. Call it once per level, since it creates new objects and appends to the
// checkpoint list.
void buildLevelRoute(engine::Scene& scene, const CareerGroundFile& file, int n, CareerLevelObjects& level) {
    const CareerLevelRoute& data = file.levels[static_cast<std::size_t>(n)];
    const Placer p{scene, level.route, file.checkpointLift};
    engine::Object& group = *level.group;
    addCheckpoints(p, group, data, level);
    addFinish(p, group, n, data, level);
    addRouteMarkers(p, group, data);
    addTriggers(p, group, data);
    addCircuit(p, group, file.waypointSpacing, data, level);
}

} // namespace game
