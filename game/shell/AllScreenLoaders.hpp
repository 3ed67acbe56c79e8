// AllScreenLoaders: the exits of the race and selection screens, and in an online race the names of the
// players who left.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/net/net_listener.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

// Its object may carry a network view (a scene view of the online race), through which "checkStatusForFinish"
// reaches it.
class AllScreenLoaders : public engine::Component, public engine::net::NetListener {
public:
    std::vector<std::string> PlayersLeft;      // nicknames of players who left the room since the scene began
    std::vector<std::string> PlayersLeftArray; // its copy, refreshed each frame
    engine::Object* ourplayer = nullptr;       // the local player's car, as the race set-up placed it
    bool raceFinished = false;                 // nothing reads or writes it

    // Leaves a finished online race for the scene its button names: tells the room this player is out,
    // leaves the room (seat kept a while) and loads the scene.
    void loadfirstscene(SceneId index);
    // The remote call: the player who sent it is out of the race.
    void checkStatusForFinish(int senderActor);
    // Leaves the room (seat kept a while), then the home menu.
    void quitgame();
    // The index its button passes is not used: always the quick-race track selection. Online, it also
    // disconnects and leaves the room.
    void SingleQuit(SceneId notUsed);
    void changeScene();           // the career level selection
    void TrackSinglePlayer();     // from the car check to the quick-race tracks; nothing elsewhere
    void TrackMultiPlayer();      // from the online race to the online tracks; nothing elsewhere
    void TrackCustomeRoom();      // from the lobby to the online tracks; nothing elsewhere
    void gotoHome(SceneId index); // whatever scene its button names
    void OnPlayerLeftRoom(const engine::net::NetPlayer& otherPlayer);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onPlayerLeftRoom(const engine::net::NetPlayer& p) override { OnPlayerLeftRoom(p); }

private:
    void hideNamesOfPlayersWhoLeft();
    std::vector<engine::Object*> tagged; // reused by the per-frame searches
};

} // namespace game
