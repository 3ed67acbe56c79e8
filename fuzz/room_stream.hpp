// A stream of events from several fake peers, played into the room logic: the input of the room fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrune_fuzz {

// Each event: a head byte (peer 0-7 in bits 0-2, kind in bits 3-4: message, connect, disconnect,
// tick; bit 5: pose channel, or on a tick the host's crowding turned over), a byte of milliseconds
// to advance, and for a message a 16-bit length and the bytes. Whatever the bytes, the room logic must neither crash nor break its rules.
void playRoomStream(std::span<const std::uint8_t> input);

// Writes events in that form, for seeds.
struct StreamWriter {
    std::vector<std::uint8_t> bytes;
    void connect(int peer) { head(peer, 1, false, 0); }
    void disconnect(int peer) { head(peer, 2, false, 0); }
    void tick(int ms) { head(0, 3, false, ms); }
    void turnCrowding(int ms) { head(0, 3, true, ms); }
    void message(int peer, const std::vector<std::uint8_t>& m, bool pose = false, int ms = 1);

private:
    void head(int peer, int kind, bool pose, int ms);
};

// A few plausible sessions (hello, rooms, calls, copies, poses, leaving) to start from.
std::vector<std::vector<std::uint8_t>> seedStreams();

} // namespace kestrune_fuzz
