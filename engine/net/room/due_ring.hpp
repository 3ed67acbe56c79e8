// A first-in first-out ring of peers whose pose batches wait, oldest first; it grows only when full.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/room/peer_output.hpp"

namespace engine::net {

class DueRing {
public:
    struct Entry {
        PeerId peer = 0;
        std::int64_t sinceMs = 0; // a stale entry (the batch went out early) no longer matches
    };
    explicit DueRing(std::size_t capacity = 1024) : slots(capacity) {}
    bool empty() const { return count == 0; }
    const Entry& front() const { return slots[head]; }
    void pop() {
        head = (head + 1) % slots.size();
        --count;
    }
    void push(Entry e) {
        if (count == slots.size()) grow();
        slots[(head + count) % slots.size()] = e;
        ++count;
    }

private:
    void grow() {
        std::vector<Entry> bigger(slots.size() * 2);
        for (std::size_t i = 0; i < count; ++i) bigger[i] = slots[(head + i) % slots.size()];
        slots.swap(bigger);
        head = 0;
    }
    std::vector<Entry> slots;
    std::size_t head = 0;
    std::size_t count = 0;
};

} // namespace engine::net
