// Scene 7 "PlayWithFriends": the lobby: the room server, the player's name and car, connect, create a room,
// join one by its id, the feedback of every step.
#pragma once

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace game {

class launchManager;

struct PlayWithFriendsScreen {
    launchManager* lobby = nullptr;
    engine::Object* customPanel = nullptr; // the id entry
    engine::Object* carSpot = nullptr;     // the car display the id entry hides
};

PlayWithFriendsScreen buildPlayWithFriends(engine::Scene& scene);
void buildPlayWithFriendsScene(engine::Scene& scene);

} // namespace game
