// The room logic's answers to each request a client may make.
#include <sys/random.h>

#include <algorithm>

#include "engine/net/room/room_service.hpp"

namespace engine::net {

namespace {

// Plain ASCII ranges, so the answer does not depend on the locale: "room-7" passes, "room 7" and
// an empty name do not.
bool validRoomName(std::string_view s) {
    if (s.empty() || s.size() > limits::nameLength) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// Nicknames are shown to other players: control characters never reach them.
std::string cleanNickname(std::string_view s) {
    // The cast to unsigned matters: where char is signed, UTF-8 bytes from 0x80 up would be
    // negative and be dropped as control characters. "a", tab, "b" becomes "ab", and a name of
    // control characters alone becomes empty.
    std::string r;
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) r.push_back(c);
    return r;
}

bool validTemplate(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x20; });
}

// Seat tokens prove a seat on a rejoin: they come from the system's random source, not from the room
// logic's generator, whose outputs a player sees (room ids) and could learn to predict.
std::uint64_t seatToken() {
    std::uint64_t t = 0;
    // Draws again after a failed or short read, and also when the value is 0, so no seat gets the
    // token 0.
    while (getrandom(&t, sizeof t, 0) != static_cast<ssize_t>(sizeof t) || t == 0) {
    }
    return t;
}

std::string quoted(std::string_view s) {
    std::string r;
    r.reserve(s.size() + 2);
    r.push_back('"');
    r.append(s);
    r.push_back('"');
    return r;
}

} // namespace

// The common gate of the in-room requests: decodes into msg, then checks for a room, then for the
// master role. An empty masterRefusal lets any member through. On null the client has already been
// answered, so the caller just returns. A request outside a room gets a notice, one that needs the
// master role counts as a violation.
template <class Msg> Room* RoomService::roomRequest(Peer& p, Bytes m, Msg& msg, std::string_view masterRefusal) {
    if (!decode(m, msg)) {
        malformed(p);
        return nullptr;
    }
    if (!p.room) {
        notice(p, NetError::NotInRoom, "Not in a room");
        return nullptr;
    }
    if (!masterRefusal.empty() && p.room->master != p.actor) {
        violation(p, NetError::NotMaster, masterRefusal);
        return nullptr;
    }
    return p.room;
}

void RoomService::onHello(Peer& p, Bytes m) {
    HelloMsg h;
    if (!decode(m, h)) return malformed(p);
    // Checked before anything is stored: a peer with another protocol is dropped without being
    // marked welcomed.
    if (h.protocol != protocolVersion)
        return dropPeer(p, NetError::ProtocolMismatch,
                        "This server speaks protocol " + std::to_string(protocolVersion) + " and the game speaks " +
                            std::to_string(h.protocol) + ": update the game or the server");
    p.welcomed = true;
    p.gameVersion = h.gameVersion;
    // The cleaned name stays with the peer, and onCreate and onJoin copy it into the seat, so they
    // need not clean it again.
    p.nickname = cleanNickname(h.nickname);
    WelcomeMsg w;
    w.protocol = protocolVersion;
    w.serverId = instanceId;
    w.playerTtlMs = config.playerTtlMs;
    // The list stops at limits::masterOnlyMethods entries even if the configuration names more.
    for (std::size_t i = 0; i < config.masterOnlyMethods.size() && i < limits::masterOnlyMethods; ++i)
        w.masterOnly.push_back(config.masterOnlyMethods[i]);
    write(out, w);
    sendTo(p.id);
}

