// The engine's own script commands, each family in its own file.
#pragma once

namespace engine {

class ScriptCommands;

void addWaitCommands(ScriptCommands& commands);    // wait, until scene, until text
void addInputCommands(ScriptCommands& commands);   // press, key, focus, type
void addCheckCommands(ScriptCommands& commands);   // expect text|scene|profile, print texts|scene|profile
void addProfileCommands(ScriptCommands& commands); // profile set

} // namespace engine
