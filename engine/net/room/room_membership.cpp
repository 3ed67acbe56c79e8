// The room logic's seats: taking one, turning inactive, leaving, the master's election, expiry.
#include "engine/net/room/room_service.hpp"

namespace engine::net {

void RoomService::seat(Peer& p, Room& r, Member& mem, bool rejoined) {
    p.room = &r;
    p.actor = mem.actor;
    mem.link = &p; // the peer map's records stay put until erased, and a peer is unseated before that
    RoomJoinedMsg j;
    j.name = r.name;
    j.actor = mem.actor;
    j.token = mem.token;
    j.maxPlayers = r.maxPlayers;
    j.flags = r.flags;
    j.master = r.master;
    j.scene = r.scene;
    j.rejoined = rejoined;
    for (const Member& x : r.members) j.players.push_back({x.actor, x.nickname, x.inactive()});
    j.copyCount = static_cast<std::uint16_t>(r.copies.size());
    write(out, j);
    sendTo(p.id);
    // Copies follow one message each, so that no room's state outgrows a message.
    for (const Copy& c : r.copies) {
        write(out, MsgType::Instantiated, c.message());
        sendTo(p.id);
    }
}

void RoomService::makeInactive(Room& r, Member& mem, std::int64_t now) {
    if (mem.inactive()) return;
    mem.peer = 0;
    mem.link = nullptr;
    mem.inactiveSinceMs = now;
    log("room " + r.name + ": actor " + std::to_string(mem.actor) + " inactive");
    write(out, MsgType::PlayerInactive, ActorMsg{mem.actor});
    broadcast(r, mem.actor);
    if (r.master == mem.actor) electMaster(r);
}

void RoomService::removeMember(Room& r, std::uint16_t actor) {
    for (std::size_t i = 0; i < r.copies.size();) {
        if (r.copies[i].owner != actor) {
            ++i;
            continue;
        }
        write(out, MsgType::Destroyed, ViewMsg{r.copies[i].viewId});
        broadcast(r, actor);
        r.copies.erase(r.copies.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::erase_if(r.members, [&](const Member& m) { return m.actor == actor; });
    write(out, MsgType::PlayerLeft, ActorMsg{actor});
    broadcast(r, actor);
    if (r.master == actor) electMaster(r);
}

void RoomService::electMaster(Room& r) {
    std::uint16_t next = 0;
    for (const Member& m : r.members)
        if (!m.inactive()) {
            next = m.actor; // members are in joining order: the longest-seated active player
            break;
        }
    if (next == r.master) return;
    r.master = next;
    if (next == 0) return; // nobody to tell; the first to come back takes it
    log("room " + r.name + ": master is actor " + std::to_string(next));
    write(out, MsgType::MasterChanged, ActorMsg{next});
    broadcast(r, 0);
}

void RoomService::removeRoomIfEmpty(Room& r) {
    if (!r.members.empty()) return;
    std::string name = r.name;
    log("room " + name + " removed");
    directory.release(name);
    rooms.erase(name);
    counters.rooms = rooms.size();
}

void RoomService::expireSeats(std::int64_t now) {
    std::vector<Room*> emptied;
    for (auto& [name, room] : rooms) {
        Room& r = *room;
        for (std::size_t i = 0; i < r.members.size();) {
            const Member& m = r.members[i];
            if (m.inactive() && now - m.inactiveSinceMs >= static_cast<std::int64_t>(config.playerTtlMs)) {
                log("room " + r.name + ": seat of actor " + std::to_string(m.actor) + " expired");
                removeMember(r, m.actor);
                continue;
            }
            ++i;
        }
        if (r.members.empty()) emptied.push_back(&r);
    }
    for (Room* r : emptied) removeRoomIfEmpty(*r);
}

} // namespace engine::net
