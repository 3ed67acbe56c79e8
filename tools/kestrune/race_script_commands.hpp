// The game's script commands about a race under way: `until finished [T]`, `record poses FILE`.
#pragma once

namespace engine {
class ScriptCommands;
}

namespace game {

void addRaceScriptCommands(engine::ScriptCommands& commands);

} // namespace game
