// The stop flag and its signal handlers.
#include "engine/app/stop_signals.hpp"

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t received = 0; // the process's one stop flag, written only by the handler

struct Saved {
    struct sigaction interrupt {};
    struct sigaction terminate {};
    int depth = 0; // nested owners install once
};

Saved& saved() {
    static Saved value;
    return value;
}

extern "C" void onStopSignal(int signal) {
    received = signal;
}

} // namespace

StopSignals::StopSignals() {
    Saved& s = saved();
    if (s.depth++ > 0) return;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a signal never makes a file write fail half-way; SA_RESETHAND: the second one kills.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigaction(SIGINT, &action, &s.interrupt);
    sigaction(SIGTERM, &action, &s.terminate);
}

StopSignals::~StopSignals() {
    Saved& s = saved();
    if (--s.depth > 0) return;
    sigaction(SIGINT, &s.interrupt, nullptr);
    sigaction(SIGTERM, &s.terminate, nullptr);
}

int stopSignal() {
    return received;
}

void clearStopSignal() {
    received = 0;
}

const char* stopSignalName(int signal) {
    switch (signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    default:
        return "a signal";
    }
}

} // namespace engine
