// Routines: C++20 coroutines that wait in game time, for a condition or for the next frame.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/time.hpp"

namespace engine {

class Component;

enum class WaitKind { None, Seconds, Until, NextFrame };

// A routine's body returns this; hand it to Component::startRoutine.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double duration = 0.0;            // for Seconds, as asked
        double wakeTime = 0.0;            // for Seconds: set by the scheduler when the routine suspends
        std::uint64_t suspendedFrame = 0; // a wait never ends on the frame it began
        std::function<bool()> condition;  // for Until

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

struct SecondsAwaiter {
    double duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.wait = WaitKind::Seconds;
        p.duration = duration;
    }
    void await_resume() const noexcept {}
};

struct UntilAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) {
        auto& p = h.promise();
        p.wait = WaitKind::Until;
        p.condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time; at time scale 0 the wait does not advance.
inline SecondsAwaiter seconds(double s) {
    return {s};
}
// Waits until the condition holds; it is checked once per frame.
inline UntilAwaiter until(std::function<bool()> condition) {
    return {std::move(condition)};
}
inline NextFrameAwaiter nextFrame() {
    return {};
}

// Identifies a running routine so that it can be stopped.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Steps every running routine once per frame; owned by the runtime.
class RoutineScheduler {
public:
    // Waits are measured against this clock (the runtime's), so several runtimes may share a thread.
    explicit RoutineScheduler(const Time& clock) : clock(clock) {}
    ~RoutineScheduler();
    RoutineId start(Component* owner, Routine routine);
    void stop(RoutineId id);
    void stopAll(Component* owner);
    void step(); // resumes every routine whose wait is over
    std::size_t running() const;
    void clear();

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::uint64_t id;
        bool done;
    };
    bool ready(const Routine::promise_type& p) const;
    void resume(Entry& e);
    void compact();
    const Time& clock;
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
    bool needsCompact = false;
};

} // namespace engine
