// launchManager: the lobby's buttons, its per-frame duties and the service's answers.
#include "game/online/launchManager.hpp"

#include <random>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/room_hosting.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/text.hpp"
#include "game/online/room_server.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/game_version.hpp"
#include "game/shared/net_access.hpp"
#include "game/shared/online_names.hpp"
#include "game/shared/player_name.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"

namespace game {

namespace {

// One SplitMix64 step: the state advances by an odd constant, so it passes through all 64-bit
// values before repeating, and the shifts and multiplications scramble a copy of it. The caller's
// state is changed in place, which makes the next draw differ.
std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The views point at string literals, so they stay valid after the call and cost no allocation in
// the per-frame comparison.
std::string_view stateText(const engine::net::NetClient* client) {
    using engine::net::ClientState;
    if (!client) return "ONLINE PLAY IS OFF";
    switch (client->state()) {
    case ClientState::Disconnected: return "NOT CONNECTED";
    case ClientState::Connecting: return "CONNECTING...";
    case ClientState::Connected: return "CONNECTED";
    case ClientState::Joining: return "WAITING FOR THE ROOM...";
    case ClientState::InRoom: return "IN A ROOM";
    case ClientState::Reconnecting: return "CONNECTION LOST: TRYING AGAIN...";
    }
    // Reached only for a value outside the listed states; with no default label the compiler can
    // warn when a new state is not handled.
    return "";
}

// What a refused join means to the player; the service's own text says it for anything else.
std::string joinFailureText(engine::net::NetError code, std::string_view message, std::string_view id) {
    using engine::net::NetError;
    // The id is worked into the sentence: 123456 gives "room 123456 is full.", and an empty id
    // gives "the room is full."
    const std::string room = id.empty() ? std::string("the room") : "room " + std::string(id);
    switch (code) {
    case NetError::RoomNotFound: return "There is no " + room + ": check the id with your friend.";
    case NetError::RoomClosed: return "The race in " + room + " has already started.";
    case NetError::RoomFull: return room + " is full.";
    default: return std::string(message);
    }
}

} // namespace

launchManager::launchManager() : gameVersion(game::gameVersion) {
    // The seeded game generator would give every copy of the game the same ids in the same order, and
    // two of them on one server would then ask for the same room over and over.
    std::random_device device;
    // Each call yields 32 bits, so two calls fill the 64-bit state. The cast must come before the
    // shift, because shifting a 32-bit value by 32 is undefined.
    idState = (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// The registration made here is undone in onDestroy, so the two must stay paired.
void launchManager::awake() {
    listenToNet(runtime(), *this);
    // A scene the master loads through the service takes the whole room along (the race start ends it).
    if (engine::net::NetClient* client = netClient(runtime())) client->automaticallySyncScene = true;
}

void launchManager::onDestroy() {
    stopListeningToNet(runtime(), *this);
}

void launchManager::append(std::string_view text) {
    if (feedbackText) feedbackText->text.append(text);
}

// The limit itself is never drawn. With ids from 111111 to 999998 the span is 888888: a remainder
// of 0 gives 111111 and 888887 gives 999998. Each call advances idState, but nothing here checks
// whether a room already has the id.
std::int32_t launchManager::CreateId() {
    const auto span = static_cast<std::uint64_t>(rooms::roomIdLimit - rooms::firstRoomId);
    return rooms::firstRoomId + static_cast<std::int32_t>(splitMix(idState) % span);
}

std::string launchManager::drawRoomName() {
    return std::to_string(CreateId());
}

// Brings the name, connection, button and server displays in line with the current state each
// frame. Most writes are guarded by a comparison, so unchanged text is left alone, and each widget
// may be null.
void launchManager::update() {
    engine::Profile* profile = runtime().service<engine::Profile>();
    engine::net::NetClient* client = netClient(runtime());
    // The stored name is put back only while the field is not being edited; otherwise the player's
    // typing would be overwritten on every frame.
    if (profile && profile->hasKey(keys::playerName) && playerName && !playerName->isEditing() &&
        playerName->text() != profile->getStringRef(keys::playerName))
        playerName->setText(profile->getStringRef(keys::playerName));
    if (client) {
        // The name the player's car carries on every board, "Player" until one is stored.
        const std::string& stored = profile ? profile->getStringRef(keys::playerName) : client->nickName();
        // A missing profile or a stored name that cleanPlayerName turns down leads to the default.
        // Both branches compare first, so the client gets a name only when it differs.
        if (!profile || !cleanPlayerName(stored)) {
            if (client->nickName() != defaultPlayerName) client->setNickName(std::string(defaultPlayerName));
        } else if (client->nickName() != stored) {
            client->setNickName(stored);
        }
        const int connected = client->isConnected() ? 1 : 0;
        // loggedConnected starts at -1, which matches neither 0 nor 1, so the first frame with a
        // client writes a line too.
        if (connected != loggedConnected) { // the state, each time it changes
            log().info(connected ? "True" : "False");
            loggedConnected = connected;
        }
    }
    if (connectionText && connectionText->text != stateText(client)) connectionText->text.assign(stateText(client));
    // An empty field disables the button and turns its label into the prompt "Enter ID", so this
    // button cannot send a join without an id.
    if (EnterRoomButton && RoomIdText) {
        const bool typed = !RoomIdText->text().empty();
        EnterRoomButton->interactable = typed;
        if (engine::Text* label = EnterRoomButton->label()) {
            const std::string_view want = typed ? "Enter Room" : "Enter ID";
            if (label->text != want) label->text.assign(want);
        }
    }
    if (serverText) {
        const engine::net::RoomHosting* hosting = runtime().service<engine::net::RoomHosting>();
        const bool hostingNow = hosting && hosting->running();
        const std::string& address = client ? client->serverAddress() : serverLine;
        // An empty line means it has not been built yet. After that it is rebuilt only when the
        // address or the hosting state changes. Without a client the line itself stands in for the
        // address, so the comparison settles once both copies agree.
        if (serverLine.empty() || address != lastAddress || hostingNow != lastHosting) {
            serverLine = roomServerLine(runtime());
            lastAddress = address;
            lastHosting = hostingNow;
            serverText->text = serverLine;
        }
    }
}

void launchManager::SetName(const std::string& text) {
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    // A blank entry keeps the stored name, which the field then shows again.
    if (storePlayerName(*profile, text)) log().info("player name: " + displayName(profile));
    // Set whether or not the entry was accepted, so the field shows the name in use rather than
    // the raw input.
    if (playerName) playerName->setText(displayName(profile));
}

// The version and the room server are settled before the connect call that depends on them.
// isConnecting is raised first as well, because onConnectedToMaster reads it to decide whether to
// create a room.
void launchManager::ConnectNetwork() {
    if (feedbackText) feedbackText->text.clear();
    isConnecting = true;
    engine::net::NetClient* client = netClient(runtime());
    if (!client) return;
    client->setGameVersion(gameVersion);
    prepareRoomServer(runtime());
    client->connectUsingSettings();
}

void launchManager::onConnectedToMaster() {
    // A connection that was not started by ConnectNetwork, or one made in another game mode, stops
    // here and creates no room.
    if (!isConnecting || gameMode(runtime()) != GameMode::OnlinePrivate) return;
    engine::net::NetClient* client = netClient(runtime());
    if (!client) return;
    append("\n\nOn Connected To Master...");
    client->createRoom(drawRoomName()); // no maximum: the service's own
}

// Does nothing unless the client is connected and outside a room, so a second press once inside
// sends no request.
void launchManager::OnClick_CreateRoom() {
    engine::net::NetClient* client = netClient(runtime());
    if (!client || !client->isConnected() || client->inRoom()) return;
    append("\nCreating Room\n");
    // The fee is only noted here, and only if the client accepted the request. chargeFee takes it
    // when the room is joined, and a refusal or disconnect drops it.
    if (client->createRoom(drawRoomName(), {rooms::createdRoomSize, true, true})) pendingFee = Fee::Create;
}

void launchManager::onClick_JoinRoom() {
    engine::net::NetClient* client = netClient(runtime());
    const std::string id = RoomIdText ? RoomIdText->text() : std::string();
    append("\nJoining Room\n");
    // A false result means no request is under way, so no fee is noted and the exit button stays
    // usable.
    if (!client || !client->joinRoom(id)) {
        append("Join Failed: not connected to the room server yet; try again in a moment.\n");
        return;
    }
    pendingFee = Fee::Join;
    // Locked while the answer is awaited; onJoinRoomFailed and CloseJoinPanel unlock it.
    if (ExitButtonCustomRoom) ExitButtonCustomRoom->interactable = false;
}

// The fee is paid for a room the player is in, never for a request the service turned down.
void launchManager::chargeFee() {
    if (pendingFee == Fee::None) return;
    // Cleared before paying, so one accepted request is charged at most once even if onJoinedRoom
    // comes again. Creating and joining cost the same roomFee.
    pendingFee = Fee::None;
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        profile->setInt(keys::coins, profile->getInt(keys::coins) - rooms::roomFee);
}

void launchManager::onCreatedRoom() {
    append("\nRoom Created\n");
}

void launchManager::onCreateRoomFailed(engine::net::NetError, std::string_view message) {
    // Left in place, the note would charge the player for a room joined later by another route.
    pendingFee = Fee::None;
    append("Room Creattion Failed");
    append(message);
}

// Undoes what onClick_JoinRoom set up, the noted fee and the locked exit button, so the player can
// try another id or leave.
void launchManager::onJoinRoomFailed(engine::net::NetError code, std::string_view message) {
    pendingFee = Fee::None;
    append("Join Failed: ");
    append(joinFailureText(code, message, RoomIdText ? std::string_view(RoomIdText->text()) : std::string_view()));
    append("\n");
    if (ExitButtonCustomRoom) ExitButtonCustomRoom->interactable = true;
}

// The message depends on the random mode, but the new room is requested in every mode, sized by
// maxPlayerPerRoom rather than createdRoomSize.
void launchManager::OnJoinRandomFailed(std::int16_t, std::string_view) {
    if (gameMode(runtime()) == GameMode::OnlineRandom) append("\n\nFailed to join Random Room...");
    if (engine::net::NetClient* client = netClient(runtime())) client->createRoom("", {maxPlayerPerRoom, true, true});
}

void launchManager::onDisconnected(engine::net::DisconnectCause cause) {
    append("\n\nDisconnected because:");
    append(engine::net::causeName(cause));
    // Both resets stand before the early return, so a requested disconnect clears them too.
    // Otherwise a later connection could create a room by itself, or a later join could be charged
    // for an abandoned request.
    isConnecting = false;
    pendingFee = Fee::None;
    // Leaving one server for a typed one, or a disconnect the player asked for, is no lost connection.
    if (cause == engine::net::DisconnectCause::ClientRequest) return;
    if (engine::net::NetClient* client = netClient(runtime())) client->loadLevel(sceneIndex(SceneId::HomeMenu));
    // The stored flag carries the news across the scene change: CheckConnectionStatus shows its
    // notice for as long as this value is stored.
    if (engine::Profile* profile = runtime().service<engine::Profile>())
        profile->setInt(keys::Disconnected, notices::disconnectedShown);
}

// Fees for created rooms are taken here as well, since onCreatedRoom only reports. Without a
// current room the method returns before charging or loading the race.
void launchManager::onJoinedRoom() {
    engine::net::NetClient* client = netClient(runtime());
    const engine::net::NetRoomInfo* room = client ? client->currentRoom() : nullptr;
    if (!client || !room) return;
    chargeFee();
    append("\n\nJoined Room with\t");
    append(std::to_string(room->playerCount()));
    append("players.");
    client->loadLevel(sceneIndex(SceneId::MultiplayerGame));
}

// On failure the reason comes back in why and is shown on the feedback text; success adds nothing
// there.
void launchManager::useServerAddress(const std::string& text) {
    std::string why;
    if (!useRoomServer(runtime(), text, why)) append("\n" + why + "\n");
}

void launchManager::openCustomPanel() {
    if (OpenCustomPanel) OpenCustomPanel->setActive(true);
    if (AllcarData) AllcarData->setActive(false);
}

void launchManager::closeCustomPanel() {
    loadScene(runtime(), SceneId::HomeMenu);
}

void launchManager::CloseJoinPanel() {
    loadScene(runtime(), SceneId::HomeMenu);
    if (joinPanel) joinPanel->setActive(false);
    // Needed because a join request may have locked the button.
    if (ExitButtonCustomRoom) ExitButtonCustomRoom->interactable = true;
}

void launchManager::changeScene() {
    loadScene(runtime(), SceneId::PlayWithFriends);
}

void launchManager::goToHome() {
    loadScene(runtime(), SceneId::HomeMenu);
}

} // namespace game
