// Start-up wiring, the checks made before every frame, and the headless loop; the windowed loop lives in
// window_loop.cpp.
#include "engine/app/application.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "engine/app/displays.hpp"
#include "engine/app/frame_report.hpp"
#include "engine/app/script_runner.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/core/content_folder.hpp"
#include "engine/input/input.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/store/profile.hpp"
#include "engine/store/profile_paths.hpp"

namespace engine {

namespace {

// Why a screenshot could not be written to `path`, asked before the run rather than found after it; empty
// when it looks writable.
std::string screenshotProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return "it is a folder";
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (access(folder.c_str(), W_OK) != 0) return folder.string() + ": " + std::strerror(errno);
    if (fs::exists(path, ec) && access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    return "";
}

} // namespace

Application::Application(Options options) : opts(std::move(options)), rt(std::make_unique<Runtime>()) {
    Log& log = rt->log();
    log.addSink(std::make_shared<ConsoleSink>(opts.verbose));
    std::string profilePath = opts.profilePath.empty() ? defaultProfilePath() : opts.profilePath;
    std::error_code ec;
    auto dataDir = std::filesystem::path(profilePath).parent_path();
    if (!dataDir.empty()) std::filesystem::create_directories(dataDir, ec);
    auto fileSink = std::make_shared<FileSink>((dataDir / "kestrune.log").string());
    if (fileSink->isOpen()) log.addSink(fileSink);
    if (!contentFolder().empty())
        log.info("content: " + contentFolder() + " (" + contentFolderSource() + ")");
    store = Profile::open(profilePath, log);
    rt->provide<Profile>(store.get());
    rt->random().reseed(opts.seed);
    // Headless runs get the size asked for, so camera and UI maths match a window of that size.
    screenInfo.width = opts.width;
    screenInfo.height = opts.height;
    rt->provide<Screen>(&screenInfo);
}

Application::~Application() {
    script.reset();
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

bool Application::loadScript(int& code) {
    if (opts.script.empty()) return true;
    std::string text, error;
    if (!readScriptFile(opts.script, text, error)) {
        std::cerr << "kestrune: --script: " << error << "\n";
        code = 2;
        return false;
    }
    script = std::make_unique<ScriptRunner>(
        *rt, commands, [this](const SDL_Event& e) { handleEvent(e); }, std::cout, std::cerr);
    if (!script->load(text)) {
        code = 1;
        return false;
    }
    return true;
}

int Application::run() {
    int code = 0;
    if (!loadScript(code)) return code;
    if (!opts.screenshot.empty() && !opts.headless) {
        if (std::string why = screenshotProblem(opts.screenshot); !why.empty()) {
            std::cerr << "kestrune: cannot write the screenshot to " << opts.screenshot << ": " << why
                      << "\n";
            return 2;
        }
    }
    if (!opts.headless) return runWindowed();
    return runHeadless();
}

bool Application::beforeFrame(int& code) {
    if (finalFrame) return false;
    if (int signal = stopSignal()) {
        rt->log().warning(std::string("stopped by ") + stopSignalName(signal));
        if (script) script->runEnded(std::string("stopped by ") + stopSignalName(signal));
        code = stoppedExitCode(signal);
        return false;
    }
    if (rt->quitRequested() || limitReached()) {
        if (script) {
            script->runEnded(rt->quitRequested() ? "the game quit before the script ended"
                                                 : "the run reached its --frames or --seconds limit first");
            if (script->state() == ScriptRunner::State::Failed) code = 1;
        }
        return false;
    }
    if (!script) return true;
    switch (script->step()) {
    case ScriptRunner::State::Running:
        return true;
    case ScriptRunner::State::Failed:
        code = 1;
        return false;
    case ScriptRunner::State::Finished:
        // A window that was asked for a screenshot draws the frame after the script's end for it.
        if (window && !opts.screenshot.empty()) {
            finalFrame = true;
            return true;
        }
        return false;
    }
    return false;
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
    const auto begun = Clock::now();
    double gameSeconds = 0.0;
    while (code == 0 && beforeFrame(code)) {
        const auto before = Clock::now();
        rt->frame(opts.frameDt);
        report.add(std::chrono::duration<double>(Clock::now() - before).count());
        // Paced, a frame waits until the wall clock has caught up with the game's, so that games on
        // other machines (which live in real time) see this one move at the speed its clock says.
        gameSeconds += opts.frameDt;
        if (opts.pace > 0.0)
            std::this_thread::sleep_until(begun + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(gameSeconds / opts.pace)));
    }
    if (code == 0) reportFrames(report);
    stopSystems();
    return code;
}

} // namespace engine
