// The room rules, driven message by message: seats, master, copies, calls, poses, refusals, expiry.
#include <algorithm>

#include "room_fixture.hpp"

using namespace kestrune_test;

namespace {

// Feeds a room service one message at a time and checks which peers are told what. Many tests seat
// three players with threeInRoom(), act as one peer and read what the others received. Peer ids
// and actor numbers agree at first but part after a rejoin, when a new peer takes an old actor's
// seat. Time passes only as the tests move now or hand tick() a later moment, which is how seats
// expire and held poses go out.
struct Rooms : RoomFixture {
    // Three players in room "123456": peers 1, 2, 3 are actors 1, 2, 3.
    void threeInRoom() {
        hello(1, "ann");
        hello(2, "bob");
        hello(3, "cid");
        create(1, "123456");
        join(2, "123456");
        join(3, "123456");
    }
    // A new peer, `peer`, asks for the seat of room "123456" that `seat` told of, with `token`.
    void rejoin(PeerId peer, const RoomJoinedMsg& seat, std::uint64_t token) {
        hello(peer, "bob");
        write(buf, RejoinRoomMsg{"123456", seat.actor, token});
        send(peer);
    }
    // It is back in actor 2's seat, with the seat's one copy.
    void expectBackInSeat(PeerId peer) {
        RoomJoinedMsg back = joined(peer);
        EXPECT_TRUE(back.rejoined);
        EXPECT_EQ(back.actor, 2);
        EXPECT_EQ(back.copyCount, 1u);
    }
};

} // namespace

TEST_F(Rooms, ActorsCountFromOneInJoiningOrderAndTheCreatorIsMaster) {
    threeInRoom();
    EXPECT_EQ(joined(1).actor, 1);
    EXPECT_EQ(joined(2).actor, 2);
    RoomJoinedMsg third = joined(3);
    EXPECT_EQ(third.actor, 3);
    EXPECT_EQ(third.master, 1);
    ASSERT_EQ(third.players.size(), 3u);
    EXPECT_EQ(third.players[1].nickname, "bob");
    // One message each for actors 2 and 3; the creator gets none about itself.
    EXPECT_EQ(got(1, MsgType::PlayerJoined).size(), 2u);
}

TEST_F(Rooms, RefusesNamesTakenFullRoomsClosedRoomsAndOtherGameVersions) {
    threeInRoom();
    hello(4, "dan");
    create(4, "123456");
    EXPECT_EQ(lastError(4, MsgType::OpFailed), NetError::RoomExists);
    hello(5, "eve");
    join(5, "123457");
    EXPECT_EQ(lastError(5, MsgType::OpFailed), NetError::RoomNotFound);
    // Peer 4 is in no room after its refused create, so it can take the last of the four seats,
    // which makes the next join meet a full room.
    join(4, "123456");
    EXPECT_TRUE(got(4, MsgType::RoomJoined).size() == 1);
    join(5, "123456");
    EXPECT_EQ(lastError(5, MsgType::OpFailed), NetError::RoomFull);

    hello(6, "fay", "2");
    // The name is free and valid, so the refusal can only be for the room peer 1 is already in.
    create(1, "x");
    EXPECT_EQ(lastError(1, MsgType::OpFailed), NetError::AlreadyInRoom);
    hello(7, "gus");
    create(7, "open1");
    // The room belongs to game version "1", from its creator's greeting, while peer 6 came with
    // "2".
    join(6, "open1");
    EXPECT_EQ(lastError(6, MsgType::OpFailed), NetError::GameVersionMismatch);
    // Zero clears the open flag that create() had set. Peer 5, of the right version, then gets
    // past the version check and is stopped by the closed room.
    write(buf, MsgType::SetRoomFlags, FlagsMsg{0});
    send(7);
    join(5, "open1");
    EXPECT_EQ(lastError(5, MsgType::OpFailed), NetError::RoomClosed);
    create(5, "bad name!");
    EXPECT_EQ(lastError(5, MsgType::OpFailed), NetError::BadName);
}

TEST_F(Rooms, AnEmptyNameDrawsASixDigitId) {
    hello(1, "ann");
    create(1, "");
    std::string name(joined(1).name);
    ASSERT_EQ(name.size(), 6u);
    EXPECT_GE(std::stoi(name), 111111);
    EXPECT_LE(std::stoi(name), 999998);
}

