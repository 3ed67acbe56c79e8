// Frame time of the GL renderer on the stand-in town at 1280x720 (offscreen, so no display is needed).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>

#include <epoxy/gl.h>

#include "bench_town.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/render_settings.hpp"

using namespace engine;

namespace {

// Window owns SDL, the window and the GL context, and leaves context null when a step fails, which
// TownFrame tests before it touches GL. TownFrame then provides the Screen, builds the town
// through the scene list, may take out one cost, and adds the renderer as a frame system. Each
// timed iteration moves the cars, runs one runtime frame, swaps and waits for GL. Window is
// declared first there, so the context outlives both the renderer and the runtime.
struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    Window(int w, int h) {
        // Has to come before SDL_Init, which picks the video driver from this variable. The final
        // 1 overwrites a value already set.
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when it creates the window and the context, so they are set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        // With vsync on, the swap would wait for the display and hide the real frame time.
        if (context) SDL_GL_SetSwapInterval(0);
    }
    ~Window() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

void TownFrame(benchmark::State& state) {
    Window win(1280, 720);
    if (!win.context) {
        state.SkipWithError("no GL context");
        return;
    }
    Screen screen{1280, 720, 1.0f};
    Runtime rt;
    rt.provide<Screen>(&screen);
    bench::Town town;
    rt.sceneList().add(11, "LowPolyCity", [&](Scene& s) { town = bench::buildTown(s); });
    rt.loadSceneImmediately(11);
    // Variants that take one cost out, to see where the frame goes.
    const int variant = static_cast<int>(state.range(0));
    if (variant == 1) rt.activeScene()->system<RenderSettings>().shadows = false;
    if (variant == 2)
        for (ParticleSystem* p : rt.activeScene()->findObjectsOfType<ParticleSystem>()) p->clear();
    auto renderer = GlRenderer::create(rt.log());
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    rt.addFrameSystem(*renderer);
    float t = 0.0f;
    for (auto _ : state) {
        // A fixed step, not the measured time, so frame n shows the same car positions on a slow
        // machine and a fast one: 60 iterations are one second of driving.
        t += 1.0f / 60.0f;
        bench::driveTown(town, t);
        rt.frame(1.0f / 60.0f);
        SDL_GL_SwapWindow(win.window);
        glFinish(); // the software rasteriser works at the flush: count it in the frame
    }
    const RenderStats& s = renderer->stats();
    // kIsRate divides by the elapsed time, which UseRealTime makes wall time: 120 iterations in 2
    // s give 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["shadowTris"] = static_cast<double>(s.shadowTriangles);
    state.counters["drawCalls"] = s.drawCalls;
    // The renderer is destroyed before rt, so it is unhooked while both still exist.
    rt.removeFrameSystem(*renderer);
}

} // namespace

// 0: everything; 1: without shadows; 2: without smoke.
BENCHMARK(TownFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
