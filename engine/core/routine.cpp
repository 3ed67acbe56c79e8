// The routine scheduler: starts, resumes and stops coroutines owned by components.
#include "engine/core/routine.hpp"

#include <algorithm>
#include <vector>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    clear();
}

void RoutineScheduler::clear() {
    for (auto& e : entries)
        if (e.handle) e.handle.destroy();
    entries.clear();
}

RoutineId RoutineScheduler::start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    std::uint64_t id = nextId++;
    entries.push_back({h, owner, id, false});
    // Run at once up to the first wait, as a routine started from a button or a hook expects.
    // A finished one is reclaimed by the next step.
    Entry copy = entries.back();
    resume(copy);
    return {id};
}

void RoutineScheduler::resume(Entry& e) {
    Routine::Handle h = e.handle;
    h.promise().wait = WaitKind::None;
    h.promise().condition = nullptr;
    h.resume();
    if (!h.done()) { // it suspended on a new wait: arm it against our clock
        auto& p = h.promise();
        p.wakeTime = clock.time + p.duration;
        p.suspendedFrame = clock.frameCount;
    }
    // `entries` may have grown inside resume; find the entry again by id before touching it.
    auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& x) { return x.handle == h; });
    if (it != entries.end() && h.done()) {
        it->done = true;
        needsCompact = true;
    }
}

bool RoutineScheduler::ready(const Routine::promise_type& p) const {
    if (clock.frameCount <= p.suspendedFrame) return false;
    switch (p.wait) {
    case WaitKind::Seconds:
        return clock.time >= p.wakeTime;
    case WaitKind::Until:
        return !p.condition || p.condition();
    case WaitKind::NextFrame:
        return true;
    case WaitKind::None:
        return true;
    }
    return true;
}

void RoutineScheduler::step() {
    // Routines started while stepping wait for the next frame: only the ones present now are looked at.
    std::size_t count = entries.size();
    for (std::size_t i = 0; i < count && i < entries.size(); ++i) {
        if (entries[i].done) continue;
        if (!ready(entries[i].handle.promise())) continue;
        Entry copy = entries[i];
        resume(copy);
    }
    compact();
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries)
        if (e.id == id.value && !e.done) {
            e.done = true;
            needsCompact = true;
        }
}

void RoutineScheduler::stopAll(Component* owner) {
    for (auto& e : entries)
        if (e.owner == owner && !e.done) {
            e.done = true;
            needsCompact = true;
        }
}

void RoutineScheduler::compact() {
    if (!needsCompact) return;
    needsCompact = false;
    auto keep = std::remove_if(entries.begin(), entries.end(), [](Entry& e) {
        if (!e.done) return false;
        e.handle.destroy();
        return true;
    });
    entries.erase(keep, entries.end());
}

std::size_t RoutineScheduler::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.done; }));
}

} // namespace engine
