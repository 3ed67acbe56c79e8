// The application: sets up log, profile and runtime from the options, then runs the headless or windowed
// loop.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/app/options.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"

namespace engine {

class Displays;
class Profile;
class SoundBank;
class Renderer;
class FrameReport;
class Input;

class Application {
public:
    explicit Application(Options options);
    ~Application();

    Runtime& runtime() { return *rt; }
    Profile& profile() { return *store; }
    const Options& options() const { return opts; }
    // The drawable size, also provided to the runtime as the Screen service.
    const Screen& screen() const { return screenInfo; }
    // The render backend of the running loop (GL in a window, null headless); null before run().
    Renderer* renderer() const { return renderBackend.get(); }

    // Called once per run after the engine's own systems (input, renderer, UI, sound) are registered
    // (in a window: with the GL context current) and before the first scene opens: the place where
    // further frame systems are made and registered with addSystem. `windowed` tells which loop runs.
    using SystemsHook = std::function<void(Application&, bool windowed)>;
    void setSystemsHook(SystemsHook hook) { systemsHook = std::move(hook); }
    // Registers a frame system with the runtime and keeps it until the loop ends; systems go in
    // reverse order, before the window and its GL context.
    template <class T> T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        rt->addFrameSystem(ref);
        ownedSystems.push_back(std::move(system));
        return ref;
    }

    // Runs until quit, the frame or second limit, or a failure; returns the process exit code.
    int run();

private:
    int runHeadless();
    int runWindowed();
    bool openFirstScene();
    bool limitReached() const;
    void startSystems(std::unique_ptr<Renderer> backend, bool windowed);
    void stopSystems();
    std::size_t reportCapacity() const;
    void reportFrames(const FrameReport& report) const;

    Options opts;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<Profile> store;
    Screen screenInfo;
    std::unique_ptr<Renderer> renderBackend;
    Input* input = nullptr;            // provided as a service while the loop runs
    std::unique_ptr<Displays> screens; // the loop's displays, provided while it runs
    std::unique_ptr<SoundBank> sounds; // clips made once and shared by every scene of the run
    std::vector<std::unique_ptr<FrameSystem>> ownedSystems;
    SystemsHook systemsHook;
};

} // namespace engine
