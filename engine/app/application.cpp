// Start-up wiring and the headless loop; the windowed loop lives in window_loop.cpp.
#include "engine/app/application.hpp"

#include <filesystem>
#include <iostream>

#include "engine/store/profile.hpp"
#include "engine/store/profile_paths.hpp"

namespace engine {

Application::Application(Options options) : opts(std::move(options)), rt(std::make_unique<Runtime>()) {
    Log& log = rt->log();
    log.addSink(std::make_shared<ConsoleSink>());
    std::string profilePath = opts.profilePath.empty() ? defaultProfilePath() : opts.profilePath;
    std::error_code ec;
    auto dataDir = std::filesystem::path(profilePath).parent_path();
    if (!dataDir.empty()) std::filesystem::create_directories(dataDir, ec);
    auto fileSink = std::make_shared<FileSink>((dataDir / "kestrune.log").string());
    if (fileSink->isOpen()) log.addSink(fileSink);
    store = Profile::open(profilePath, log);
    rt->provide<Profile>(store.get());
    rt->random().reseed(opts.seed);
}

Application::~Application() {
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

int Application::runHeadless() {
    if (!openFirstScene()) return 2;
    while (!rt->quitRequested() && !limitReached()) rt->frame(opts.frameDt);
    return 0;
}

} // namespace engine
