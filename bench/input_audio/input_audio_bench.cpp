// Per-frame costs of input and sound, and how long the synthesised clips take to make.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.hpp"
#include "engine/audio/audio_device.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/synth.hpp"
#include "engine/input/input.hpp"

namespace {

SDL_Event keyEvent(SDL_Scancode code, bool down) {
    // Zeroed first, so every field not set here, such as the key's repeat flag, reads as 0.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event fingerEvent(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // All fingers share one touch device and differ by finger id alone. SDL gives x and y as
    // fractions of the window, 0 to 1.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A busy frame: keys, two fingers on the pedals, the roll, and the three axes read by a controller.
void BM_InputFrame(benchmark::State& state) {
    engine::Input in;
    int buttons[7];
    // Only the elements' addresses are passed, seven distinct ones; the ints themselves are never
    // set. Even indices go to Vertical (four) and odd ones to Horizontal (three).
    for (int i = 0; i < 7; ++i) in.setButtonAxis(&buttons[i], i % 2 ? "Horizontal" : "Vertical", 0.5f);
    long long before = bench::allocations.load();
    bool down = true;
    float sum = 0.0f;
    for (auto _ : state) {
        // `down` flips at the end of each pass, so what one pass presses the next releases, and
        // the keys are never pressed twice in a row.
        in.handleEvent(keyEvent(SDL_SCANCODE_LEFT, down));
        in.handleEvent(keyEvent(SDL_SCANCODE_SPACE, down));
        in.handleEvent(fingerEvent(down ? SDL_FINGERDOWN : SDL_FINGERUP, 1, 0.1f, 0.9f));
        in.handleEvent(fingerEvent(SDL_FINGERMOTION, 2, 0.9f, 0.9f));
        in.nextFrame(1.0f / 60.0f);
        sum += in.getAxisRaw("Horizontal") + in.getAxisRaw("Vertical") + in.getAxisRaw("Jump");
        sum += in.acceleration().x + static_cast<float>(in.pointers().size());
        down = !down;
    }
    // Using the sum keeps the compiler from dropping the reads that feed it.
    benchmark::DoNotOptimize(sum);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InputFrame);

void BM_GetAxisRaw(benchmark::State& state) {
    engine::Input in;
    int buttons[7];
    // All seven share the one axis that is read, where BM_InputFrame splits them between two.
    for (int i = 0; i < 7; ++i) in.setButtonAxis(&buttons[i], "Horizontal", 0.1f);
    float sum = 0.0f;
    for (auto _ : state) sum += in.getAxisRaw("Horizontal");
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetAxisRaw);

// Twenty cars, each setting its engine pitch and checking its squeal every frame, headless.
void BM_TwentyCarsSoundFrame(benchmark::State& state) {
    engine::Runtime rt;
    // The scene is empty; it is there so that activeScene() has somewhere to put the cars.
    rt.sceneList().add(0, "Bench", [](engine::Scene&) {});
    rt.loadSceneImmediately(0);
    auto device = std::make_unique<engine::AudioDevice>(std::make_unique<engine::NullAudioBackend>());
    rt.provide<engine::AudioDevice>(device.get());
    // One clip serves all forty sources, so the squeals play the hum's samples too.
    auto clip = std::make_shared<const engine::AudioClip>(engine::synth::engineHum());
    std::vector<engine::AudioSource*> hums, squeals;
    for (int i = 0; i < 20; ++i) {
        engine::Object& car = rt.activeScene()->createObject("car");
        hums.push_back(&car.addComponent<engine::AudioSource>(clip, true));
        squeals.push_back(&car.addComponent<engine::AudioSource>(clip, true));
        // Set before the first frame below; the timed loop decides when a squeal starts.
        squeals.back()->playOnAwake = false;
    }
    // Runs before the count is taken, so what the first frame allocates is left out.
    rt.frame(1.0f / 60.0f);
    long long before = bench::allocations.load();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 20; ++i) {
            // The pitch changes on every frame, from 0.25 up to 1.249 and round again. Car 1 has
            // 0.252 on frame 1 and is back at 0.25 on frame 999.
            hums[i]->setPitch(0.25f + 0.001f * static_cast<float>((frame + i) % 1000));
            // Starts are spread over the frames and stops fall together: car 5 starts on frames 5,
            // 35 and 65, and is stopped on frames 30 and 60 if it is still playing.
            if (frame % 30 == i && !squeals[i]->isPlaying()) squeals[i]->play();
            if (frame % 30 == 0 && squeals[i]->isPlaying()) squeals[i]->stop();
        }
        device->render(rt);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    // The scene goes while the device is still there for its sources. The runtime's pointer is
    // then cleared, because `device` is declared after `rt` and so is destroyed before it.
    rt.unloadScenes();
    rt.provide<engine::AudioDevice>(nullptr);
}
BENCHMARK(BM_TwentyCarsSoundFrame);

void BM_SynthEngineHum(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::synth::engineHum());
}
BENCHMARK(BM_SynthEngineHum)->Unit(benchmark::kMillisecond);

void BM_SynthTyreSqueal(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::synth::tyreSqueal());
}
BENCHMARK(BM_SynthTyreSqueal)->Unit(benchmark::kMillisecond);

void BM_SynthMusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(engine::synth::musicLoop(static_cast<int>(state.range(0))));
}
// Both ends are included, so this registers three runs, with arguments 0, 1 and 2.
BENCHMARK(BM_SynthMusicLoop)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
