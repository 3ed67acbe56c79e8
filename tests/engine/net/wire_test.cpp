// The wire's messages: what is written decodes back, and what is cut or padded does not.
#include <gtest/gtest.h>

#include "engine/net/wire/messages.hpp"

using namespace engine::net;

// Messages are encoded into a byte vector and decoded from it again, which holds writer and reader
// to each other. The hello test alone starts from bytes spelled out by hand. Refusals come back as
// false, so the limit and truncation tests need no exceptions.
TEST(Wire, ValuesRoundTripEveryKind) {
    NetValues v{std::monostate{}, true, std::int32_t(-7), 2.5f, std::string("Zed"), NetVec3{1, 2, 3},
                NetQuat{0, 0, 0, 1}};
    std::vector<std::uint8_t> b;
    ByteWriter w(b);
    ASSERT_TRUE(encodeValues(w, v));
    NetValues back;
    ASSERT_TRUE(decodeValues(b, back));
    EXPECT_EQ(back, v);
    ByteReader r(b);
    // Skipping has to walk the same bytes as decoding; a kind it measured wrongly would change
    // this length.
    EXPECT_EQ(skipValues(r).size(), b.size());
}

TEST(Wire, ValueListsOverTheLimitsAreRefused) {
    std::vector<std::uint8_t> b;
    ByteWriter w(b);
    EXPECT_FALSE(encodeValues(w, NetValues(limits::valueCount + 1)));
    b.clear();
    EXPECT_FALSE(encodeValues(w, NetValues{std::string(limits::stringValue + 1, 'x')}));
}

TEST(Wire, EveryTruncationOfAMessageFailsToDecode) {
    std::vector<std::uint8_t> b;
    write(b, MsgType::Rpc, RpcMsg{0, 1001, "SelectTrack", RpcTarget::All, std::span(emptyValues)});
    RpcMsg m;
    ASSERT_TRUE(decode(b, m));
    EXPECT_EQ(m.method, "SelectTrack");
    // Starts at the empty buffer and stops one byte short of the whole message.
    for (std::size_t n = 0; n < b.size(); ++n)
        EXPECT_FALSE(decode(std::span(b.data(), n), m)) << "cut at " << n;
    b.push_back(0);
    EXPECT_FALSE(decode(b, m)) << "a trailing byte";
}

TEST(Wire, RoomStateRoundTrips) {
    RoomJoinedMsg j;
    j.name = "123456";
    j.actor = 2;
    // Wider than 32 bits: a token cut to that size would come back as 0xBEEFCAFE.
    j.token = 0xDEADBEEFCAFEull;
    j.master = 1;
    j.scene = 8;
    j.players = {{1, "ann", false}, {2, "bob", true}};
    j.copyCount = 3;
    std::vector<std::uint8_t> b;
    write(b, j);
    RoomJoinedMsg back;
    ASSERT_TRUE(decode(b, back));
    EXPECT_EQ(back.token, j.token);
    ASSERT_EQ(back.players.size(), 2u);
    EXPECT_EQ(back.players[1].nickname, "bob");
    EXPECT_TRUE(back.players[1].inactive);
    EXPECT_EQ(back.copyCount, 3);
}

TEST(Wire, AHelloOfAnotherProtocolStillShowsItsVersion) {
    // Unlike the Rpc test's extra byte, the bytes after the 9 don't fail the decode.
    std::vector<std::uint8_t> b = {static_cast<std::uint8_t>(MsgType::Hello), 9, 0, 0xFF};
    HelloMsg h;
    ASSERT_TRUE(decode(b, h));
    EXPECT_EQ(h.protocol, 9);
}