// Checks run from cheap to binding: the directory is asked last, so a refusal for rate, capacity
// or a bad name leaves no claim behind that would have to be released.
void RoomService::onCreate(Peer& p, Bytes m, std::int64_t now) {
    CreateRoomMsg c;
    if (!decode(m, c)) return malformed(p);
    if (p.room) return refuseOp(p, NetOp::CreateRoom, NetError::AlreadyInRoom, "Already in room " + p.room->name);
    if (!p.joins.take(now, config.joinsPerSecond, config.joinBurst))
        return refuseOp(p, NetOp::CreateRoom, NetError::RateLimited, "Too many room requests: wait a few seconds");
    if (rooms.size() >= config.maxRooms || crowded())
        return refuseOp(p, NetOp::CreateRoom, NetError::ServerFull, "Server full: no room for another room");
    std::string name(c.name);
    if (!name.empty() && !validRoomName(name))
        return refuseOp(p, NetOp::CreateRoom, NetError::BadName,
                        "A room name is 1 to 32 letters, digits, '-' or '_'");
    // Starting at Taken lets the loop run its first round. It draws up to 20 names and stops early
    // at Claimed or Down; if the last is taken too, the refusal below names that one. A name the
    // client chose gets a single try.
    RoomDirectory::Claim claim = RoomDirectory::Claim::Taken;
    if (name.empty()) {
        for (int tries = 0; tries < 20 && claim == RoomDirectory::Claim::Taken; ++tries) {
            name = drawRoomName();
            claim = directory.claim(name);
        }
    } else {
        claim = directory.claim(name);
    }
    if (claim == RoomDirectory::Claim::Down)
        return refuseOp(p, NetOp::CreateRoom, NetError::DirectoryDown, "The room directory cannot be reached");
    if (claim == RoomDirectory::Claim::Taken)
        return refuseOp(p, NetOp::CreateRoom, NetError::RoomExists, "A room named " + quoted(name) + " exists");
    auto room = std::make_unique<Room>();
    room->name = name;
    room->gameVersion = p.gameVersion;
    // The minimum is taken before narrowing to 8 bits, so a large request is capped rather than
    // wrapped. 0 stays 0, which onJoin reads as limits::playersPerRoom.
    room->maxPlayers = static_cast<std::uint8_t>(std::min<std::size_t>(c.maxPlayers, limits::playersPerRoom));
    room->flags = c.flags & (room_flag::open | room_flag::visible);
    // The reference is taken before the pointer moves into the map; the room itself stays where it
    // is on the heap.
    Room& r = *room;
    rooms.emplace(name, std::move(room));
    counters.rooms = rooms.size();
    log("room " + name + " created by " + quoted(p.nickname) + ", max players " + std::to_string(r.maxPlayers));
    Member mem;
    // Numbers only count up, so a newcomer does not get the number of a player who left.
    mem.actor = r.nextActor++;
    mem.peer = p.id;
    mem.nickname = p.nickname;
    mem.token = seatToken();
    r.members.push_back(std::move(mem));
    r.master = r.members.back().actor;
    seat(p, r, r.members.back(), false);
}

void RoomService::onJoin(Peer& p, Bytes m, std::int64_t now) {
    JoinRoomMsg j;
    if (!decode(m, j)) return malformed(p);
    if (p.room) return refuseOp(p, NetOp::JoinRoom, NetError::AlreadyInRoom, "Already in room " + p.room->name);
    // Ids are short: without a bound on attempts they could be found by trying them all.
    if (!p.joins.take(now, config.joinsPerSecond, config.joinBurst))
        return refuseOp(p, NetOp::JoinRoom, NetError::RateLimited, "Too many join attempts: wait a few seconds");
    auto it = rooms.find(j.name);
    if (it == rooms.end()) {
        // Only a well-formed name is looked up in the directory; others go straight to the
        // refusal.
        if (validRoomName(j.name)) {
            auto where = directory.locate(j.name);
            // If the directory names this very server although the room is not here, a redirect
            // would send the client back in a circle, so it gets RoomNotFound instead.
            if (where && *where != directory.selfAddress()) {
                write(out, RedirectMsg{*where, j.name});
                return sendTo(p.id);
            }
        }
        return refuseOp(p, NetOp::JoinRoom, NetError::RoomNotFound, "No room named " + quoted(j.name));
    }
    Room& r = *it->second;
    if (r.gameVersion != p.gameVersion)
        return refuseOp(p, NetOp::JoinRoom, NetError::GameVersionMismatch,
                        "Room " + r.name + " plays game version " + quoted(r.gameVersion) + ", this game is " +
                            quoted(p.gameVersion));
    if (!(r.flags & room_flag::open))
        return refuseOp(p, NetOp::JoinRoom, NetError::RoomClosed, "Room " + r.name + " is closed");
    // Inactive members still sit in the list and count: with maxPlayers 4, three active players
    // and one inactive one make the room full.
    std::size_t cap = r.maxPlayers ? r.maxPlayers : limits::playersPerRoom;
    if (r.members.size() >= cap)
        return refuseOp(p, NetOp::JoinRoom, NetError::RoomFull, "Room " + r.name + " is full");
    Member mem;
    mem.actor = r.nextActor++;
    mem.peer = p.id;
    mem.nickname = p.nickname;
    mem.token = seatToken();
    r.members.push_back(std::move(mem));
    Member& seated = r.members.back();
    // The others are told first, leaving out the newcomer, whose own answer comes from seat at the
    // end.
    write(out, MsgType::PlayerJoined, PlayerMsg{seated.actor, seated.nickname});
    broadcast(r, seated.actor);
    log("room " + r.name + ": actor " + std::to_string(seated.actor) + " " + quoted(seated.nickname) + " joined");
    // Master 0 means that nobody holds the role. The election comes after the newcomer was added,
    // so the list it works on includes that seat.
    if (r.master == 0) electMaster(r);
    seat(p, r, seated, false);
}

