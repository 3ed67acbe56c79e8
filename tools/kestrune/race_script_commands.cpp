// `until finished [T]`: waits until every car on the grid has crossed the finish line, so that a script
// reads the race's final board (online, the other players' cars finish on their own clients' time).
#include "tools/kestrune/race_script_commands.hpp"

#include <string>
#include <vector>

#include "engine/app/script_commands.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/shared/race_flags.hpp"
#include "tools/kestrune/pose_recorder.hpp"

namespace game {

namespace {

constexpr double kDefaultWait = 120.0; // game seconds

// Cars still out, or -1 on a screen without cars; `which` names them with their lap and checkpoint.
int carsStillRacing(const engine::Runtime& rt, std::string* which = nullptr) {
    const engine::Scene* scene = rt.activeScene();
    if (!scene) return -1;
    std::vector<engine::Object*> bodies;
    scene->findAllWithTag("car", bodies);
    if (bodies.empty()) return -1;
    int out = 0;
    for (const engine::Object* body : bodies) {
        const auto* counter = body->getComponent<checkpointManager>();
        if (!counter || counter->lap >= raceFlags.totallaps + 1) continue;
        ++out;
        if (which && body->parent())
            *which += " " + body->parent()->name + " (lap " + std::to_string(counter->lap) + ", checkpoint " +
                      std::to_string(counter->checkPoint) + ")";
    }
    return out;
}

class UntilFinished : public engine::ScriptAction {
public:
    explicit UntilFinished(double timeout) : timeout(timeout) {}
    engine::ScriptStatus step(engine::ScriptContext& c) override {
        if (start < 0.0) start = c.now();
        const int out = carsStillRacing(c.runtime);
        if (out == 0) return engine::ScriptStatus::done();
        if (c.now() - start < timeout) return engine::ScriptStatus::running();
        std::string which;
        carsStillRacing(c.runtime, &which);
        return engine::ScriptStatus::failed(out < 0 ? "there is no race on this screen"
                                                    : std::to_string(out) + " cars had not finished within " +
                                                          std::to_string(static_cast<int>(timeout)) + " s:" + which);
    }

private:
    double timeout;
    double start = -1.0;
};

} // namespace

void addRaceScriptCommands(engine::ScriptCommands& commands) {
    commands.add("until finished", "until finished [T]",
                 [](const engine::ScriptArgs& args, std::string& error) -> std::unique_ptr<engine::ScriptAction> {
                     double timeout = kDefaultWait;
                     if (args.size() > 1 || (args.size() == 1 && !engine::readTimeout(args[0], timeout, error)))
                         return nullptr;
                     return std::make_unique<UntilFinished>(timeout);
                 });
    addPoseRecorderCommand(commands);
}

} // namespace game
