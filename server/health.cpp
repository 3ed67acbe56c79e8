// A minimal HTTP endpoint for supervisors, and the query that reads it.
#include "server/health.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace kestrune::server {

// Sums up the server's room counters in one line of text and hands that line out over a small HTTP
// exchange. listen() opens a non-blocking socket, update() rewrites the text from the latest
// counters, and serve() sends the current text to clients that have connected; the text is what
// links the last two. queryHealth() is the other end: it opens its own connection, asks for the
// same path and gives back the body without its trailing newline.
bool Health::listen(const std::string& bind, std::uint16_t port, std::string& error) {
    if (port == 0) return true;
    fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    if (inet_pton(AF_INET, bind.c_str(), &sin.sin_addr) != 1 ||
        ::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0 || ::listen(fd, 16) != 0) {
        // The message is built before close(), which may change errno.
        error = "cannot serve health on " + bind + ":" + std::to_string(port) + ": " + std::strerror(errno);
        close(fd);
        fd = -1;
        return false;
    }
    return true;
}

Health::~Health() {
    if (fd >= 0) close(fd);
}

void Health::update(const engine::net::RoomServiceStats& s, std::int64_t nowMs) {
    if (lastMs >= 0 && nowMs - lastMs < 1000) return;
    // The first call has no earlier time, so it counts as one second and its rates are the plain
    // totals. Later, 300 more messages in 1500 ms give 300 / 1.5 = 200 per second.
    double secs = lastMs < 0 ? 1.0 : static_cast<double>(nowMs - lastMs) / 1000.0;
    auto rate = [&](std::uint64_t now, std::uint64_t before) {
        return std::to_string(static_cast<std::uint64_t>(static_cast<double>(now - before) / secs));
    };
    text = "rooms=" + std::to_string(s.rooms) + " peers=" + std::to_string(s.peers) +
           " msgs_per_s=" + rate(s.received, lastReceived) + " relayed_per_s=" + rate(s.relayed, lastRelayed) +
           " packets_out_per_s=" + rate(s.packetsOut, lastPackets);
    // The new baselines are stored only after the text is built, since the rates need the old
    // ones.
    lastMs = nowMs;
    lastReceived = s.received;
    lastRelayed = s.relayed;
    lastPackets = s.packetsOut;
}

void Health::serve() {
    if (fd < 0) return;
    for (int n = 0; n < 8; ++n) {
        // The listening socket is non-blocking, so this fails at once when nobody waits and ends
        // the loop. The accepted socket does block, hence the poll() before reading.
        int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) return;
        // One short request on loopback: wait for it briefly, answer, close.
        pollfd p{c, POLLIN, 0};
        char req[512];
        // A client that sends nothing within 100 ms gets the 404 answer.
        ssize_t got = poll(&p, 1, 100) == 1 ? recv(c, req, sizeof req - 1, 0) : -1;
        bool healthz = got > 0 && std::strncmp(req, "GET /healthz", 12) == 0;
        std::string body = healthz ? "ok " + text + "\n" : "not found\n";
        std::string reply = std::string(healthz ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                            "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\nConnection: close\r\n\r\n" + body;
        (void)!::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(c);
    }
}

bool queryHealth(const std::string& host, std::uint16_t port, std::string& line) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_port = htons(port);
    // Two seconds for each read or write; on Linux the send limit also bounds connect().
    timeval tv{2, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    bool ok = inet_pton(AF_INET, host.c_str(), &sin.sin_addr) == 1 &&
              connect(s, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0;
    std::string reply;
    if (ok) {
        const char req[] = "GET /healthz HTTP/1.0\r\n\r\n";
        ok = ::send(s, req, sizeof req - 1, MSG_NOSIGNAL) > 0;
        char buf[1024];
        // The server closes after its reply, so a recv() of 0 marks the end of the answer.
        ssize_t n;
        while (ok && (n = recv(s, buf, sizeof buf, 0)) > 0) reply.append(buf, static_cast<std::size_t>(n));
    }
    close(s);
    auto body = reply.find("\r\n\r\n");
    if (!ok || reply.rfind("HTTP/1.0 200", 0) != 0 || body == std::string::npos) {
        line = "no health answer from " + host + ":" + std::to_string(port);
        return false;
    }
    line = reply.substr(body + 4);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return true;
}

} // namespace kestrune::server
