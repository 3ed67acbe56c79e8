// The windowed loop: an SDL window with a GL context, events, frames timed by the wall clock, screenshots.
#include <SDL.h>

#include <chrono>
#include <iostream>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/app/displays.hpp"
#include "engine/app/frame_report.hpp"
#include "engine/app/game_window.hpp"
#include "engine/input/input.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/screenshot.hpp"

namespace engine {
namespace {

bool saveScreenshot(const std::string& path, const Screen& screen, Log& log) {
    std::vector<unsigned char> pixels;
    if (!readFramebuffer(screen.width, screen.height, pixels)) {
        log.error("screenshot: could not read the frame back from OpenGL for " + path);
        return false;
    }
    std::string why;
    if (!writePng(path, screen.width, screen.height, pixels, &why)) {
        log.error("screenshot: could not write " + path + ": " + why);
        return false;
    }
    log.info("screenshot: " + path + " (" + std::to_string(screen.width) + "x" +
             std::to_string(screen.height) + ")");
    return true;
}

} // namespace

void Application::handleEvent(const SDL_Event& e) {
    if (Input* in = rt->service<Input>()) in->handleEvent(e);
    if (!window) return;
    if (e.type == SDL_QUIT) rt->quit();
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
        window->toggleFullscreen();
        screenInfo = window->screen(); // not every video driver reports the new size
    }
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED))
        screenInfo = window->screen();
}

int Application::runWindowed() {
    std::unique_ptr<GameWindow> opened = GameWindow::open(opts);
    if (!opened) return 1;
    window = opened.get();
    screenInfo = window->screen();
    std::unique_ptr<GlRenderer> gl = GlRenderer::create(rt->log());
    if (!gl) {
        std::cerr << "kestrune: the OpenGL renderer could not start (see the log); use --headless\n";
        window = nullptr;
        return 1;
    }
    GlRenderer& renderer = *gl;
    // The swap comes at the start of the next frame's drawing (see presentWith).
    renderer.presentWith([w = window] { w->swap(); });
    screens = makeWindowDisplays(*window);
    startSystems(std::move(gl), true);

    int code = 0;
    if (!openFirstScene()) code = 2;
    FrameReport report(reportCapacity());
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (code == 0) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        // The drawable size as it is now, so the layout follows fullscreen and resizes even where the
        // driver sends no event for them.
        screenInfo = window->screen();
        if (!beforeFrame(code)) break;
        const auto now = Clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // The first frame has no previous one: give it a nominal length, not the start-up time.
        rt->frame(rt->time().frameCount == 0 ? opts.frameDt : static_cast<float>(dt));
        if (rt->time().frameCount > 1 && rt->time().unscaledTime >= opts.reportFpsFrom) report.add(dt);
        if (!opts.screenshot.empty() && (finalFrame || rt->quitRequested() || limitReached()))
            if (!saveScreenshot(opts.screenshot, screenInfo, rt->log())) code = 1;
    }
    renderer.presentPending();
    if (code == 0) reportFrames(report);
    // GL objects go while the context still exists.
    stopSystems();
    window = nullptr;
    return code;
}

} // namespace engine
