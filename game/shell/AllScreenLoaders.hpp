// AllScreenLoaders: the exits of the race and selection screens.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

// The offline exits. The online ones (leaving a finished online race, quitting a room, the remote
// "checkStatusForFinish", the names of players who left) join this component with online play, on the
// fields kept for them below.
class AllScreenLoaders : public engine::Component {
public:
    std::vector<std::string> PlayersLeft;      // nicknames of players who left the room since the scene began
    std::vector<std::string> PlayersLeftArray; // its copy, refreshed each frame
    engine::Object* ourplayer = nullptr;       // the local player's car, as the race set-up stores it
    bool raceFinished = false;                 // nothing reads or writes it

    // The index its button passes is not used: always the quick-race track selection. Online, it also
    // disconnects and leaves the room.
    void SingleQuit(SceneId notUsed);
    void changeScene();           // the career level selection
    void TrackSinglePlayer();     // from the car check to the quick-race tracks; nothing elsewhere
    void TrackMultiPlayer();      // from the online race to the online tracks; nothing elsewhere
    void TrackCustomeRoom();      // from the lobby to the online tracks; nothing elsewhere
    void gotoHome(SceneId index); // whatever scene its button names
};

} // namespace game
