// Counts heap allocations while a test asks it to, by replacing the global operator new; include it in
// exactly one file of a test binary.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloctest {
inline std::atomic<bool> counting{false};
inline std::atomic<int> allocations{0};

// Counts what the calls inside `body` allocate.
template <class Body> int countAllocations(Body&& body) {
    allocations = 0;
    counting = true;
    body();
    counting = false;
    return allocations.load();
}
} // namespace alloctest

void* operator new(std::size_t size) {
    if (alloctest::counting) ++alloctest::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the matching release; GCC cannot see that.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
