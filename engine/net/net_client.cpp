// NetClient's connection, its waits and time-outs, and the room operations it sends.
#include "engine/net/net_client.hpp"

#include <chrono>

#include "engine/core/runtime.hpp"
#include "engine/net/network_view.hpp"

namespace engine::net {

std::string_view causeName(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::ClientRequest: return "ClientRequest";
    case DisconnectCause::ServerUnreachable: return "ServerUnreachable";
    case DisconnectCause::ConnectionLost: return "ConnectionLost";
    case DisconnectCause::SeatLost: return "SeatLost";
    case DisconnectCause::RefusedByServer: return "RefusedByServer";
    }
    return "Unknown";
}

NetClient::NetClient(NetClientSettings settings, TransportFactory transports)
    : config(std::move(settings)), makeTransport(std::move(transports)) {
    out.reserve(limits::clientMessage);
    valueScratch.reserve(limits::valueBytes);
}

NetClient::~NetClient() {
    // The end of the run: the last calls (a finish, a leave) still reach the room.
    if (link) link->closeGracefully(300);
    closeLink();
    for (auto& [id, view] : views) view->detachClient();
}

void NetClient::addListener(NetListener* l) {
    for (NetListener* x : listeners)
        if (x == l) return;
    listeners.push_back(l);
}

// A listener may remove itself or another from inside a callback. notify walks the list by index,
// so the slot is only nulled while one runs; the outermost notify erases the nulls when it ends.
void NetClient::removeListener(NetListener* l) {
    for (NetListener*& x : listeners)
        if (x == l) x = nullptr;
    if (notifyDepth == 0) std::erase(listeners, nullptr);
}

void NetClient::warn(std::string_view line) const {
    if (rt) rt->log().warning(std::string("net: ") + std::string(line));
}