// Takes back a seat that is still in the member list, so neither the open flag nor the player
// limit is checked: the seat was counted all along. The actor keeps its number and its token.
void RoomService::onRejoin(Peer& p, Bytes m, std::int64_t now) {
    RejoinRoomMsg j;
    if (!decode(m, j)) return malformed(p);
    if (p.room) return refuseOp(p, NetOp::RejoinRoom, NetError::AlreadyInRoom, "Already in room " + p.room->name);
    if (!p.joins.take(now, config.joinsPerSecond, config.joinBurst))
        return refuseOp(p, NetOp::RejoinRoom, NetError::RateLimited, "Too many join attempts: wait a few seconds");
    auto it = rooms.find(j.name);
    Member* mem = it == rooms.end() ? nullptr : it->second->member(j.actor);
    // An unknown room, an unknown actor and a wrong token get the same answer, so the reply does
    // not tell which one failed.
    if (!mem || mem->token != j.token)
        return refuseOp(p, NetOp::RejoinRoom, NetError::RejoinRefused,
                        "The seat in room " + quoted(j.name) + " is gone");
    Room& r = *it->second;
    // Over a lossy link the client may give its link up before this side does: the seat's token says the
    // old link is the same player's, so it is let go (the others see the player inactive, then back).
    if (!mem->inactive()) {
        // The old peer id is copied first because the seat's link changes on the way. The room
        // logic lets go of the old peer before the transport is told to drop it, as
        // PeerOutput::drop expects.
        const PeerId stale = mem->peer;
        log("room " + r.name + ": actor " + std::to_string(mem->actor) + " is back on a new link");
        peerDisconnected(stale, now);
        output.drop(stale);
    }
    mem->peer = p.id;
    // A returning client that gave no nickname keeps the one its seat had.
    if (!p.nickname.empty()) mem->nickname = p.nickname;
    write(out, MsgType::PlayerReturned, ActorMsg{mem->actor});
    broadcast(r, mem->actor);
    log("room " + r.name + ": actor " + std::to_string(mem->actor) + " returned");
    if (r.master == 0) electMaster(r);
    seat(p, r, *mem, true);
}

void RoomService::onLeave(Peer& p, Bytes m, std::int64_t now) {
    LeaveRoomMsg l;
    if (!decode(m, l)) return malformed(p);
    if (!p.room) return notice(p, NetError::NotInRoom, "Not in a room");
    Room& r = *p.room;
    // The number is saved before the peer is detached, since the seat is still looked up by it
    // below.
    std::uint16_t actor = p.actor;
    p.room = nullptr;
    p.actor = 0;
    if (Member* mem = r.member(actor)) {
        // An inactive seat stays in the list for onRejoin; otherwise the member is removed and its
        // seat is gone.
        if (l.becomeInactive) {
            makeInactive(r, *mem, now);
        } else {
            log("room " + r.name + ": actor " + std::to_string(actor) + " left");
            removeMember(r, actor);
        }
    }
    writeBare(out, MsgType::LeftRoom);
    sendTo(p.id);
    // Has to be last: the room may be gone afterwards, and r with it.
    removeRoomIfEmpty(r);
}

