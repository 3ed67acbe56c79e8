// The stand-in town's layout and its cars.
#include "bench_town.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_builders.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/road_ribbon.hpp"
#include "engine/render/static_batch.hpp"

using namespace engine;

namespace bench {
namespace {

std::shared_ptr<Mesh> share(Mesh m) {
    return std::make_shared<Mesh>(std::move(m));
}
// Each call makes a new material. To share one between renderers, call this once and pass the same
// pointer to each.
std::shared_ptr<Material> paint(const glm::vec4& c) {
    return std::make_shared<Material>(c);
}

// Position and angles are relative to `parent`. The scale is left alone; callers set it through
// the returned renderer's object.
MeshRenderer& place(Scene& s, Object* parent, const char* name, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> mat, const glm::vec3& at,
                    const glm::vec3& euler = glm::vec3(0.0f)) {
    Object& o = s.createObject(name, parent);
    o.transform.setLocalPosition(at);
    o.transform.setLocalEulerAngles(euler);
    return o.addComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}

// A repeatable scatter value, so the town is the same on every run. fmod keeps the sign of the
// sine, giving -1 to 1, and the last step maps that to 0 to 1; hash(0) is 0.5.
float hash(int i) {
    return std::fmod(std::sin(static_cast<float>(i) * 12.9898f) * 43758.5453f, 1.0f) * 0.5f + 0.5f;
}

} // namespace

Town buildTown(Scene& s) {
    Town town;
    Object& sun = s.createObject("Sun");
    sun.transform.setEulerAngles({50, 35, 0});
    sun.addComponent<Light>();

    Object& scenery = s.createObject("Scenery");
    auto& ground = place(s, &scenery, "Ground", share(makePlane(600, 600, glm::vec4(1), 12)),
                         paint({0.42f, 0.58f, 0.32f, 1}), {0, 0, 0});
    ground.castShadows = false;

    // A rounded-rectangle road loop, 240 m by 160 m.
    std::vector<RoadPoint> road;
    for (int i = 0; i < 64; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 64.0f;
        // The square roots make the loop satisfy (x/120)^4 + (z/80)^4 = 1, which is squarer than
        // an ellipse. At 45 degrees x is about 100.9 and z about 67.3. The root is taken of the
        // absolute value, since pow gives NaN for a negative base here, and copysign puts the sign
        // back.
        const float x = 120.0f * std::copysign(std::pow(std::fabs(std::cos(a)), 0.5f), std::cos(a));
        const float z = 80.0f * std::copysign(std::pow(std::fabs(std::sin(a)), 0.5f), std::sin(a));
        // The ribbon lies 3 cm above the ground plane so that the two surfaces do not fight in the
        // depth buffer. The same points at height 0 become the route that driveTown follows.
        road.push_back({{x, 0.03f, z}, 10.0f, 0.0f});
        town.loop.push_back({x, 0.0f, z});
    }
    RoadStyle style;
    // The first point is not repeated at the end of `road`, so the ribbon has to be told to join
    // up.
    style.closed = true;
    style.colour = glm::vec4(0.22f, 0.22f, 0.24f, 1);
    auto& roadRenderer =
        place(s, &scenery, "Road", share(makeRoadRibbon(road, style)), paint(glm::vec4(1)), {0, 0, 0});
    roadRenderer.castShadows = false;

    // Blocks of houses inside and outside the loop, trees between them.
    auto box = share(makeBox({1, 1, 1}));
    auto roof = share(makeWedge({1, 1, 1}));
    auto trunk = share(makeCylinder(0.25f, 2.0f, 6));
    auto crown = share(makeCapsule(1.4f, 3.6f, 8, 2));
    const glm::vec4 walls[] = {{0.85f, 0.80f, 0.70f, 1},
                               {0.75f, 0.55f, 0.45f, 1},
                               {0.60f, 0.65f, 0.75f, 1},
                               {0.90f, 0.88f, 0.80f, 1}};
    auto roofPaint = paint({0.55f, 0.25f, 0.20f, 1});
    auto trunkPaint = paint({0.40f, 0.28f, 0.18f, 1});
    auto leafPaint = paint({0.25f, 0.50f, 0.22f, 1});
    int n = 0;
    // `n` numbers the cells and advances in the loop header, so cells skipped for the road still
    // use up a number.
    for (int gx = -7; gx <= 7; ++gx)
        for (int gz = -5; gz <= 5; ++gz, ++n) {
            const glm::vec3 at(gx * 22.0f, 0, gz * 22.0f);
            // Keep the road clear.
            const float rx = std::fabs(at.x) / 120.0f, rz = std::fabs(at.z) / 80.0f;
            // The loop's own equation: r is 1 on its centre line, less inside and more outside. At
            // x = 110, z = 0 it is about 0.92, within 0.14 of 1, so that cell stays empty; at x =
            // 88 it is about 0.73 and gets built on. Change this with the radii of the road above.
            const float r = std::pow(rx * rx * rx * rx + rz * rz * rz * rz, 0.25f);
            if (std::fabs(r - 1.0f) < 0.14f) continue;
            if (hash(n) < 0.55f) {
                // Houses are 8 to 14 m wide and deep and 4 to 14 m high, which leaves a gap
                // between neighbours in 22 m cells.
                const glm::vec3 size(8 + 6 * hash(n + 1), 4 + 10 * hash(n + 2), 8 + 6 * hash(n + 3));
                // The walls are a unit box scaled to size, lifted by half the height to stand on
                // the ground. The mesh is shared, but each house gets its own wall material, even
                // where the colour repeats.
                auto& body =
                    place(s, &scenery, "House", box, paint(walls[n % 4]), at + glm::vec3(0, size.y / 2, 0));
                body.object().transform.setLocalScale(size);
                auto& top = place(s, &scenery, "Roof", roof, roofPaint, at + glm::vec3(0, size.y + 1.5f, 0));
                top.object().transform.setLocalScale({size.x, 3, size.z});
            } else {
                for (int k = 0; k < 3; ++k) {
                    // Each tree lands within 7 m of the cell's centre on either axis. The
                    // multipliers 7 and 5 give x and z different hash inputs, except in cell 0.
                    const glm::vec3 p = at + glm::vec3(hash(n * 7 + k) * 14 - 7, 0, hash(n * 5 + k) * 14 - 7);
                    place(s, &scenery, "Trunk", trunk, trunkPaint, p + glm::vec3(0, 1, 0));
                    place(s, &scenery, "Crown", crown, leafPaint, p + glm::vec3(0, 3.6f, 0));
                }
            }
        }
    StaticBatchOptions batching;
    batching.cellSize = 100.0f;
    // Runs once all the scenery is placed. The cars are made afterwards and outside `scenery`,
    // because driveTown moves them every time it is called.
    staticBatch(scenery, batching);

    // Eight cars, each a body, cabin, four wheels and two brake lights, as the game builds them.
    auto body = share(makeBox({1.8f, 0.6f, 4.2f}));
    auto cabin = share(makeWedge({1.6f, 0.6f, 2.2f}, glm::vec4(1), 0.3f));
    auto wheel = share(makeCylinder(0.36f, 0.28f, 12, glm::vec4(1), MeshAxis::X));
    auto light = share(makeBox({0.4f, 0.15f, 0.05f}));
    auto tyre = paint({0.1f, 0.1f, 0.1f, 1});
    auto glass = paint({0.3f, 0.4f, 0.5f, 1});
    auto brake = paint({0.5f, 0.05f, 0.05f, 1});
    // The brake material is shared, so this glow shows on the lights of all eight cars.
    brake->emission = glm::vec3(0.8f, 0.05f, 0.05f);
    const glm::vec4 carColours[] = {{0.9f, 0.1f, 0.1f, 1},  {0.1f, 0.3f, 0.9f, 1}, {0.95f, 0.8f, 0.1f, 1},
                                    {0.1f, 0.7f, 0.3f, 1},  {0.9f, 0.9f, 0.9f, 1}, {0.6f, 0.2f, 0.7f, 1},
                                    {0.95f, 0.5f, 0.1f, 1}, {0.2f, 0.2f, 0.2f, 1}};
    for (int c = 0; c < 8; ++c) {
        // Made without a parent, so the local positions driveTown sets are positions in the town.
        Object& car = s.createObject("Car " + std::to_string(c));
        car.tag = "car";
        place(s, &car, "Body", body, paint(carColours[c]), {0, 0.65f, 0});
        place(s, &car, "Cabin", cabin, glass, {0, 1.25f, -0.3f});
        // Odd wheels go at positive x, and the first two at the front: wheel 3 sits at x 0.85, z
        // -1.35.
        for (int w = 0; w < 4; ++w)
            place(s, &car, "Wheel", wheel, tyre, {w % 2 ? 0.85f : -0.85f, 0.36f, w < 2 ? 1.35f : -1.35f});
        // The body's rear face is at z = -2.1. A light 5 cm deep centred at -2.11 reaches -2.135,
        // so it shows outside the body.
        place(s, &car, "Brake L", light, brake, {-0.6f, 0.75f, -2.11f});
        place(s, &car, "Brake R", light, brake, {0.6f, 0.75f, -2.11f});
        Object& smoke = s.createObject("Smoke", &car);
        smoke.transform.setLocalPosition({0, 0.2f, -1.5f});
        auto& ps = smoke.addComponent<ParticleSystem>(96);
        ps.emissionRate = 30.0f;
        ps.play();
        town.cars.push_back(&car);
    }

    Object& cam = s.createObject("Main Camera");
    cam.tag = "MainCamera";
    cam.addComponent<Camera>();
    town.camera = &cam;
    // Puts the cars and the camera in their places for time 0. It reads town.cars[0] and
    // town.camera, so both must be filled in first.
    driveTown(town, 0.0f);
    return town;
}

// Poses depend on `t` alone, not on the previous call, so times may be given in any order. `t`
// must not be negative, because the lap fraction becomes an unsigned index.
void driveTown(Town& town, float t) {
    const std::size_t n = town.loop.size();
    for (std::size_t c = 0; c < town.cars.size(); ++c) {
        // 14 m/s round the loop, cars 6 % of a lap apart.
        const float lap = std::fmod(t * 14.0f / 700.0f + 0.06f * static_cast<float>(c), 1.0f);
        const float f = lap * static_cast<float>(n);
        // With 64 points, lap 0.2 gives f = 12.8: 0.8 of the way from point 12 to point 13. The
        // second remainder joins the last point to the first.
        const std::size_t i = static_cast<std::size_t>(f) % n, j = (i + 1) % n;
        const glm::vec3 p = glm::mix(town.loop[i], town.loop[j], f - std::floor(f));
        Transform& tr = town.cars[c]->transform;
        tr.setLocalPosition(p);
        // The heading is that of the current segment, so a car turns in steps at the points.
        tr.setLocalRotation(Transform::lookRotation(town.loop[j] - town.loop[i]));
    }
    Transform& car = town.cars[0]->transform;
    // Only the level part of the heading is used, so the camera keeps its 8 m behind the car
    // whatever its pitch. This comes after the loop because it needs car 0's new pose.
    const glm::vec3 flatFwd = glm::normalize(glm::vec3(car.forward().x, 0.0f, car.forward().z));
    town.camera->transform.setLocalPosition(car.localPosition() - flatFwd * 8.0f + glm::vec3(0, 16.5f, 0));
    town.camera->transform.lookAt(car.localPosition());
}

} // namespace bench
