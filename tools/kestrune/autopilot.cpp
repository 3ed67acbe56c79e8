// autopilot: the player's car swaps its player controller for its computer driver, or back.
#include "tools/kestrune/autopilot.hpp"

#include <string>

#include "engine/app/script_commands.hpp"
#include "engine/core/runtime.hpp"
#include "game/ai/AiController.hpp"
#include "game/input/playerController.hpp"
#include "game/vehicle/race_view.hpp"

namespace game {

const char* setAutopilot(engine::Runtime& runtime, bool on) {
    const engine::Scene* scene = runtime.activeScene();
    // The race monitor or the career monitor: either places the player's car.
    const RaceView* monitor = scene ? scene->findObjectOfType<RaceView>() : nullptr;
    engine::Object* car = monitor ? monitor->pCar : nullptr;
    if (!car) return "there is no player's car on this screen";
    auto* ai = car->getComponent<AiController>();
    auto* pc = car->getComponent<playerController>();
    if (!ai || !pc) return "the player's car has no computer driver";
    // The player's controller first, so that the two never drive the car in the same frame.
    if (on) {
        pc->setEnabled(false);
        ai->setEnabled(true);
    } else {
        ai->setEnabled(false);
        pc->setEnabled(true);
    }
    return "";
}

namespace {

// A race scene places the player's car in its first frame: the command waits that long for it.
class AutopilotAction : public engine::ScriptAction {
public:
    explicit AutopilotAction(bool on) : on(on) {}
    engine::ScriptStatus step(engine::ScriptContext& context) override {
        if (start < 0.0) start = context.now();
        const std::string why = setAutopilot(context.runtime, on);
        if (why.empty()) return engine::ScriptStatus::done();
        if (context.now() - start < kWaitSeconds) return engine::ScriptStatus::running();
        return engine::ScriptStatus::failed(why);
    }

private:
    static constexpr double kWaitSeconds = 2.0; // game seconds
    bool on;
    double start = -1.0;
};

} // namespace

void addGameScriptCommands(engine::ScriptCommands& commands) {
    commands.add("autopilot", "autopilot on|off",
                 [](const engine::ScriptArgs& args, std::string&) -> std::unique_ptr<engine::ScriptAction> {
                     if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return nullptr;
                     return std::make_unique<AutopilotAction>(args[0] == "on");
                 });
}

} // namespace game
