// The application: sets up log, profile and runtime from the options, then runs the headless or windowed
// loop.
#pragma once

#include <functional>
#include <memory>

#include "engine/app/options.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

class Profile;

class Application {
public:
    explicit Application(Options options);
    ~Application();

    Runtime& runtime() { return *rt; }
    Profile& profile() { return *store; }
    const Options& options() const { return opts; }

    // Runs until quit, the frame or second limit, or a failure; returns the process exit code.
    int run();

private:
    int runHeadless();
    int runWindowed();
    bool openFirstScene();
    bool limitReached() const;

    Options opts;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<Profile> store;
};

} // namespace engine
