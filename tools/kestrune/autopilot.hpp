// The game's own commands for player scripts: `autopilot on|off`.
#pragma once

namespace engine {
class Runtime;
class ScriptCommands;
} // namespace engine

namespace game {

// Hands the player's car to the computer driver (on) and back (off), as the race simulator drives every
// car. Returns what went wrong, or "" when done.
const char* setAutopilot(engine::Runtime& runtime, bool on);

void addGameScriptCommands(engine::ScriptCommands& commands);

} // namespace game
