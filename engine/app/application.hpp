// The application: sets up log, profile and runtime from the options, then runs the headless or windowed
// loop.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <SDL_events.h>

#include "engine/app/options.hpp"
#include "engine/app/script_commands.hpp"
#include "engine/app/stop_signals.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"

namespace engine {

class Displays;
class Profile;
class SoundBank;
class Renderer;
class FrameReport;
class Input;
class GameWindow;
class ScriptRunner;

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

    // The commands a --script may use: the engine's own, and whatever the game adds before run().
    ScriptCommands& scriptCommands() { return commands; }

    // Runs until quit, the frame or second limit, the end of the script, SIGINT or SIGTERM, or a failure;
    // returns the process exit code (128 + the signal's number after a signal).
    int run();

    // An event of the window, or one a script made up: to the input, and in a window to the loop's own
    // keys (F11), quit and resize handling.
    void handleEvent(const SDL_Event& event);

private:
    int runHeadless();
    int runWindowed();
    bool openFirstScene();
    bool limitReached() const;
    bool loadScript(int& code);
    // Before each frame: false when the loop ends, with `code` then set.
    bool beforeFrame(int& code);
    void startSystems(std::unique_ptr<Renderer> backend, bool windowed);
    void stopSystems();
    std::size_t reportCapacity() const;
    void reportFrames(const FrameReport& report) const;

    StopSignals signals; // first in, last out: a signal during start-up or shutdown is still a request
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
    ScriptCommands commands = ScriptCommands::builtins();
    std::unique_ptr<ScriptRunner> script;
    GameWindow* window = nullptr; // while the windowed loop runs
    bool finalFrame = false;      // one more frame for the screenshot after the script ended
};

} // namespace engine