std::int64_t NetClient::nowMs() const { return nowUs() / 1000; }
std::int64_t NetClient::nowUs() const {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

bool NetClient::isConnected() const {
    return clientState == ClientState::Connected || clientState == ClientState::Joining ||
           clientState == ClientState::InRoom;
}

// Only starts the attempt. The rest happens in poll: the Connected event makes onLinkUp send the
// hello, and checkTimers gives up at the deadline. That one deadline covers the repeated attempts
// of onLinkDown as well.
bool NetClient::connectUsingSettings() {
    if (clientState != ClientState::Disconnected) {
        warn("connect: already connected or connecting");
        return false;
    }
    address = config.serverAddress;
    redirects = 0;
    pendingRoom.clear();
    clientState = ClientState::Connecting;
    deadlineMs = nowMs() + config.connectTimeoutMs;
    if (!openLink(address)) {
        fail(DisconnectCause::ServerUnreachable, lastText);
        return false;
    }
    return true;
}

void NetClient::disconnect() {
    if (clientState == ClientState::Disconnected) return;
    fail(DisconnectCause::ClientRequest, "disconnected on request");
}

// True means that the attempt has begun, not that the server answered: linkUp waits for the
// Connected event. On failure the reason is left in lastText and link stays null, which
// checkTimers reads as "no attempt running".
bool NetClient::openLink(const std::string& where) {
    closeLink();
    link = makeTransport();
    attemptStartMs = nowMs();
    std::string error;
    if (!link || !link->open(where, error)) {
        lastText = link ? error : "no transport";
        link.reset();
        return false;
    }
    return true;
}

void NetClient::closeLink() {
    if (link) link->close();
    link.reset();
    linkUp = false;
    welcomed = false;
}

void NetClient::onLinkUp() {
    linkUp = true;
    // The hello goes straight to the link because sendNow drops everything until the server has
    // welcomed this client.
    write(out, HelloMsg{protocolVersion, gameVersionText, nick});
    link->send(Channel::Reliable, out);
    link->flush();
}

void NetClient::onLinkDown() {
    // The dead link goes first, whatever the state, so each case below starts without one and may
    // open another.
    closeLink();
    switch (clientState) {
    case ClientState::Connecting:
        // Over a lossy link a handshake can die where the next one gets through: a fresh attempt, while
        // the connect has time left.
        if (nowMs() < deadlineMs && openLink(address)) break;
        fail(DisconnectCause::ServerUnreachable, "cannot reach the server at " + address);
        break;
    case ClientState::Connected:
    case ClientState::Joining: fail(DisconnectCause::ConnectionLost, "the connection to the server was lost"); break;
    case ClientState::InRoom:
        if (config.reconnectWindowMs == 0) {
            fail(DisconnectCause::ConnectionLost, "the connection to the server was lost");
            break;
        }
        clientState = ClientState::Reconnecting;
        lostAtMs = nowMs();
        // The first attempt is due at once; only later ones wait for reconnectIntervalMs. The link
        // is not opened here but by checkTimers, once its clock has reached this moment.
        nextAttemptMs = lostAtMs;
        pendingRoom = room.name;
        warn("connection lost; trying to get back into room " + room.name);
        // The room and the copies are kept, so currentRoom still answers inside this callback.
        notify([](NetListener& l) { l.onConnectionLost(); });
        break;
    case ClientState::Reconnecting: nextAttemptMs = nowMs() + config.reconnectIntervalMs; break;
    case ClientState::Disconnected: break;
    }
}

// Nothing listens at the address: the server is not running, so waiting for it is pointless, and a
// seat it held died with it.
void NetClient::onLinkRefused() {
    closeLink();
    switch (clientState) {
    case ClientState::Connecting:
        fail(DisconnectCause::ServerUnreachable, "no room server runs at " + address);
        break;
    case ClientState::Reconnecting:
        fail(DisconnectCause::SeatLost, "the room server at " + address + " has stopped; room " + room.name +
                                            " is gone");
        break;
    // In the other states a refusal is treated like a lost link; an InRoom client, for one, still
    // gets its reconnection window.
    default: onLinkDown(); break;
    }
}

void NetClient::checkTimers(std::int64_t now) {
    switch (clientState) {
    case ClientState::Connecting:
        if (now > deadlineMs)
            fail(DisconnectCause::ServerUnreachable, "no answer from the server at " + address + " within " +
                                                         std::to_string(config.connectTimeoutMs / 1000) + " s");
        break;
    case ClientState::Joining:
        if (now > deadlineMs) {
            // The state goes back before the listeners are told, so that a callback may call
            // createRoom or joinRoom again at once; both demand Connected.
            clientState = ClientState::Connected;
            pendingRoom.clear();
            std::string text = "no answer to the room request within " +
                               std::to_string(config.requestTimeoutMs / 1000) + " s";
            lastText = text;
            warn(text);
            // Copied, like the text, because a listener that starts a new request changes
            // pendingOp while the others are still to be called.
            NetOp op = pendingOp;
            notify([&](NetListener& l) {
                if (op == NetOp::CreateRoom) l.onCreateRoomFailed(NetError::TimedOut, text);
                else l.onJoinRoomFailed(NetError::TimedOut, text);
            });
        }
        break;
    case ClientState::Reconnecting:
        // The window counts from the loss, not from the last attempt. With a window of 10000 ms
        // and a loss at 5000, attempts go on up to 15000 and the client gives up at 15001.
        if (now - lostAtMs > static_cast<std::int64_t>(config.reconnectWindowMs)) {
            fail(DisconnectCause::ConnectionLost, "could not get back into room " + room.name + " within " +
                                                      std::to_string(config.reconnectWindowMs / 1000) + " s");
        } else if (link && !welcomed && now - attemptStartMs > 3000) {
            closeLink(); // an attempt that hangs: start a fresh one
            nextAttemptMs = now;
        } else if (!link && now >= nextAttemptMs) {
            // Set before the attempt, so that one which fails on the spot leaves link null and is
            // repeated after the interval, not on the next frame. That is why the result of
            // openLink can be ignored.
            nextAttemptMs = now + config.reconnectIntervalMs;
            openLink(address);
        }
        break;
    default: break;
    }
}

// The one way into Disconnected from a running connection. Link, copies, room and kept messages
// are cleared and the state is set before the listeners hear of it, so a callback may connect
// again straight away; clearing after the callbacks would destroy that new attempt.
void NetClient::fail(DisconnectCause cause, std::string_view text) {
    // The copy is made before the assignment, which matters because connectUsingSettings passes
    // lastText itself as the text.
    lastText = std::string(text);
    if (cause == DisconnectCause::ClientRequest) {
        if (rt) rt->log().info("net: " + lastText);
    } else {
        warn(std::string("disconnected (") + std::string(causeName(cause)) + "): " + lastText);
    }
    closeLink();
    destroyAllCopies();
    resetRoom();
    keptWhileAway.clear();
    pendingRoom.clear();
    clientState = ClientState::Disconnected;
    notify([&](NetListener& l) { l.onDisconnected(cause); });
}

void NetClient::resetRoom() {
    room = NetRoomInfo{};
    actor = 0;
    seatToken = 0;
    resyncLeft = 0;
    rejoining = false;
    // Ends a wait for a scene too; otherwise poll would go on holding back events for a room that
    // is gone.
    awaitingScene = -1;
}

// Expects the message just written to `out`, which the next write replaces. Without a welcomed
// link the message is dropped silently; sendOrKeep is for those that must outlast a reconnection.
void NetClient::sendNow() {
    if (link && welcomed) link->send(Channel::Reliable, out);
}

void NetClient::sendOrKeep() {
    if (clientState == ClientState::Reconnecting) {
        // A copy is kept, since `out` is reused. At the limit the newest message is the one lost;
        // those kept earlier stay in order.
        if (keptWhileAway.size() < config.pendingLimit) keptWhileAway.emplace_back(out.begin(), out.end());
        else warn("too many messages while reconnecting; one is lost");
        return;
    }
    sendNow();
}

void NetClient::setNickName(std::string name) {
    if (name.size() > limits::nameLength) name.resize(limits::nameLength);
    if (name == nick) return;
    nick = std::move(name);
    for (auto& p : room.players)
        if (p.actorNumber == actor) p.nickName = nick;
    // A name set before the link is up needs no message of its own: the hello in onLinkUp carries
    // it.
    if (!welcomed) return;
    write(out, MsgType::SetNickname, NameMsg{nick});
    sendNow();
}

bool NetClient::createRoom(std::string_view name, const RoomOptions& options) {
    if (clientState != ClientState::Connected) {
        warn("createRoom needs a connection and no room");
        return false;
    }
    std::uint8_t flags = (options.isOpen ? room_flag::open : 0) | (options.isVisible ? room_flag::visible : 0);
    // The limit travels in one byte, so it is clamped instead of wrapping: -3 becomes 0 and 300
    // becomes 255.
    int max = options.maxPlayers < 0 ? 0 : std::min(options.maxPlayers, 255);
    write(out, CreateRoomMsg{name, static_cast<std::uint8_t>(max), flags});
    sendNow();
    // Setting the state after sending is in time, because answers are handled in poll and not
    // inside send. Joining also blocks a second request until an answer or the time-out.
    clientState = ClientState::Joining;
    pendingOp = NetOp::CreateRoom;
    deadlineMs = nowMs() + config.requestTimeoutMs;
    return true;
}

bool NetClient::joinRoom(std::string_view name) {
    if (clientState != ClientState::Connected) {
        warn("joinRoom needs a connection and no room");
        return false;
    }
    write(out, JoinRoomMsg{name});
    sendNow();
    clientState = ClientState::Joining;
    pendingOp = NetOp::JoinRoom;
    pendingRoom = std::string(name);
    // The count of redirects starts afresh with each join, and pendingRoom remembers which room a
    // redirect is for.
    redirects = 0;
    deadlineMs = nowMs() + config.requestTimeoutMs;
    return true;
}

// While reconnecting no room can be told, so leaving gives up the whole connection and ends in
// Disconnected, whatever becomeInactive says. From InRoom the link stays, and the client is
// Connected at once without waiting for an answer.
bool NetClient::leaveRoom(bool becomeInactive) {
    if (clientState == ClientState::Reconnecting) {
        fail(DisconnectCause::ClientRequest, "left the room while reconnecting to it");
        return true;
    }
    if (clientState != ClientState::InRoom) return false;
    write(out, LeaveRoomMsg{becomeInactive});
    sendNow();
    destroyAllCopies();
    resetRoom();
    clientState = ClientState::Connected;
    return true;
}

// Only sends the request; masterClientId is not touched here, so isMasterClient stays true when
// this returns.
bool NetClient::setMasterClient(int actorNumber) {
    if (!inRoom() || !isMasterClient()) {
        warn("only the master client may hand over the master role");
        return false;
    }
    const NetPlayer* p = room.player(actorNumber);
    if (!p || p->isInactive) return false;
    write(out, MsgType::SetMaster, ActorMsg{static_cast<std::uint16_t>(actorNumber)});
    sendNow();
    return true;
}

bool NetClient::setRoomOpen(bool open) { return changeRoomFlags(open, room.isVisible, "open or close the room"); }

bool NetClient::setRoomVisible(bool visible) { return changeRoomFlags(room.isOpen, visible, "show or hide the room"); }

// Both flags travel in one message, so the two callers pass the flag they don't change as it
// stands. The room here takes the new values at once, before the server has the message.
bool NetClient::changeRoomFlags(bool open, bool visible, std::string_view what) {
    if (!inRoom() || !isMasterClient()) {
        warn("only the master client may " + std::string(what));
        return false;
    }
    room.isOpen = open;
    room.isVisible = visible;
    std::uint8_t flags = (open ? room_flag::open : 0) | (visible ? room_flag::visible : 0);
    write(out, MsgType::SetRoomFlags, FlagsMsg{flags});
    sendNow();
    return true;
}

// Only a master client with sync on takes the room along; for anyone else the load stays local.
// The local wait begins in both cases, so poll holds back events until the scene is active.
void NetClient::loadLevel(int sceneIndex) {
    if (!rt) {
        warn("loadLevel without a runtime");
        return;
    }
    if (inRoom() && isMasterClient() && automaticallySyncScene) {
        room.sceneIndex = sceneIndex;
        write(out, MsgType::LoadScene, SceneMsg{sceneIndex});
        sendNow();
    }
    awaitScene(sceneIndex);
}

// A load the runtime turns down returns false and starts no wait. Otherwise awaitingScene stops
// poll from reading the link, and what arrives stays queued in the transport.
bool NetClient::awaitScene(int sceneIndex) {
    if (!rt || !rt->loadScene(sceneIndex)) return false;
    // Messages after this one belong to the new scene: they wait until it is there.
    awaitingScene = sceneIndex;
    awaitingSinceMs = nowMs();
    return true;
}

bool NetClient::isMasterOnly(std::string_view method) const {
    for (auto& m : masterOnly)
        if (m == method) return true;
    return false;
}

// Runs once a frame: first the scene wait, then the events, then the time-outs and poses. The last
// two go on even while a scene is awaited.
void NetClient::poll() {
    std::int64_t now = nowMs();
    bool sceneJustCame = false;
    if (awaitingScene >= 0) {
        if (rt && rt->activeSceneIndex() == awaitingScene) {
            awaitingScene = -1;
            // If scene 2 is found active in this frame, the wait ends but the event loop is still
            // skipped; its messages are read from the next frame on.
            sceneJustCame = true;
        } else if (now - awaitingSinceMs > static_cast<std::int64_t>(config.sceneWaitMs)) {
            warn("scene " + std::to_string(awaitingScene) + " did not load; messages go on in the current scene");
            // After a wait given up, sceneJustCame stays false, so reading resumes in this same
            // call.
            awaitingScene = -1;
        }
    }
    NetTransport::Event ev;
    // The new scene's objects start later in this frame, and only then listen for their calls: what
    // follows the load waits for the next frame, so that a call such as the race's start is not lost.
    while (link && awaitingScene < 0 && !sceneJustCame && link->poll(ev)) {
        if (ev.kind == NetTransport::EventKind::Connected) onLinkUp();
        else if (ev.kind == NetTransport::EventKind::Disconnected) onLinkDown();
        else if (ev.kind == NetTransport::EventKind::Refused) onLinkRefused();
        else if (handle(ev.data, ev.channel) == After::Pause) break;
    }
    // Comes after the events, so an answer that has already arrived wins over its own time-out.
    checkTimers(now);
    applyPoses(nowUs());
}

} // namespace engine::net