void RoomService::onNickname(Peer& p, Bytes m) {
    NameMsg n;
    if (!decode(m, n)) return malformed(p);
    std::string nick = cleanNickname(n.name);
    // The cleaned names are compared, so a change in control characters alone is not announced.
    // Outside a room the new name is just kept on the peer for the next seat.
    if (nick == p.nickname) return;
    p.nickname = nick;
    if (!p.room) return;
    if (Member* mem = p.room->member(p.actor)) {
        mem->nickname = nick;
        write(out, MsgType::NicknameChanged, PlayerMsg{mem->actor, mem->nickname});
        broadcast(*p.room, p.actor);
    }
}

void RoomService::onRoomFlags(Peer& p, Bytes m) {
    FlagsMsg f;
    Room* room = roomRequest(p, m, f, "Only the master client may change the room");
    if (!room) return;
    Room& r = *room;
    // Setting the flags they already have sends nothing to the room.
    if (r.flags == f.flags) return;
    r.flags = f.flags;
    log("room " + r.name + ": " + ((r.flags & room_flag::open) ? "open" : "closed") + ", " +
        ((r.flags & room_flag::visible) ? "visible" : "hidden"));
    write(out, MsgType::RoomFlags, f);
    broadcast(r, p.actor);
}

void RoomService::onSetMaster(Peer& p, Bytes m) {
    ActorMsg a;
    Room* room = roomRequest(p, m, a, "Only the master client may hand over the role");
    if (!room) return;
    Room& r = *room;
    Member* mem = r.member(a.actor);
    // The role goes only to a player with a live link; an inactive one could not act on it or
    // receive the calls meant for the master.
    if (!mem || mem->inactive()) return notice(p, NetError::NotInRoom, "No active player " + std::to_string(a.actor));
    if (r.master == a.actor) return;
    r.master = a.actor;
    log("room " + r.name + ": master is actor " + std::to_string(r.master));
    write(out, MsgType::MasterChanged, ActorMsg{r.master});
    // Actor 0 leaves nobody out: unlike the other changes, this one also goes back to the player
    // who asked, who learns from it that the role has passed on.
    broadcast(r, 0);
}

// Once the copies are cleared their view ids are free again, and a late pose or destroy for one of
// them finds no copy and is ignored by onPose and onDestroy.
void RoomService::onLoadScene(Peer& p, Bytes m) {
    SceneMsg s;
    Room* room = roomRequest(p, m, s, "Only the master client loads scenes for the room");
    if (!room) return;
    Room& r = *room;
    r.scene = s.index;
    // Copies live in the scene they were made in; the new scene starts without them.
    r.copies.clear();
    log("room " + r.name + ": scene " + std::to_string(s.index));
    write(out, MsgType::SceneLoaded, s);
    broadcast(r, p.actor);
}

void RoomService::onInstantiate(Peer& p, Bytes m) {
    CopyMsg c;
    Room* room = roomRequest(p, m, c);
    if (!room) return;
    if (!validTemplate(c.templateName)) return malformed(p);
    Room& r = *room;
    // A view id carries its owner: each actor has a block of viewsPerActor ids, and the multiples
    // of that number are not given to copies. Clients can thus pick ids themselves without
    // clashing with each other.
    if (ownerOfView(c.viewId) != p.actor || c.viewId % limits::viewsPerActor == 0)
        return violation(p, NetError::NotOwner, "View id " + std::to_string(c.viewId) + " is not this player's");
    if (r.copy(c.viewId)) return violation(p, NetError::NotOwner, "View id " + std::to_string(c.viewId) + " is taken");
    // Two bounds apply: one on the copies of this player, one on those of the whole room.
    std::size_t own = std::count_if(r.copies.begin(), r.copies.end(), [&](const Copy& x) { return x.owner == p.actor; });
    if (own >= limits::copiesPerActor || r.copies.size() >= config.copiesPerRoom)
        return violation(p, NetError::TooMany, "Too many networked copies");
    r.copies.push_back(Copy::from(c, p.actor));
    // Whatever owner the client wrote is replaced by the actor of its link before the message goes
    // on.
    c.owner = p.actor;
    write(out, MsgType::Instantiated, c);
    broadcast(r, p.actor);
}

