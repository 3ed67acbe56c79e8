// Polling helpers for the web tests: wait for a request as a frame loop would, with a deadline.
#pragma once

#include <chrono>
#include <thread>

#include "engine/web/http_request.hpp"

namespace webtest {

// Polls every few milliseconds until done or the deadline; true when done.
inline bool waitDone(const engine::HttpRequest& r, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r.done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

template <class Pred> bool waitFor(Pred pred, double seconds = 10.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

} // namespace webtest
