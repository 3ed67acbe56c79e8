// AllScreenLoaders: plain loads by the fixed indices, the online race's exits, and the names of leavers.
#include "game/shell/AllScreenLoaders.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/network_view.hpp"
#include "engine/ui/text.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/net_access.hpp"
#include "game/shared/online_names.hpp"

namespace game {

// Handles the ways out of a scene and, in online modes, blanks the names of players who have left.
// Registration with the network client lasts from awake to onDestroy; in between, OnPlayerLeftRoom
// collects nicknames and update applies them to the scene's texts every frame. The online exits
// leave the room and then load through the client, while the others use a plain loadScene. A
// finish call sent by a leaving player arrives through the handler set in start and ends at the
// race monitor.
void AllScreenLoaders::awake() {
    listenToNet(runtime(), *this);
}

void AllScreenLoaders::onDestroy() {
    stopListeningToNet(runtime(), *this);
}

void AllScreenLoaders::start() {
    // The call needs no arguments: the player concerned is the sender, whose actor number comes
    // with the call's info.
    if (auto* view = getComponent<engine::net::NetworkView>())
        view->onRpc(std::string(rpc::checkStatusForFinish),
                    [this](const engine::net::RpcInfo& info, const auto&) { checkStatusForFinish(info.senderActor); });
}

void AllScreenLoaders::update() {
    if (!isOnline(gameMode(runtime()))) return;
    // Retried each frame until a race monitor exists and its pCar is set, then kept.
    if (!ourplayer)
        if (const raceMonitor* monitor = scene().findObjectOfType<raceMonitor>()) ourplayer = monitor->pCar;
    hideNamesOfPlayersWhoLeft();
}

// Runs every frame because names are matched by text, so a label that gets a leaver's name later
// is caught too.
void AllScreenLoaders::hideNamesOfPlayersWhoLeft() {
    PlayersLeftArray = PlayersLeft; // same sizes from frame to frame: the strings keep their storage
    if (PlayersLeftArray.empty()) return;
    tagged.clear();
    scene().findAllWithTag("playername", tagged);
    for (engine::Object* o : tagged) {
        auto* text = o->getComponent<engine::Text>();
        if (!text || text->text.empty()) continue;
        for (const std::string& name : PlayersLeftArray) {
            if (text->text != name) continue;
            log().info(name);
            // Once emptied, the tag fails the empty test above on later frames, so the name is
            // logged once per tag and not every frame.
            text->text.clear();
            if (engine::Object* place = o->child(0))
                if (auto* placeText = place->getComponent<engine::Text>()) placeText->text.clear();
            break;
        }
    }
    tagged.clear();
    scene().findAllWithTag("lbnames", tagged);
    for (engine::Object* o : tagged) {
        auto* text = o->getComponent<engine::Text>();
        if (!text) continue;
        const bool left =
            std::find(PlayersLeftArray.begin(), PlayersLeftArray.end(), text->text) != PlayersLeftArray.end();
        // Acts only when the state must change: a leaver's row still enabled (both true) is
        // disabled, and a disabled row whose text no longer matches a leaver (both false) is
        // enabled again. The text itself stays, since the match depends on it.
        if (text->enabled() == left) text->setEnabled(!left);
    }
}

void AllScreenLoaders::OnPlayerLeftRoom(const engine::net::NetPlayer& otherPlayer) {
    PlayersLeft.push_back(otherPlayer.nickName);
}

// The call goes out while this client is still in the room: once it has left, nobody else would hear it.
void AllScreenLoaders::loadfirstscene(SceneId index) {
    // Reset before either way out, so that a paused or slowed race doesn't carry its time scale
    // into the next scene.
    time().timeScale = 1.0f;
    engine::net::NetClient* client = netClient(runtime());
    if (!client) {
        loadScene(runtime(), index);
        return;
    }
    if (auto* view = getComponent<engine::net::NetworkView>())
        view->rpc(rpc::checkStatusForFinish, engine::net::RpcTarget::All);
    client->leaveRoom(true);
    client->loadLevel(sceneIndex(index));
}

// The player who sent it, not the one who hears it, is out of the race.
void AllScreenLoaders::checkStatusForFinish(int senderActor) {
    // Looked up when the call arrives; in a scene without a race monitor the call has no effect.
    if (raceMonitor* monitor = scene().findObjectOfType<raceMonitor>()) monitor->markFinished(senderActor);
}

void AllScreenLoaders::quitgame() {
    engine::net::NetClient* client = netClient(runtime());
    if (!client) {
        loadScene(runtime(), SceneId::HomeMenu);
        return;
    }
    // Unlike loadfirstscene, this exit sends no finish call and leaves the time scale alone.
    client->leaveRoom(true);
    client->loadLevel(sceneIndex(SceneId::HomeMenu));
}

// The argument is ignored: whatever scene a button names, this leads to SinglePlayerTrack.
void AllScreenLoaders::SingleQuit(SceneId) {
    time().timeScale = 1.0f;
    // The load takes effect at the end of the frame, so the disconnect and leave below still run
    // in the current scene.
    loadScene(runtime(), SceneId::SinglePlayerTrack);
    if (engine::net::NetClient* client = netClient(runtime())) {
        client->disconnect();
        client->leaveRoom(true);
    }
}

void AllScreenLoaders::changeScene() {
    loadScene(runtime(), SceneId::CheckPointTrack);
}

// This and the next two act only from the one scene each names; called from elsewhere they do
// nothing.
void AllScreenLoaders::TrackSinglePlayer() {
    if (isSceneLoaded(runtime(), SceneId::SinglePlayerCar)) loadScene(runtime(), SceneId::SinglePlayerTrack);
}

void AllScreenLoaders::TrackMultiPlayer() {
    if (isSceneLoaded(runtime(), SceneId::MultiplayerGame)) loadScene(runtime(), SceneId::TrackSelCustom);
}

void AllScreenLoaders::TrackCustomeRoom() {
    if (isSceneLoaded(runtime(), SceneId::PlayWithFriends)) loadScene(runtime(), SceneId::TrackSelCustom);
}

// The index is passed on as given, so despite the name the caller decides the destination; room
// and time scale stay untouched.
void AllScreenLoaders::gotoHome(SceneId index) {
    loadScene(runtime(), index);
}

} // namespace game