void RoomService::onDestroy(Peer& p, Bytes m) {
    ViewMsg v;
    Room* room = roomRequest(p, m, v);
    if (!room) return;
    Room& r = *room;
    Copy* c = r.copy(v.viewId);
    // Not a fault: the copy may have gone already, for instance when a scene was loaded while the
    // request was on its way.
    if (!c) return;
    if (c->owner != p.actor) return violation(p, NetError::NotOwner, "Only the owner may destroy a copy");
    // Turns the pointer into an index; this works because copy points into the vector itself.
    r.copies.erase(r.copies.begin() + (c - r.copies.data()));
    write(out, MsgType::Destroyed, v);
    broadcast(r, p.actor);
}

void RoomService::onRpc(Peer& p, Bytes m) {
    RpcMsg call;
    Room* room = roomRequest(p, m, call);
    if (!room) return;
    Room& r = *room;
    // Checked here as well as announced in the welcome, so the rule does not depend on the client
    // keeping it.
    if (r.master != p.actor && isMasterOnly(call.method))
        return violation(p, NetError::NotMaster, "Only the master client may call " + std::string(call.method));
    // The sender is set from the link, so receivers can rely on RpcInfo naming the real caller.
    // The call is then encoded once and the same bytes go to each receiver.
    call.sender = p.actor;
    write(out, MsgType::RpcCall, call);
    // The sender ran the call already, at once; everybody else gets it in the order it came.
    if (call.target == RpcTarget::MasterClient) {
        Member* master = r.member(r.master);
        // Nothing is sent when there is no active master or when the caller is the master itself.
        if (master && !master->inactive() && master->actor != p.actor) {
            sendTo(master->peer);
            ++counters.relayed;
        }
        return;
    }
    for (const Member& mem : r.members)
        if (!mem.inactive() && mem.actor != p.actor) {
            sendTo(mem.peer);
            ++counters.relayed;
        }
}

void RoomService::onPose(Peer& p, Bytes m, std::int64_t now) {
    PoseRecord pose;
    if (!decode(m, pose)) return malformed(p);
    if (!p.room) return; // a pose in flight while leaving is no fault
    Room& r = *p.room;
    Copy* c = r.copy(pose.viewId);
    if (!c) return; // nor is one for a copy just destroyed
    if (c->owner != p.actor) return violation(p, NetError::NotOwner, "Only the owner may move a copy");
    c->position = {pose.position[0], pose.position[1], pose.position[2]};
    c->rotation = {pose.rotation[0], pose.rotation[1], pose.rotation[2], pose.rotation[3]};
    // Members stream at the same rate, so a receiver's batch is complete once it holds one pose from
    // each other member that streams; it then goes at once instead of waiting out the batch delay.
    int streaming = 0;
    for (Member& mem : r.members) {
        // The sender's time is set before the test, so the sender counts as streaming from its
        // first pose on.
        if (mem.actor == p.actor) mem.lastPoseMs = now;
        if (!mem.inactive() && now - mem.lastPoseMs <= static_cast<std::int64_t>(config.poseSilenceMs)) ++streaming;
    }
    // Skips the leading byte of the message; the record behind it is queued as it came, without
    // encoding it again.
    const std::uint8_t* record = m.data() + 1;
    for (const Member& mem : r.members) {
        if (mem.inactive() || mem.actor == p.actor) continue;
        // A receiver gets no pose of its own, so one that streams is taken off the count. With A,
        // B and C streaming, B's batch is complete at 3 - 1 = 2 poses. If C falls silent the count
        // is 2: B then waits for 1, while C, not being in the count, waits for 2.
        bool streams = now - mem.lastPoseMs <= static_cast<std::int64_t>(config.poseSilenceMs);
        if (mem.link) queuePose(*mem.link, record, now, streaming - (streams ? 1 : 0));
    }
}

} // namespace engine::net