TEST_F(Rooms, MasterHandsOverToTheLongestSeatedActivePlayer) {
    threeInRoom();
    write(buf, LeaveRoomMsg{false});
    send(1);
    EXPECT_EQ(masterSeenBy(2), 2);
    EXPECT_EQ(masterSeenBy(3), 2);
    EXPECT_EQ(got(3, MsgType::PlayerLeft).size(), 1u);
    // The new master may hand the role on; a non-master may not.
    write(buf, MsgType::SetMaster, ActorMsg{3});
    // Sent first by actor 3, who is not master: a notice comes back and the role stays where it
    // is.
    send(3);
    EXPECT_EQ(lastError(3, MsgType::Notice), NetError::NotMaster);
    // The same message, still in buf, now from the master.
    send(2);
    EXPECT_EQ(masterSeenBy(2), 3);
}

TEST_F(Rooms, ALostLinkKeepsTheSeatAndCopiesUntilTheTimeToLive) {
    threeInRoom();
    instantiate(2, 2001);
    // Taken while the link still holds, for the token: a rejoin has to show it.
    RoomJoinedMsg seat = joined(2);
    service->peerDisconnected(2, now);
    EXPECT_EQ(got(1, MsgType::PlayerInactive).size(), 1u);
    // 19 s into a seat's default 20 s, so the tick must leave it alone.
    now += 19000;
    service->tick(now);
    EXPECT_TRUE(got(1, MsgType::PlayerLeft).empty());

    // Back within the time: the same actor, the copy still there.
    rejoin(9, seat, seat.token);
    expectBackInSeat(9);
    EXPECT_EQ(got(1, MsgType::PlayerReturned).size(), 1u);

    // Gone past the time: the seat and its copies go, and a rejoin is refused.
    service->peerDisconnected(9, now);
    // Counted from the second loss: returning ended the first countdown, or the seat would have
    // gone 19 s sooner.
    now += 20000;
    service->tick(now);
    EXPECT_EQ(got(1, MsgType::PlayerLeft).size(), 1u);
    EXPECT_EQ(got(1, MsgType::Destroyed).size(), 1u);
    // The token is the right one, but the seat it belongs to is gone.
    rejoin(10, seat, seat.token);
    EXPECT_EQ(lastError(10, MsgType::OpFailed), NetError::RejoinRefused);
}

// A client may give up a lossy link before the server does: its rejoin, with the seat's token, takes the
// seat from the old link instead of being refused; a wrong token still takes nothing.
TEST_F(Rooms, ARejoinWithTheTokenTakesTheSeatFromALinkTheServerStillHolds) {
    threeInRoom();
    instantiate(2, 2001);
    RoomJoinedMsg seat = joined(2);
    // One off the real token. That nobody sees an inactive player afterwards shows that the failed
    // try left the old link in place.
    rejoin(8, seat, seat.token + 1);
    EXPECT_EQ(lastError(8, MsgType::OpFailed), NetError::RejoinRefused);
    EXPECT_TRUE(got(1, MsgType::PlayerInactive).empty());

    rejoin(9, seat, seat.token);
    expectBackInSeat(9);
    // The others see the seat go inactive and return, just as if the server had noticed the loss
    // itself.
    EXPECT_EQ(got(1, MsgType::PlayerInactive).size(), 1u);
    EXPECT_EQ(got(1, MsgType::PlayerReturned).size(), 1u);
    EXPECT_EQ(std::count(output.dropped.begin(), output.dropped.end(), 2u), 1) << "the old link is let go";
    // The seat's moves come from the new link now; the old one is no member.
    service->peerDisconnected(2, now);
    // Still one: the old link's end no longer touches the seat, which peer 9 holds now.
    EXPECT_EQ(got(1, MsgType::PlayerInactive).size(), 1u);
}

TEST_F(Rooms, ARejoinNeedsTheSeatsToken) {
    threeInRoom();
    service->peerDisconnected(2, now);
    hello(9, "mallory");
    // The seat is waiting and the actor number is right, so the token alone is at fault.
    write(buf, RejoinRoomMsg{"123456", 2, 12345});
    send(9);
    EXPECT_EQ(lastError(9, MsgType::OpFailed), NetError::RejoinRefused);
}

TEST_F(Rooms, TheMasterGoingInactiveHandsOverAndARoomOfNobodyCloses) {
    threeInRoom();
    service->peerDisconnected(1, now);
    // The role moves on at once, although actor 1 still has a seat and could return.
    EXPECT_EQ(masterSeenBy(2), 2);
    write(buf, LeaveRoomMsg{false});
    send(2);
    // Peer 3 leaves with the same message, so only the inactive seat keeps the room alive.
    send(3);
    EXPECT_NE(service->findRoom("123456"), nullptr); // actor 1's seat still waits
    now += 21000;
    service->tick(now);
    EXPECT_EQ(service->findRoom("123456"), nullptr);
    // The directory entry has to go with the room, or the name would still be looked up to a room
    // that has ended.
    EXPECT_EQ(directory.locate("123456"), std::nullopt);
}

