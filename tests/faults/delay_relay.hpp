// A relay for a few clients between this side and a server across the namespaced link: what the server
// sends waits `delayMs` before it goes on (the kernel here has no netem), and what crosses the link meets
// the namespace's nftables loss on the way.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace kestrune_test {

class DelayRelay {
public:
    DelayRelay(const std::string& serverHost, std::uint16_t serverPort, const std::string& linkSide, int clients,
               int delayMs)
        : delay(std::chrono::milliseconds(delayMs)), linkSide(linkSide) {
        server.sin_family = AF_INET;
        server.sin_port = htons(serverPort);
        inet_pton(AF_INET, serverHost.c_str(), &server.sin_addr);
        for (int i = 0; i < clients; ++i) {
            Lane lane;
            lane.front = bound("127.0.0.1");
            lane.back = bound(linkSide);
            sockaddr_in a{};
            socklen_t len = sizeof a;
            getsockname(lane.front, reinterpret_cast<sockaddr*>(&a), &len);
            lane.port = ntohs(a.sin_port);
            lanes.push_back(lane);
        }
        worker = std::thread([this] { loop(); });
    }
    ~DelayRelay() {
        stopping = true;
        worker.join();
        for (Lane& l : lanes) {
            close(l.front);
            close(l.back);
        }
    }
    // The address client i connects to.
    std::string address(int i) const { return "127.0.0.1:" + std::to_string(lanes[static_cast<std::size_t>(i)].port); }

private:
    using Clock = std::chrono::steady_clock;
    struct Held {
        Clock::time_point due;
        std::string bytes;
    };
    struct Lane {
        int front = -1, back = -1;
        std::uint16_t port = 0;
        sockaddr_in client{};
        bool haveClient = false;
        std::deque<Held> toClient; // in the order they came: the delay is the same for each
    };
    static int bound(const std::string& host) {
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, host.c_str(), &a.sin_addr);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return fd;
    }
    void loop() {
        std::vector<pollfd> fds;
        char buf[65536];
        while (!stopping) {
            fds.clear();
            for (Lane& l : lanes) {
                fds.push_back({l.front, POLLIN, 0});
                fds.push_back({l.back, POLLIN, 0});
            }
            poll(fds.data(), fds.size(), 1);
            for (std::size_t i = 0; i < lanes.size(); ++i) {
                Lane& l = lanes[i];
                bool newFlow = false;
                if (fds[2 * i].revents & POLLIN) {
                    sockaddr_in from{};
                    socklen_t len = sizeof from;
                    ssize_t n = recvfrom(l.front, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
                    // A client that opens a new socket (a fresh link) is a new flow, as behind a real NAT: a
                    // new port towards the server, and nothing of the old flow's still on its way to it.
                    if (l.haveClient && (from.sin_port != l.client.sin_port || from.sin_addr.s_addr != l.client.sin_addr.s_addr)) {
                        close(l.back);
                        l.back = bound(linkSide);
                        l.toClient.clear();
                        newFlow = true; // what the poll saw was the old socket's
                    }
                    l.client = from;
                    l.haveClient = true;
                    if (n > 0)
                        sendto(l.back, buf, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&server),
                               sizeof server);
                }
                if (!newFlow && (fds[2 * i + 1].revents & POLLIN)) {
                    ssize_t n = recv(l.back, buf, sizeof buf, 0);
                    if (n > 0) l.toClient.push_back({Clock::now() + delay, std::string(buf, static_cast<std::size_t>(n))});
                }
                const auto now = Clock::now();
                while (!l.toClient.empty() && l.toClient.front().due <= now) {
                    const std::string& b = l.toClient.front().bytes;
                    if (l.haveClient)
                        sendto(l.front, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&l.client), sizeof l.client);
                    l.toClient.pop_front();
                }
            }
        }
    }

    std::chrono::milliseconds delay;
    std::string linkSide;
    sockaddr_in server{};
    std::vector<Lane> lanes;
    std::atomic<bool> stopping{false};
    std::thread worker;
};

} // namespace kestrune_test
