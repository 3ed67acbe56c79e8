// SIGINT and SIGTERM as a request to stop: the loops end after the frame under way and shut down as on quit.
#pragma once

namespace engine {

// While one lives, the first SIGINT or SIGTERM only raises the flag below, whatever the process inherited
// (a background job starts with SIGINT ignored); a second one ends the process at once, for a run that no
// longer looks at the flag. The handlers found are put back when it goes.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};

// The signal received since start-up (or the last clear), 0 when none.
int stopSignal();
void clearStopSignal();
// "SIGINT", "SIGTERM", or "a signal".
const char* stopSignalName(int signal);
// The exit code of a run stopped by a signal, as a shell reports it: 128 + the signal's number.
inline int stoppedExitCode(int signal) {
    return 128 + signal;
}

} // namespace engine
