// NetClient's handling of what the server sends: welcome, seats, players, master, scenes, copies, calls.
#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/net/net_client.hpp"
#include "engine/net/network_view.hpp"

namespace engine::net {

using Bytes = std::span<const std::uint8_t>;

// Picks a handler by the message's type and tells the caller whether to go on with the next
// message. Handlers decode first, drop what does not fit the client's state, update the room, the
// views or the state, and then call the listeners. A join is followed by the room's existing
// copies, which onInstantiated counts down until finishResync settles the difference. Pause comes
// back while awaitingScene is 0 or above, so that later messages wait for the scene they belong
// to.
NetClient::After NetClient::handle(Bytes m, Channel) {
    MsgType type;
    if (!peekType(m, type)) return After::Continue;
    switch (type) {
    case MsgType::Welcome: onWelcome(m); break;
    case MsgType::Refused: onRefused(m); break;
    case MsgType::RoomJoined: return onRoomJoined(m);
    case MsgType::OpFailed: onOpFailed(m); break;
    case MsgType::Notice: onNotice(m); break;
    case MsgType::PlayerJoined:
    case MsgType::PlayerInactive:
    case MsgType::PlayerReturned:
    case MsgType::PlayerLeft:
    case MsgType::NicknameChanged: onPlayerEvent(type, m); break;
    case MsgType::MasterChanged: onMasterChanged(m); break;
    case MsgType::RoomFlags: {
        FlagsMsg f;
        if (decode(m, f)) {
            room.isOpen = (f.flags & room_flag::open) != 0;
            room.isVisible = (f.flags & room_flag::visible) != 0;
        }
        break;
    }
    case MsgType::SceneLoaded: return onSceneLoaded(m);
    case MsgType::Instantiated: onInstantiated(m); break;
    case MsgType::Destroyed: onDestroyed(m); break;
    case MsgType::RpcCall: onRpcCall(m); break;
    case MsgType::PoseBatch: onPoseBatch(m); break;
    case MsgType::Redirect: onRedirect(m); break;
    case MsgType::LeftRoom:
        if (clientState == ClientState::Connected) notify([](NetListener& l) { l.onLeftRoom(); });
        break;
    default: warn("a message of unknown kind " + std::to_string(static_cast<int>(type))); break;
    }
    return awaitingScene >= 0 ? After::Pause : After::Continue;
}

void NetClient::onWelcome(Bytes m) {
    WelcomeMsg w;
    if (!decode(m, w)) return warn("a malformed welcome");
    welcomed = true;
    linkServerId = w.serverId;
    masterOnly.assign(w.masterOnly.begin(), w.masterOnly.end());
    if (clientState == ClientState::Reconnecting) {
        // serverId was stored when the seat was given. A different id now means another server
        // instance that knows neither the actor number nor the token, so rejoining is not tried.
        if (linkServerId != serverId)
            return fail(DisconnectCause::SeatLost, "the server restarted; room " + room.name + " is gone");
        write(out, RejoinRoomMsg{room.name, static_cast<std::uint16_t>(actor), seatToken});
        sendNow();
        return;
    }
    if (clientState != ClientState::Connecting) return;
    // The join goes out at once with a fresh deadline, and onConnectedToMaster is skipped, since
    // to the game this is still the same join request.
    if (!pendingRoom.empty()) { // reached the server a redirect named
        clientState = ClientState::Joining;
        deadlineMs = nowMs() + config.requestTimeoutMs;
        write(out, JoinRoomMsg{pendingRoom});
        sendNow();
        return;
    }
    clientState = ClientState::Connected;
    notify([](NetListener& l) { l.onConnectedToMaster(); });
}

void NetClient::onRefused(Bytes m) {
    RefusalMsg r;
    std::string text = decode(m, r) ? std::string(r.text) : "refused by the server";
    fail(DisconnectCause::RefusedByServer, text);
}

NetClient::After NetClient::onRoomJoined(Bytes m) {
    RoomJoinedMsg j;
    if (!decode(m, j)) {
        warn("a malformed room state");
        return After::Continue;
    }
    bool back = clientState == ClientState::Reconnecting;
    // Accepted as the answer to a rejoin or to a pending create or join; in other states a late
    // answer changes nothing.
    if (!back && clientState != ClientState::Joining) return After::Continue;
    room.name = std::string(j.name);
    room.maxPlayers = j.maxPlayers;
    room.isOpen = (j.flags & room_flag::open) != 0;
    room.isVisible = (j.flags & room_flag::visible) != 0;
    room.masterClientId = j.master;
    room.sceneIndex = j.scene;
    room.players.clear();
    // Compares with j.actor because the member actor still holds the previous number until the
    // loop is done.
    for (auto& p : j.players)
        room.players.push_back({p.actor, std::string(p.nickname), p.inactive, p.actor == j.actor, p.actor == j.master});
    actor = j.actor;
    seatToken = j.token;
    // Remembered beside the token, so that onWelcome can tell after a lost link whether it reached
    // the server that holds this seat.
    serverId = linkServerId;
    clientState = ClientState::InRoom;
    pendingRoom.clear();
    rejoining = back;
    resyncSeen.clear();
    // The number of Instantiated messages that belong to the room's present state. With 2, the
    // first leaves 1 and the second leaves 0, which ends the resync; with 0 none will come to end
    // it, so it is ended here.
    resyncLeft = j.copyCount;
    if (resyncLeft == 0) finishResync();
    if (automaticallySyncScene && j.scene >= 0 && rt && rt->activeSceneIndex() != j.scene) awaitScene(j.scene);
    if (back) {
        // Messages held back during the outage go out in the order they were kept, before
        // listeners hear of the return and can send new ones.
        for (auto& kept : keptWhileAway) link->send(Channel::Reliable, kept);
        keptWhileAway.clear();
        warn("back in room " + room.name + " as actor " + std::to_string(actor));
        notify([](NetListener& l) { l.onReconnected(); });
    } else {
        bool created = pendingOp == NetOp::CreateRoom;
        if (created) notify([](NetListener& l) { l.onCreatedRoom(); });
        notify([](NetListener& l) { l.onJoinedRoom(); });
    }
    return awaitingScene >= 0 ? After::Pause : After::Continue;
}

void NetClient::onOpFailed(Bytes m) {
    RefusalMsg r;
    if (!decode(m, r)) return warn("a malformed refusal");
    std::string text(r.text);
    NetError code = r.code;
    lastText = text;
    // Tested before the state check below, because a refused rejoin arrives while Reconnecting and
    // would otherwise be ignored.
    if (r.op == NetOp::RejoinRoom) return fail(DisconnectCause::SeatLost, text);
    if (clientState != ClientState::Joining) return;
    // Left Joining before the listeners run, so that a callback sees the client connected and out
    // of the failed request.
    clientState = ClientState::Connected;
    pendingRoom.clear();
    NetOp op = r.op;
    notify([&](NetListener& l) {
        if (op == NetOp::CreateRoom) l.onCreateRoomFailed(code, text);
        else l.onJoinRoomFailed(code, text);
    });
}

void NetClient::onNotice(Bytes m) {
    RefusalMsg r;
    if (!decode(m, r)) return;
    std::string text(r.text);
    NetError code = r.code;
    warn("server: " + text);
    notify([&](NetListener& l) { l.onServerNotice(code, text); });
}

void NetClient::onPlayerEvent(MsgType type, Bytes m) {
    if (!seated()) return;
    if (type == MsgType::PlayerJoined || type == MsgType::NicknameChanged) {
        PlayerMsg p;
        if (!decode(m, p)) return;
        if (type == MsgType::NicknameChanged) {
            for (auto& x : room.players)
                if (x.actorNumber == p.actor) x.nickName = std::string(p.nickname);
            return;
        }
        room.players.push_back({p.actor, std::string(p.nickname), false, false, false});
        // Listeners get a copy, because a callback that changes room.players would leave a
        // reference into the vector dangling.
        NetPlayer copy = room.players.back();
        notify([&](NetListener& l) { l.onPlayerEnteredRoom(copy); });
        return;
    }
    ActorMsg a;
    if (!decode(m, a)) return;
    auto it = std::find_if(room.players.begin(), room.players.end(),
                           [&](const NetPlayer& p) { return p.actorNumber == a.actor; });
    if (it == room.players.end()) return;
    if (type == MsgType::PlayerLeft) {
        NetPlayer copy = *it;
        room.players.erase(it);
        notify([&](NetListener& l) { l.onPlayerLeftRoom(copy); });
        return;
    }
    it->isInactive = type == MsgType::PlayerInactive;
    NetPlayer copy = *it;
    if (copy.isInactive) notify([&](NetListener& l) { l.onPlayerInactive(copy); });
    else notify([&](NetListener& l) { l.onPlayerReturned(copy); });
}

void NetClient::onMasterChanged(Bytes m) {
    ActorMsg a;
    if (!seated() || !decode(m, a)) return;
    room.masterClientId = a.actor;
    // The flag is recomputed for the whole list, which clears it on the former master in the same
    // pass.
    for (auto& p : room.players) p.isMasterClient = p.actorNumber == a.actor;
    const NetPlayer* p = room.player(a.actor);
    if (!p) return;
    NetPlayer copy = *p;
    notify([&](NetListener& l) { l.onMasterClientSwitched(copy); });
}

NetClient::After NetClient::onSceneLoaded(Bytes m) {
    SceneMsg s;
    if (!seated() || !decode(m, s)) return After::Continue;
    room.sceneIndex = s.index;
    // Unlike the join, this does not compare with the active scene, so loading the same index
    // again still counts as a load.
    if (automaticallySyncScene) awaitScene(s.index);
    return awaitingScene >= 0 ? After::Pause : After::Continue;
}

void NetClient::onInstantiated(Bytes m) {
    CopyMsg c;
    if (!seated() || !decode(m, c)) return;
    // Counted whether or not the copy exists here or its template can be built: the tally follows
    // what the server sent, not what was created.
    if (resyncLeft > 0) {
        --resyncLeft;
        resyncSeen.push_back(c.viewId);
    }
    // After a rejoin the client still has its earlier copies; those are kept as they are instead
    // of being built twice.
    if (!findView(c.viewId)) {
        NetValues data;
        if (!decodeValues(c.data, data)) warn("creation data of view " + std::to_string(c.viewId) + " unreadable");
        PendingCopy pc{c.viewId, c.owner, c.templateName, &data, c.group,
                       {c.position.x, c.position.y, c.position.z},
                       glm::quat(c.rotation.w, c.rotation.x, c.rotation.y, c.rotation.z)};
        if (!build(pc)) warn("no template named \"" + std::string(c.templateName) + "\" for a networked copy");
    }
    // A non-empty resyncSeen tells the last message of a resync from an ordinary creation later
    // on, when resyncLeft is 0 as well but nothing was recorded.
    if (resyncLeft == 0 && !resyncSeen.empty()) finishResync();
}

// Reconciles the copies kept through an outage with the ids the server listed. Suppose views 5
// (ours), 6 and 8 (others') are here and the server listed only 6: 5 is announced again, 6 stays
// and 8 is destroyed. After a first join there is nothing to compare, so the list is just cleared.
void NetClient::finishResync() {
    if (!rejoining) {
        resyncSeen.clear();
        return;
    }
    rejoining = false;
    auto seen = [&](std::uint32_t id) { return std::find(resyncSeen.begin(), resyncSeen.end(), id) != resyncSeen.end(); };
    // Collected first and handled after the loop, since forgetView erases from views and would
    // invalidate the iterator of the running loop.
    std::vector<NetworkView*> gone, lost;
    for (auto& [id, view] : views) {
        if (view->isSceneView() || seen(id)) continue;
        if (view->ownerActor == actor) lost.push_back(view); // ours, and the room forgot it: tell it again
        else gone.push_back(view);                           // someone else's that went while we were away
    }
    for (NetworkView* v : gone) {
        forgetView(*v);
        v->object().destroy();
    }
    for (NetworkView* v : lost) {
        valueScratch.clear();
        ByteWriter w(valueScratch);
        encodeValues(w, v->instantiationData);
        // The copy is announced where it stands now, not where it was first created, with its old
        // view id and creation data.
        glm::vec3 p = v->transform().position();
        glm::quat q = v->transform().rotation();
        write(out, MsgType::Instantiate,
              CopyMsg{v->viewId, 0, v->templateName, {p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, v->group, valueScratch});
        sendNow();
    }
    resyncSeen.clear();
}

void NetClient::onDestroyed(Bytes m) {
    ViewMsg v;
    if (!decode(m, v)) return;
    if (NetworkView* view = findView(v.viewId)) {
        // Forgotten before the object is destroyed, so that viewGone finds no entry and does not
        // send a Destroy back to the server.
        forgetView(*view);
        view->object().destroy();
    }
}

void NetClient::onRpcCall(Bytes m) {
    RpcMsg call;
    if (!seated() || !decode(m, call)) return;
    NetworkView* view = findView(call.viewId);
    if (!view) return warn("remote call " + std::string(call.method) + " for view " + std::to_string(call.viewId) +
                           ", which is not here");
    if (!decodeValues(call.args, argsScratch)) return warn("arguments of " + std::string(call.method) + " unreadable");
    std::string method(call.method); // the handler may end the link, and the packet with it
    if (!view->dispatch(method, RpcInfo{call.sender}, argsScratch))
        warn("no handler for remote call " + method + " on view " + std::to_string(call.viewId));
}

void NetClient::onPoseBatch(Bytes m) {
    PoseBatchView batch;
    if (!seated() || !decode(m, batch)) return;
    // One arrival time serves the whole batch, as its records came in together.
    std::int64_t now = nowUs();
    for (std::size_t i = 0; i < batch.count(); ++i) {
        PoseRecord p = batch.at(i);
        NetworkView* view = findView(p.viewId);
        // Poses are only queued here; applyPoses moves the copies later. Our own copies are
        // skipped because this client decides their pose, and records for unknown views are
        // dropped.
        if (view && !view->isMine()) view->poses().push(p, now);
    }
}

void NetClient::onRedirect(Bytes m) {
    RedirectMsg r;
    if (clientState != ClientState::Joining || !decode(m, r)) return;
    // Copied out of the message before openLink replaces the link it came over.
    std::string where(r.address), name(r.room);
    // Three redirects are followed; the fourth makes the count 4 and fails the join, which stops
    // servers that point at one another from keeping the client busy forever.
    if (++redirects > 3) {
        clientState = ClientState::Connected;
        std::string text = "room " + name + " could not be found: sent on too often";
        notify([&](NetListener& l) { l.onJoinRoomFailed(NetError::RoomNotFound, text); });
        return;
    }
    address = where;
    // Makes onWelcome on the new link send the join by itself, once the state is Connecting.
    pendingRoom = name;
    clientState = ClientState::Connecting;
    deadlineMs = nowMs() + config.connectTimeoutMs;
    if (!openLink(address)) fail(DisconnectCause::ServerUnreachable, "cannot reach " + address + " for room " + name);
}

} // namespace engine::net