TEST_F(Rooms, RemoteCallsReachEveryoneButTheSenderInOrderWithTheSendersActor) {
    threeInRoom();
    // Drops what seating the players produced, so the counts below start from zero.
    clearSent();
    rpc(2, "CheckPlayerReward", 2001);
    rpc(2, "CheckFinishStatus", 2001);
    for (PeerId p : {1u, 3u}) {
        auto calls = got(p, MsgType::RpcCall);
        ASSERT_EQ(calls.size(), 2u);
        RpcMsg a, b;
        ASSERT_TRUE(decode(calls[0].bytes, a));
        ASSERT_TRUE(decode(calls[1].bytes, b));
        EXPECT_EQ(a.method, "CheckPlayerReward");
        EXPECT_EQ(b.method, "CheckFinishStatus");
        // The helper sent 0 as the sender, so the 2 was put in by the service from the peer's
        // seat.
        EXPECT_EQ(a.sender, 2);
    }
    // The sender is left out because a client runs its own call itself; an echo would run it
    // twice.
    EXPECT_TRUE(got(2, MsgType::RpcCall).empty());
}

TEST_F(Rooms, MasterOnlyCallsAndRoomChangesAreRefusedFromOthers) {
    threeInRoom();
    clearSent();
    for (const char* m : {"SelectTrack", "StartGame"}) {
        // Refused by method name: another method from the same actor goes through in the test
        // above.
        rpc(2, m);
        EXPECT_EQ(lastError(2, MsgType::Notice), NetError::NotMaster) << m;
    }
    write(buf, MsgType::SetRoomFlags, FlagsMsg{0});
    send(2);
    write(buf, MsgType::LoadScene, SceneMsg{8});
    send(2);
    EXPECT_TRUE(got(1, MsgType::RpcCall).empty());
    EXPECT_TRUE(got(1, MsgType::RoomFlags).empty());
    EXPECT_TRUE(got(1, MsgType::SceneLoaded).empty());
    // The same call from the master passes, so it was the caller and not the method that was
    // refused.
    rpc(1, "StartGame");
    EXPECT_EQ(got(2, MsgType::RpcCall).size(), 1u);
}

TEST_F(Rooms, OnlyTheOwnerMovesOrDestroysACopy) {
    threeInRoom();
    instantiate(2, 1001); // actor 2 may not take actor 1's ids
    EXPECT_EQ(lastError(2, MsgType::Notice), NetError::NotOwner);
    // The refused attempt must not have used up the id, which its rightful owner takes here.
    instantiate(1, 1001);
    clearSent();
    pose(2, 1001);
    write(buf, MsgType::Destroy, ViewMsg{1001});
    send(2);
    // Long enough for a held pose to be sent, so an empty list means that it was refused and not
    // merely late.
    now += 100;
    service->tick(now);
    EXPECT_TRUE(got(3, MsgType::PoseBatch).empty());
    EXPECT_TRUE(got(3, MsgType::Destroyed).empty());
    // The buffer still holds the Destroy message; from the owner it works.
    send(1);
    EXPECT_EQ(got(3, MsgType::Destroyed).size(), 1u);
}

TEST_F(Rooms, LateJoinersGetTheCopiesWithTheirData) {
    hello(1, "ann");
    create(1, "r1");
    NetValues data{std::string("Zed"), std::int32_t(4)};
    std::vector<std::uint8_t> enc;
    ByteWriter w(enc);
    ASSERT_TRUE(encodeValues(w, data));
    // The values travel as encoded bytes with the copy, and the owner is sent as 0, to be filled
    // in by the service as actor 1.
    write(buf, MsgType::Instantiate, CopyMsg{1001, 0, "Jeep", {1, 0, 2}, {0, 1, 0, 0}, 0, enc});
    send(1);
    hello(2, "bob");
    join(2, "r1");
    EXPECT_EQ(joined(2).copyCount, 1u);
    CopyMsg c;
    ASSERT_TRUE(decode(last(2, MsgType::Instantiated).bytes, c));
    EXPECT_EQ(c.owner, 1);
    EXPECT_EQ(c.templateName, "Jeep");
    NetValues back;
    ASSERT_TRUE(decodeValues(c.data, back));
    EXPECT_EQ(back, data);
}

