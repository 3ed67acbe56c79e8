// The game's script commands about the player's car: autopilot swaps its player controller for its computer
// driver, or back; expect car checks which car it is.
#include "tools/kestrune/autopilot.hpp"

#include <functional>
#include <string>

#include "engine/app/script_commands.hpp"
#include "engine/core/runtime.hpp"
#include "game/ai/AiController.hpp"
#include "game/input/playerController.hpp"
#include "game/race/autopilot.hpp"
#include "game/vehicle/race_view.hpp"
#include "tools/kestrune/race_script_commands.hpp"

namespace game {

engine::Object* playerCarOnScreen(const engine::Runtime& runtime) {
    const engine::Scene* scene = runtime.activeScene();
    // The race monitor or the career monitor: either places the player's car.
    const RaceView* monitor = scene ? scene->findObjectOfType<RaceView>() : nullptr;
    return monitor ? monitor->pCar : nullptr;
}

const char* setAutopilot(engine::Runtime& runtime, bool on) {
    engine::Object* car = playerCarOnScreen(runtime);
    if (!car) return "there is no player's car on this screen";
    if (!car->getComponent<AiController>() || !car->getComponent<playerController>())
        return "the player's car has no computer driver";
    // The race's own handover: the two never drive the car in the same frame, and the one taking over
    // picks up from where the car is.
    setAutopilot(*car, on);
    return "";
}

namespace {

// A race scene places the player's car in its first frame: a command about it waits that long for it.
class PlayerCarAction : public engine::ScriptAction {
public:
    using Act = std::function<std::string(engine::Runtime&)>; // "" when done, else what went wrong
    explicit PlayerCarAction(Act act) : act(std::move(act)) {}
    engine::ScriptStatus step(engine::ScriptContext& context) override {
        if (start < 0.0) start = context.now();
        const std::string why = act(context.runtime);
        if (why.empty()) return engine::ScriptStatus::done();
        if (context.now() - start < kWaitSeconds) return engine::ScriptStatus::running();
        return engine::ScriptStatus::failed(why);
    }

private:
    static constexpr double kWaitSeconds = 2.0; // game seconds
    Act act;
    double start = -1.0;
};

} // namespace

void addGameScriptCommands(engine::ScriptCommands& commands) {
    commands.add("autopilot", "autopilot on|off",
                 [](const engine::ScriptArgs& args, std::string&) -> std::unique_ptr<engine::ScriptAction> {
                     if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return nullptr;
                     const bool on = args[0] == "on";
                     return std::make_unique<PlayerCarAction>(
                         [on](engine::Runtime& rt) { return std::string(setAutopilot(rt, on)); });
                 });
    // The car's root carries its showroom key as its name.
    commands.add("expect car", "expect car KEY",
                 [](const engine::ScriptArgs& args, std::string&) -> std::unique_ptr<engine::ScriptAction> {
                     if (args.size() != 1) return nullptr;
                     return std::make_unique<PlayerCarAction>(
                         [key = args[0]](engine::Runtime& rt) -> std::string {
                             const engine::Object* car = playerCarOnScreen(rt);
                             if (!car) return "there is no player's car on this screen";
                             if (car->name == key) return "";
                             return "the player's car is a " + car->name + ", not a " + key;
                         });
                 });
    addRaceScriptCommands(commands);
}

} // namespace game
