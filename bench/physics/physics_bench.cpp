// Physics step cost: four-wheel cars driving on a bumpy 20,000-triangle mesh or on a road of box tiles, and
// heap allocations per step.
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "tests/engine/physics/wheel_rig.hpp"

// Every heap allocation of the process, ours and Bullet's, is counted.
static std::atomic<long> allocations{0};

// The replacements pair malloc with free themselves; GCC cannot see that through operator delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

static void* bulletAlloc(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}
static void bulletFree(void* p) {
    std::free(p);
}

namespace {

using namespace engine;

// A 100 x 100 grid of 4 m cells (20,000 triangles) with gentle bumps of up to 15 cm.
void bumpyGround(Scene& scene) {
    constexpr int cells = 100;
    constexpr float size = 4.0f;
    auto& mesh = scene.createObject("ground").addComponent<MeshCollider>();
    const float half = cells * size * 0.5f;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float px = x * size - half, pz = z * size - half;
            mesh.vertices.push_back({px, 0.15f * std::sin(px * 0.21f) * std::cos(pz * 0.17f), pz});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            std::uint32_t i = z * (cells + 1) + x, j = i + cells + 1;
            mesh.indices.insert(mesh.indices.end(), {i, j, i + 1, i + 1, j, j + 1});
        }
}

// A 24 x 24 floor of 10 m box tiles, each turned a little about the vertical: wheels on boxes, as on the race
// tracks, where every wheel ray meets a box or two.
void boxGround(Scene& scene) {
    constexpr int tiles = 24;
    constexpr float size = 10.0f;
    const float half = tiles * size * 0.5f;
    for (int z = 0; z < tiles; ++z)
        for (int x = 0; x < tiles; ++x) {
            Object& o = scene.createObject("tile");
            const float yaw = 0.05f * std::sin(x * 1.3f + z * 0.7f);
            o.transform.setPositionAndRotation({x * size - half, -0.5f, z * size - half},
                                               glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
            o.addComponent<BoxCollider>().size = {size + 0.6f, 1.0f, size + 0.6f};
        }
}

struct Race {
    static constexpr float radius = 30.0f; // each car laps its own circle, 14 m/s: about 0.7 g of cornering
    static constexpr float speed = 14.0f;
    Runtime rt;
    std::vector<physics_test::WheelRig> cars;
    std::vector<glm::vec3> centres;

    explicit Race(int count, void (*ground)(Scene&) = bumpyGround) {
        btAlignedAllocSetCustom(bulletAlloc, bulletFree);
        rt.sceneList().add(0, "Bench", [](Scene&) {});
        rt.loadSceneImmediately(0);
        rt.time().fixedDeltaTime = kPhysicsStep;
        Scene& scene = *rt.activeScene();
        ground(scene);
        cars.reserve(count);
        for (int i = 0; i < count; ++i) {
            glm::vec3 centre{(i % 4) * 70.0f - 105.0f, 0.0f, (i / 4) * 70.0f - 105.0f};
            centres.push_back(centre);
            // On the circle, heading along it (clockwise seen from above).
            cars.push_back(physics_test::makeWheelRig(scene, centre + glm::vec3(-radius, 0.7f, 0.0f), 0.0f));
        }
        // A minute to get up to speed and circling, and for Bullet's arrays to reach their size, before
        // anything is measured.
        for (int i = 0; i < 3000; ++i) step();
    }

    // The drivers: hold the speed and steer along the circle, pulled back onto it when off.
    void drive() {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            auto& c = cars[i];
            glm::vec3 out = c.position() - centres[i];
            out.y = 0.0f;
            const float dist = glm::length(out);
            out /= std::max(dist, 1e-3f);
            const glm::vec3 along = glm::cross(out, glm::vec3(0, 1, 0));
            const glm::vec3 want = along - out * 0.1f * (dist - radius);
            const glm::vec3 fwd = c.body->transform.forward();
            const float error = std::atan2(fwd.z * want.x - fwd.x * want.z, fwd.x * want.x + fwd.z * want.z);
            const float steer = std::clamp(error * 57.3f * 2.0f + 5.0f, -20.0f, 20.0f);
            c.drive(c.forwardSpeed() < speed ? 300.0f : 0.0f, steer, 0.0f);
        }
    }
    void step() {
        drive();
        world().fixedStep(kPhysicsStep);
    }
    PhysicsWorld& world() { return rt.activeScene()->system<PhysicsWorld>(); }
};

void measureSteps(benchmark::State& state, Race& race) {
    long steps = 0;
    const long before = allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        race.step();
        ++steps;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocated = allocations.load() - before;
    state.counters["allocs"] = static_cast<double>(allocated);
    state.counters["steps"] = static_cast<double>(steps);
    // CPU per simulated second at the fixed step: the unit of the race simulator's budget.
    state.counters["us_per_sim_s"] = steps ? seconds * 1e6 / (steps * kPhysicsStep) : 0.0;
}
void PhysicsStep(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    measureSteps(state, race);
}
BENCHMARK(PhysicsStep)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void PhysicsStepOnBoxes(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)), boxGround);
    measureSteps(state, race);
}
BENCHMARK(PhysicsStepOnBoxes)
    ->Arg(4)
    ->Arg(16)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same through whole frames of the engine loop (fixed updates of every component included).
void PhysicsFrame(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        race.drive();
        race.rt.frame(kPhysicsStep);
    }
}
BENCHMARK(PhysicsFrame)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
