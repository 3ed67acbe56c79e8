// The table of the engine's own script commands: every family of them, gathered in one place.
#include "engine/app/script_builtins.hpp"

#include "engine/app/script_commands.hpp"

namespace engine {

ScriptCommands ScriptCommands::builtins() {
    ScriptCommands commands;
    addWaitCommands(commands);
    addInputCommands(commands);
    addCheckCommands(commands);
    addProfileCommands(commands);
    return commands;
}

} // namespace engine
