// Scene 5 "TrackSelCustom": the track screen with the online race behind its play and back buttons.
#include "game/scenes/track_sel_custom.hpp"

#include "engine/core/scene.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/scenes/single_player_track.hpp"
#include "game/shared/net_access.hpp"
#include "game/shell/loadingScript.hpp"

namespace game {

void buildTrackSelCustomScene(engine::Scene& scene) {
    SinglePlayerTrackResult r = buildSinglePlayerTrack(scene);
    if (!r.ok) {
        buildSinglePlayerTrackScene(scene); // the screen that says why, with its way home
        return;
    }
    // The room's race when the player is in one (the master comes from it); the lobby otherwise.
    const bool inRoom = currentRoom(scene.runtime()) != nullptr;
    engine::Runtime* rt = &scene.runtime();
    loadingScript* loading = r.loading;
    if (engine::Object* heading = scene.find("Heading"))
        if (auto* text = heading->getComponent<engine::Text>()) text->text = "THE ROOM'S TRACK";
    if (auto* play = r.playButton->getComponent<engine::Button>()) {
        play->onClick.removeAllListeners();
        play->onClick.addListener([loading, rt] {
            if (currentRoom(*rt))
                loading->loadLevel(SceneId::MultiplayerGame);
            else
                loading->GoBackLevel(SceneId::PlayWithFriends);
        });
        if (!inRoom && play->label()) play->label()->text = "TO THE LOBBY";
    }
    r.backButton->name = "GoBackLevel";
    if (auto* back = r.backButton->getComponent<engine::Button>()) {
        back->onClick.removeAllListeners();
        back->onClick.addListener([loading, rt] {
            loading->GoBackLevel(currentRoom(*rt) ? SceneId::MultiplayerGame : SceneId::PlayWithFriends);
        });
    }
}

} // namespace game