TEST_F(Rooms, PosesGoInOnePacketPerPeerOnceARoundIsInOrAfterTheBatchDelay) {
    threeInRoom();
    instantiate(1, 1001);
    instantiate(2, 2001);
    instantiate(3, 3001);
    auto round = [&](std::vector<PeerId> who) {
        // Peer 2 moves view 2001, for example, matching the ids made above.
        for (PeerId p : who) pose(p, p * 1000 + 1);
    };
    round({1, 2, 3}); // everybody starts streaming
    now += service->settings().poseBatchDelayMs;
    service->tick(now);
    clearSent();

    now += 50;
    round({1, 2});
    // Actor 3 has the round of the other two at once, with no tick; actor 1 still waits for actor 3.
    auto batches = got(3, MsgType::PoseBatch);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].channel, Channel::Pose);
    PoseBatchView v;
    ASSERT_TRUE(decode(batches[0].bytes, v));
    // Two and not three: a peer's own pose is left out of its batch.
    ASSERT_EQ(v.count(), 2u);
    EXPECT_EQ(v.at(0).viewId, 1001u);
    EXPECT_EQ(v.at(1).viewId, 2001u);
    EXPECT_TRUE(got(1, MsgType::PoseBatch).empty());
    // Actor 3's pose was the one missing for actors 1 and 2, so both batches leave without a tick.
    round({3});
    EXPECT_EQ(got(1, MsgType::PoseBatch).size(), 1u);
    EXPECT_EQ(got(2, MsgType::PoseBatch).size(), 1u);

    // Actor 3 skips a round: actor 1's batch holds actor 2's pose until the delay is out.
    clearSent();
    now += 50;
    round({1, 2});
    // Only the tick is given a later time and now stays put: one millisecond short of the delay
    // nothing goes, and at the delay the batch does.
    service->tick(now + service->settings().poseBatchDelayMs - 1);
    EXPECT_TRUE(got(1, MsgType::PoseBatch).empty());
    service->tick(now + service->settings().poseBatchDelayMs);
    batches = got(1, MsgType::PoseBatch);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_TRUE(decode(batches[0].bytes, v));
    ASSERT_EQ(v.count(), 1u); // actor 1 gets actor 2's pose only
    EXPECT_EQ(v.at(0).viewId, 2001u);

    // Silent for long, actor 3 no longer counts: the rounds of 1 and 2 go at once again.
    for (int i = 0; i < 8; ++i) {
        // Eight rounds of 50 ms make 400 ms without a pose from actor 3.
        now += 50;
        round({1, 2});
        service->tick(now);
    }
    clearSent();
    now += 50;
    round({1, 2});
    EXPECT_EQ(got(1, MsgType::PoseBatch).size(), 1u);
    EXPECT_EQ(got(2, MsgType::PoseBatch).size(), 1u);
    // Actor 3 no longer holds up the others, but it still receives their poses.
    EXPECT_EQ(got(3, MsgType::PoseBatch).size(), 1u);
}

TEST_F(Rooms, ACrowdedServerRefusesNewRoomsAndPacksTwoRoundsAPacketUntilItRecovers) {
    threeInRoom();
    for (PeerId p : {1u, 2u, 3u}) instantiate(p, p * 1000 + 1);
    auto round = [&] {
        now += 50;
        for (PeerId p : {1u, 2u, 3u}) pose(p, p * 1000 + 1);
    };
    round();
    // Sends out what the first round left waiting, so the rounds counted later start with nothing
    // held.
    service->tick(now + service->settings().poseBatchDelayMs);
    clearSent();

    service->setCrowded(true);
    EXPECT_EQ(logLines.back(), "crowded: new rooms refused, poses two rounds a packet");
    hello(4, "dan");
    create(4, "r2");
    EXPECT_EQ(lastError(4, MsgType::OpFailed), NetError::ServerFull);
    join(4, "123456"); // the rooms it holds go on, newcomers to them included
    // Peer 4 never sends a pose, so the rounds below do not wait for it.
    EXPECT_EQ(got(4, MsgType::RoomJoined).size(), 1u);
    round();
    EXPECT_TRUE(got(1, MsgType::PoseBatch).empty());
    round();
    for (PeerId p : {1u, 2u, 3u}) {
        auto batches = got(p, MsgType::PoseBatch);
        ASSERT_EQ(batches.size(), 1u) << "peer " << p;
        PoseBatchView v;
        ASSERT_TRUE(decode(batches[0].bytes, v));
        // Two other players over two rounds give four poses in the one packet.
        EXPECT_EQ(v.count(), 4u) << "peer " << p;
    }

    service->setCrowded(false);
    EXPECT_EQ(logLines.back(), "no longer crowded");
    clearSent();
    round();
    // One round is again enough for a packet.
    for (PeerId p : {1u, 2u, 3u}) EXPECT_EQ(got(p, MsgType::PoseBatch).size(), 1u) << "peer " << p;
    create(4, "r2"); // peer 4 is in a room: the refusal is no longer for a full server
    EXPECT_EQ(lastError(4, MsgType::OpFailed), NetError::AlreadyInRoom);
    hello(5, "eve");
    create(5, "r3");
    EXPECT_EQ(got(5, MsgType::RoomJoined).size(), 1u);
}

