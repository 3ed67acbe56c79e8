// Test helpers around a real kestrune-server: the process itself, a raw ENet peer that sends whatever
// a test writes, and a UDP relay that can black out a client's link.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <enet/enet.h>

namespace kestrune_test {

// A loopback port that nothing holds just now, of SOCK_DGRAM or SOCK_STREAM.
std::uint16_t freeLoopbackPort(int socketType);

class ServerProcess {
public:
    // Starts build/kestrune-server on a free port with the extra arguments; waits until it listens.
    explicit ServerProcess(std::vector<std::string> args = {}, std::uint16_t port = 0, std::string bind = "127.0.0.1",
                           std::vector<std::string> prefix = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return pid > 0; }
    std::uint16_t port() const { return boundPort; }
    std::string address() const { return bindAddress + ":" + std::to_string(boundPort); }
    // Sends the signal and waits for the exit; returns the exit status (-1 if killed by a signal).
    int stop(int signal);
    bool logHas(const std::string& text) const;
    bool waitForLog(const std::string& text, double seconds) const;
    std::vector<std::string> logLines() const;

private:
    void readLoop(int fd);
    int pid = -1;
    std::uint16_t boundPort = 0;
    std::string bindAddress;
    std::thread reader;
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

// An ENet peer driven by hand: the hostile client of the security tests.
class RawPeer {
public:
    explicit RawPeer(std::uint16_t port);
    ~RawPeer();
    bool connected() const { return up; }
    void send(const std::vector<std::uint8_t>& bytes, std::uint8_t channel = 0, bool reliable = true);
    // The next message within the time; false if none came (or the link went).
    bool next(std::vector<std::uint8_t>& out, double seconds = 2.0);
    // Waits until the server ends the link.
    bool waitForDisconnect(double seconds);
    // Vanishes without a goodbye, as a phone that loses its network.
    void vanish();

private:
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool up = false;
};

// Relays UDP between one client and a server; while blacked out it drops everything both ways.
class UdpRelay {
public:
    explicit UdpRelay(std::uint16_t serverPort);
    ~UdpRelay();
    std::string address() const { return "127.0.0.1:" + std::to_string(listenPort); }
    void setBlackout(bool on) { blackout = on; }

private:
    void loop();
    int front = -1, back = -1;
    std::uint16_t listenPort = 0, serverPort;
    std::atomic<bool> blackout{false}, stopping{false};
    std::thread worker;
};

} // namespace kestrune_test
