// Per-frame cost of the UI: layout, pointer routing and draw-list building for a menu-sized tree.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/common/alloc_counter.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_builders.hpp"
#include "engine/ui/ui_system.hpp"

using namespace engine;

namespace {

// Menu wires a Runtime to a Screen, an Input and a UiSystem with no window or renderer, then loads
// a scene of buttons, text rows, touch buttons, a slider and an input field. The scene callback
// also sets speed, so that pointer is usable only after the load. frameHeadless times whole frames
// plus the draw list and counts their heap allocations, while layoutOnly times the layout pass
// alone on the same tree.
struct Menu {
    Runtime rt;
    Screen screen{1920, 1080, 1.0f};
    Input input;
    UiSystem ui{rt};
    Text* speed = nullptr;
    Menu() {
        rt.provide<Screen>(&screen);
        rt.provide<Input>(&input);
        rt.addFrameSystem(input);
        rt.addFrameSystem(ui);
        rt.sceneList().add(0, "Bench", [this](Scene& s) {
            Canvas& c = makeCanvas(s);
            Object& panel = makePanel(c.object(), stretch(20), {0, 0, 0, 0.4f}).object();
            // Eight columns by five rows, going down from the top left: button 39 is in column 7,
            // row 4, at x 1070, y -300.
            for (int i = 0; i < 40; ++i)
                makeButton(panel, rectAt(AnchorPreset::TopLeft, {20.0f + (i % 8) * 150, -20.0f - (i / 8) * 70}, {140, 60}),
                           "Button " + std::to_string(i), [] {});
            // Four columns by five rows, going up from the bottom left: row 19 lands at x 920, y
            // 180.
            for (int i = 0; i < 20; ++i)
                makeText(panel, rectAt(AnchorPreset::BottomLeft, {20.0f + (i % 4) * 300, 20.0f + (i / 4) * 40}, {280, 36}),
                         "Leaderboard row " + std::to_string(i), 24, colors::white, TextAnchor::MiddleLeft);
            for (int i = 0; i < 4; ++i)
                makeTouchAxisButton(c.object(), rectAt(AnchorPreset::BottomRight, {-20.0f - i * 130, 20}, {120, 120}), "<",
                                    "Horizontal", -1);
            makeSlider(c.object(), rectAt(AnchorPreset::Top, {0, -10}, {600, 20}), 0.5f);
            makeInputField(c.object(), rectAt(AnchorPreset::Center, {0, 0}, {400, 60}), "Enter ID");
            speed = &makeText(c.object(), rectAt(AnchorPreset::Right, {-20, 0}, {200, 80}), "0", 60, colors::white);
        });
        rt.loadSceneImmediately(0);
        // layoutOnly has no warm-up of its own and relies on this frame for the first pass over
        // the tree.
        rt.frame(1.0f / 60.0f);
    }
};

void frameHeadless(benchmark::State& state) {
    Menu m;
    const bool changeText = state.range(0) != 0;
    // Both strings have two characters, so swapping them changes the text without changing its
    // length.
    const char* values[] = {"57", "58"};
    int k = 0;
    // Warm-up before the allocation count is read, so buffers that grow once aren't charged to the
    // loop.
    for (int i = 0; i < 10; ++i) m.rt.frame(1.0f / 60.0f), m.ui.buildDrawList();
    long long before = bench::allocations.load();
    for (auto _ : state) {
        // k goes 1, 0, 1, so the text differs from the previous frame's in every iteration.
        if (changeText) m.speed->text = values[k ^= 1];
        m.rt.frame(1.0f / 60.0f);
        m.ui.buildDrawList();
    }
    // An average over the run: 50 allocations in 100 iterations show as 0.5.
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["quads"] = static_cast<double>(m.ui.drawList().quadCount());
}
BENCHMARK(frameHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void layoutOnly(benchmark::State& state) {
    Menu m;
    for (auto _ : state) m.ui.layout();
}
BENCHMARK(layoutOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
