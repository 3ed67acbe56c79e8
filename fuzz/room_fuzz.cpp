// libFuzzer entry: the room logic and the message decoders under a stream of messages from fake peers.
#include "fuzz/room_stream.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrune_fuzz::playRoomStream({data, size});
    return 0;
}
