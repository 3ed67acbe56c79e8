// The room fuzzer's entry point, briefly: its seeds, then seeded random mutations of them.
#include <gtest/gtest.h>

#include <random>

#include "fuzz/room_stream.hpp"

// Plays each seed stream as it is, then 20000 copies with one to eight random byte edits. No
// result is read here, so a broken rule has to make itself known from within playRoomStream.
TEST(RoomFuzzSmoke, SeedsAndTheirMutationsPlayWithoutBreakingARule) {
    std::mt19937 rng(15);
    auto seeds = kestrune_fuzz::seedStreams();
    ASSERT_FALSE(seeds.empty());
    for (auto& s : seeds) kestrune_fuzz::playRoomStream(s);
    for (int i = 0; i < 20000; ++i) {
        auto s = seeds[rng() % seeds.size()];
        int edits = 1 + static_cast<int>(rng() % 8);
        // Erasing can use up a short stream; the empty check then keeps the modulo from dividing
        // by zero.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            std::size_t at = rng() % s.size();
            switch (rng() % 3) {
            case 0: s[at] = static_cast<std::uint8_t>(rng()); break;
            case 1: s.erase(s.begin() + static_cast<std::ptrdiff_t>(at)); break;
            default: s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng())); break;
            }
        }
        kestrune_fuzz::playRoomStream(s);
    }
    SUCCEED();
}