TEST_F(Rooms, JoinAttemptsAreRateLimitedPerPeer) {
    hello(1, "ann");
    create(1, "r1");
    hello(2, "guesser");
    int refusedForRate = 0;
    for (int i = 0; i < 20; ++i) {
        // None of these rooms exists, so an attempt within the limit ends as not found and only
        // those beyond it as rate limited.
        join(2, std::to_string(200000 + i));
        if (lastError(2, MsgType::OpFailed) == NetError::RateLimited) ++refusedForRate;
    }
    // The clock stands still, so nothing refills between the tries and at most 6 of the 20 get
    // through.
    EXPECT_GE(refusedForRate, 14);
    now += 10000; // the bucket refills
    join(2, "r1");
    EXPECT_EQ(got(2, MsgType::RoomJoined).size(), 1u);
}

TEST_F(Rooms, FloodsAndMalformedMessagesDropThePeerNotTheServer) {
    threeInRoom();
    buf = {0xEE, 1, 2, 3};
    // Runs one past the limit, and the single drop expected below shows that the limit itself is
    // still tolerated.
    for (int i = 0; i <= service->settings().malformedLimit; ++i) send(3);
    ASSERT_EQ(output.dropped.size(), 1u);
    EXPECT_EQ(output.dropped[0], 3u);
    // To the room, a dropped peer is like a lost link: its seat goes inactive and is not given up
    // at once.
    EXPECT_EQ(got(1, MsgType::PlayerInactive).size(), 1u);

    RoomServiceSettings s;
    s.messageBurst = 10;
    // With now unchanged nothing refills: about ten messages pass, and five of the some twenty
    // that follow are enough for the drop.
    s.messagesPerSecond = 1;
    s.violationLimit = 5;
    makeService(s);
    hello(4, "flood");
    for (int i = 0; i < 30; ++i) rpc(4, "x"); // not in a room: notices, then rate refusals
    // Looks at the last drop only, since the list still holds peer 3 from the first half.
    EXPECT_EQ(output.dropped.back(), 4u);
}

TEST_F(Rooms, AClientOfAnotherProtocolIsRefusedWithAClearReason) {
    // Does not use hello(), which would send the right protocol version.
    service->peerConnected(1);
    write(buf, HelloMsg{static_cast<std::uint16_t>(protocolVersion + 1), "1", "old"});
    send(1);
    RefusalMsg r;
    ASSERT_TRUE(decode(last(1, MsgType::Refused).bytes, r));
    EXPECT_EQ(r.code, NetError::ProtocolMismatch);
    EXPECT_NE(r.text.find("protocol"), std::string_view::npos);
    EXPECT_EQ(output.dropped.size(), 1u);
}

TEST_F(Rooms, PastMaxRoomsNewRoomsAreRefusedAndThePeersStay) {
    RoomServiceSettings s;
    s.maxRooms = 1;
    makeService(s);
    hello(1, "ann");
    create(1, "r1");
    hello(2, "bob");
    create(2, "r2");
    EXPECT_EQ(lastError(2, MsgType::OpFailed), NetError::ServerFull);
    // Being refused a new room costs the peer nothing: it is still connected and may join an
    // existing one.
    join(2, "r1");
    EXPECT_EQ(got(2, MsgType::RoomJoined).size(), 1u);
    EXPECT_TRUE(output.dropped.empty());
}

TEST_F(Rooms, ARoomWideSceneLoadReachesTheOthersAndLateJoiners) {
    threeInRoom();
    write(buf, MsgType::LoadScene, SceneMsg{8});
    send(1);
    SceneMsg s;
    ASSERT_TRUE(decode(last(2, MsgType::SceneLoaded).bytes, s));
    EXPECT_EQ(s.index, 8);
    hello(4, "dan");
    join(4, "123456");
    // A late joiner gets the scene with the answer to its join, since the load was announced
    // before it came.
    EXPECT_EQ(joined(4).scene, 8);
    EXPECT_FALSE(logLines.empty());
}
