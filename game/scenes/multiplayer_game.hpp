// Scene 8 "MultiplayerGame": the online race of a room: the quick race's world and screen with networked
// cars, the room panel of the master (the room id to share, the track, the start), who is in the room,
// and the exits that leave the room.
#pragma once

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class raceMonitor;
class AllScreenLoaders;

struct MultiplayerGameResult {
    bool ok = false;
    raceMonitor* monitor = nullptr;
    AllScreenLoaders* loaders = nullptr;
    engine::Object* roomPanel = nullptr;   // the master's: id, share, track, start
    engine::Object* startButton = nullptr; // BeginGame
};

MultiplayerGameResult buildMultiplayerGame(engine::Scene& scene);
void buildMultiplayerGameScene(engine::Scene& scene);

} // namespace game
