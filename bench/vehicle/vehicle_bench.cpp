// One car's per-frame driving calls (Go, CalculateEngineSound, CheckForSkid) in the free-drive town, and
// the heap allocations they make (none are allowed).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/common/alloc_counter.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/store/profile.hpp"
#include "game/input/playerController.hpp"
#include "game/scenes/low_poly_city.hpp"
#include "game/vehicle/Drive.hpp"

namespace {

// Scene 11 with its town, the player's car rolling down the first street.
class Town {
public:
    explicit Town(bool skidding) {
        profile = engine::Profile::inMemory();
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::Input>(&input);
        rt.provide<engine::SoundBank>(&sounds);
        rt.sceneList().add(11, "LowPolyCity", [this](engine::Scene& s) { city = game::buildLowPolyCity(s); });
        rt.loadSceneImmediately(11);
        if (!city.ok) return;
        drive = city.car.drive;
        city.car.controller->setEnabled(false); // the benchmark calls the drive itself
        for (int i = 0; i < 25; ++i) rt.frame(engine::kPhysicsStep);
        city.car.rb->setVelocity(city.car.body->transform.forward() * 20.0f);
        // A hard brake locks the rear wheels, so the skid test finds two skidding wheels every call.
        drive->Go(skidding ? 0.0f : 0.4f, 0.0f, skidding ? 1.0f : 0.0f);
        for (int i = 0; i < 10; ++i) rt.frame(engine::kPhysicsStep);
    }
    bool ok() const { return city.ok && drive; }

    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile;
    engine::Input input;
    engine::SoundBank sounds;
    game::LowPolyCityResult city;
    game::Drive* drive = nullptr;
};

void runDrive(benchmark::State& state, bool skidding) {
    Town town(skidding);
    if (!town.ok()) {
        state.SkipWithError(("the town did not build: " + town.city.error).c_str());
        return;
    }
    game::Drive& d = *town.drive;
    const float accel = skidding ? 0.0f : 0.4f, brake = skidding ? 1.0f : 0.0f;
    d.Go(accel, 0.1f, brake);
    d.CalculateEngineSound();
    d.CheckForSkid(); // the squeal's first start happens here, not in the loop
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        d.Go(accel, 0.1f, brake);
        d.CalculateEngineSound();
        d.CheckForSkid();
        benchmark::DoNotOptimize(d.numSkidding);
    }
    const long long allocated = bench::allocations.load() - before;
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["skidding_wheels"] = d.numSkidding;
    if (allocated != 0) state.SkipWithError("the drive calls allocated");
}

void BM_DriveFrame_Cruising(benchmark::State& state) {
    runDrive(state, false);
}
void BM_DriveFrame_Skidding(benchmark::State& state) {
    runDrive(state, true);
}

BENCHMARK(BM_DriveFrame_Cruising);
BENCHMARK(BM_DriveFrame_Skidding);

} // namespace

BENCHMARK_MAIN();
