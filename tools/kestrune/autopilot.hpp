// The game's own commands for player scripts: `autopilot on|off`, `expect car KEY`, and the race's
// (race_script_commands).
#pragma once

namespace engine {
class Object;
class Runtime;
class ScriptCommands;
} // namespace engine

namespace game {

// Hands the player's car to the computer driver (on) and back (off), as the race simulator drives every
// car. Returns what went wrong, or "" when done.
const char* setAutopilot(engine::Runtime& runtime, bool on);

// The race's player car (its monitor's), or null on a screen without one.
engine::Object* playerCarOnScreen(const engine::Runtime& runtime);

void addGameScriptCommands(engine::ScriptCommands& commands);

} // namespace game
