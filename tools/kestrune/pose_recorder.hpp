// `record poses FILE`: every frame, the pose of each networked car this client owns and of each one it
// shows for another client, with the moment of the owner's clock that the shown one stands for; the fault
// runs measure how far a shown car is from where its owner had it.
#pragma once

namespace engine {
class ScriptCommands;
}

namespace game {

void addPoseRecorderCommand(engine::ScriptCommands& commands);

} // namespace game
