// A kestrune-server started for one load point, pinned to one core, and its CPU time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrune::loadgen {

class ServerChild {
public:
    // Starts the binary on the port with the extra arguments, pinned to the core (-1: not pinned).
    ServerChild(const std::string& binary, std::uint16_t port, int core, const std::vector<std::string>& args);
    ~ServerChild();
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;
    bool running() const { return pid > 0; }
    int processId() const { return pid; }
    void stop();

private:
    int pid = -1;
};

// User plus system CPU seconds a process has used so far; negative if it cannot be read.
double cpuSeconds(int pid);

} // namespace kestrune::loadgen
