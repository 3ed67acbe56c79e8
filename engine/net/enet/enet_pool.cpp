// Size-class free lists behind ENet's malloc and free callbacks.
#include "engine/net/enet/enet_pool.hpp"

#include <enet/enet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace engine::net {

namespace {

constexpr std::size_t header = 16; // keeps the payload 16-byte aligned; holds the size class
constexpr int classes = 12;        // 32 bytes to 64 KiB
constexpr std::uint8_t bigClass = 0xFF;

struct FreeBlock {
    FreeBlock* next;
};

// ENet offers no context pointer to its callbacks: the free lists have to live at file scope.
FreeBlock* freeLists[classes] = {};

int classOf(std::size_t size) {
    std::size_t cap = 32;
    for (int c = 0; c < classes; ++c, cap <<= 1)
        if (size <= cap) return c;
    return -1;
}

void* poolMalloc(std::size_t size) {
    int c = classOf(size);
    std::uint8_t* block;
    if (c < 0) {
        block = static_cast<std::uint8_t*>(std::malloc(header + size));
        if (!block) return nullptr;
        block[0] = bigClass;
        return block + header;
    }
    if (FreeBlock* f = freeLists[c]) {
        freeLists[c] = f->next;
        block = reinterpret_cast<std::uint8_t*>(f);
    } else {
        block = static_cast<std::uint8_t*>(std::malloc(header + (std::size_t{32} << c)));
        if (!block) return nullptr;
    }
    block[0] = static_cast<std::uint8_t>(c);
    return block + header;
}

void poolFree(void* memory) {
    if (!memory) return;
    std::uint8_t* block = static_cast<std::uint8_t*>(memory) - header;
    if (block[0] == bigClass) return std::free(block);
    int c = block[0];
    auto* f = reinterpret_cast<FreeBlock*>(block);
    f->next = freeLists[c];
    freeLists[c] = f;
}

void noMemory() { std::abort(); }

} // namespace

bool initialiseEnetWithPool() {
    static const bool ok = [] {
        ENetCallbacks callbacks{poolMalloc, poolFree, noMemory};
        return enet_initialize_with_callbacks(ENET_VERSION, &callbacks) == 0;
    }();
    return ok;
}

} // namespace engine::net
