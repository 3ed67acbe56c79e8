// Start-up wiring and the headless loop; the windowed loop lives in window_loop.cpp.
#include "engine/app/application.hpp"

#include <chrono>
#include <filesystem>
#include <iostream>

#include "engine/app/displays.hpp"
#include "engine/app/frame_report.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/store/profile.hpp"
#include "engine/store/profile_paths.hpp"

namespace engine {

Application::Application(Options options) : opts(std::move(options)), rt(std::make_unique<Runtime>()) {
    Log& log = rt->log();
    log.addSink(std::make_shared<ConsoleSink>(opts.verbose));
    std::string profilePath = opts.profilePath.empty() ? defaultProfilePath() : opts.profilePath;
    std::error_code ec;
    auto dataDir = std::filesystem::path(profilePath).parent_path();
    if (!dataDir.empty()) std::filesystem::create_directories(dataDir, ec);
    auto fileSink = std::make_shared<FileSink>((dataDir / "kestrune.log").string());
    if (fileSink->isOpen()) log.addSink(fileSink);
    store = Profile::open(profilePath, log);
    rt->provide<Profile>(store.get());
    rt->random().reseed(opts.seed);
    // Headless runs get the size asked for, so camera and UI maths match a window of that size.
    screenInfo.width = opts.width;
    screenInfo.height = opts.height;
    rt->provide<Screen>(&screenInfo);
}

Application::~Application() {
    stopSystems();
    // Scenes go before the profile they may still write to, and the profile before the log it writes to.
    rt->unloadScenes();
    store.reset();
    rt.reset();
}

bool Application::openFirstScene() {
    if (!rt->hasScene(opts.scene)) {
        std::cerr << "kestrune: there is no scene " << opts.scene << " (see the scene list in the README)\n";
        return false;
    }
    rt->loadSceneImmediately(opts.scene);
    return true;
}

bool Application::limitReached() const {
    const Time& t = rt->time();
    if (opts.frames && static_cast<long long>(t.frameCount) >= *opts.frames) return true;
    // A little slack so that 1.0 s at 1/60 s is 60 frames, not 61, despite rounding.
    if (opts.seconds && t.unscaledTime + 1e-6 >= *opts.seconds) return true;
    return false;
}

int Application::run() {
    if (!opts.headless) return runWindowed();
    return runHeadless();
}

std::size_t Application::reportCapacity() const {
    if (!opts.reportFps) return 0;
    return opts.frames ? static_cast<std::size_t>(*opts.frames) : 100000; // about half an hour at 60 fps
}

void Application::reportFrames(const FrameReport& report) const {
    if (!opts.reportFps) return;
    std::cout << report.line(screenInfo.width, screenInfo.height,
                             renderBackend ? &renderBackend->stats() : nullptr)
              << std::endl;
}

int Application::runHeadless() {
    if (!opts.screenshot.empty()) {
        std::cerr << "kestrune: --screenshot needs a window; run without --headless "
                     "(SDL_VIDEODRIVER=offscreen works without a display)\n";
        return 2;
    }
    screens = std::make_unique<HeadlessDisplays>();
    startSystems(std::make_unique<NullRenderer>(), false);
    int code = 0;
    if (!openFirstScene()) code = 2;
    FrameReport report(reportCapacity());
    using Clock = std::chrono::steady_clock;
    while (code == 0 && !rt->quitRequested() && !limitReached()) {
        const auto before = Clock::now();
        rt->frame(opts.frameDt);
        report.add(std::chrono::duration<double>(Clock::now() - before).count());
    }
    if (code == 0) reportFrames(report);
    stopSystems();
    return code;
}

} // namespace engine
