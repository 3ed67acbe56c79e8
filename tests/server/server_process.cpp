// The process, raw peer and relay helpers of the server tests.
#include "server_process.hpp"

#include "engine/net/enet/enet_pool.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>

namespace kestrune_test {

// Gives the tests a real server process with its output collected, an ENet peer that sends bytes
// as given, and a UDP relay that can go dark. ServerProcess forks the server, lets a reader thread
// gather its lines under a mutex, and learns the port from the line that announces it. RawPeer has
// no thread: it sees network events only while one of its calls services the host. UdpRelay
// forwards on a thread that lives from its constructor to its destructor.
std::uint16_t freeLoopbackPort(int socketType) {
    int fd = socket(AF_INET, socketType, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in the address is still 0, so the kernel picks a free one, which getsockname then
    // reads back.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

namespace {
double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
} // namespace

ServerProcess::ServerProcess(std::vector<std::string> args, std::uint16_t port, std::string bind,
                             std::vector<std::string> prefix)
    : bindAddress(bind) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // A prefix such as "ip netns exec NAME" runs the server inside a namespace of the test's own.
    std::vector<std::string> argv = prefix;
    for (const char* a : {KESTRUNE_BINARY_DIR "/kestrune-server", "--port"}) argv.push_back(a);
    argv.push_back(std::to_string(port));
    argv.push_back("--bind");
    argv.push_back(bind);
    argv.insert(argv.end(), args.begin(), args.end());
    pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        // A prefix program without a slash is looked up in PATH. execvp returns only on failure,
        // and _exit then ends the child without running the exit handlers it inherited from the
        // test.
        execvp(cargs[0], cargs.data());
        _exit(127);
    }
    // While the parent kept a write end open, the reader would never see the end of the output and
    // could not be joined.
    close(fds[1]);
    reader = std::thread([this, fd = fds[0]] { readLoop(fd); });
    auto start = std::chrono::steady_clock::now();
    while (since(start) < 10.0) {
        {
            std::lock_guard lock(mutex);
            for (auto& l : lines) {
                auto at = l.find("listening on ");
                if (at == std::string::npos) continue;
                auto as = l.find(" as ", at);
                auto colon = l.rfind(':', as);
                boundPort = static_cast<std::uint16_t>(std::stoi(l.substr(colon + 1, as - colon - 1)));
                return;
            }
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // The child ended before it listened and has been reaped. Its number may be given to
            // another process, so stop() must not signal it any more.
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::~ServerProcess() {
    if (pid > 0) stop(SIGKILL);
    // The reader is still joinable when the child ended by itself, and destroying a joinable
    // thread would end the test program.
    if (reader.joinable()) reader.join();
}

int ServerProcess::stop(int signal) {
    if (pid <= 0) return -1;
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    // With the child gone its end of the pipe is closed, so the reader drains what is left and
    // returns; after this the log is complete.
    if (reader.joinable()) reader.join();
    // Death by a signal gives -1, as after SIGKILL; only a normal exit gives its code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::readLoop(int fd) {
    // A read may stop in the middle of a line, so the rest is kept for the next one: "ab\ncd"
    // stores "ab" and holds "cd".
    std::string partial;
    char buf[4096];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0) {
        partial.append(buf, static_cast<std::size_t>(n));
        std::size_t nl;
        while ((nl = partial.find('\n')) != std::string::npos) {
            std::lock_guard lock(mutex);
            lines.push_back(partial.substr(0, nl));
            partial.erase(0, nl + 1);
        }
    }
    close(fd);
}

bool ServerProcess::logHas(const std::string& text) const {
    std::lock_guard lock(mutex);
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

bool ServerProcess::waitForLog(const std::string& text, double seconds) const {
    auto start = std::chrono::steady_clock::now();
    while (since(start) < seconds) {
        if (logHas(text)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look, for a line that came in during the final sleep.
    return logHas(text);
}

std::vector<std::string> ServerProcess::logLines() const {
    std::lock_guard lock(mutex);
    return lines;
}

RawPeer::RawPeer(std::uint16_t port) {
    engine::net::initialiseEnetWithPool(); // the same allocator as the clients of the same process
    host = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress a;
    enet_address_set_host_ip(&a, "127.0.0.1");
    a.port = port;
    peer = enet_host_connect(host, &a, 2, 0);
    ENetEvent ev;
    auto start = std::chrono::steady_clock::now();
    // If no connection comes within 3 s, up stays false, and then send() does nothing and next()
    // returns false at once.
    while (since(start) < 3.0 && !up)
        if (enet_host_service(host, &ev, 10) > 0 && ev.type == ENET_EVENT_TYPE_CONNECT) up = true;
}

RawPeer::~RawPeer() {
    if (host) enet_host_destroy(host);
}

void RawPeer::send(const std::vector<std::uint8_t>& bytes, std::uint8_t channel, bool reliable) {
    if (!up) return;
    ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    enet_peer_send(peer, channel, p);
    // Nothing services the host between calls, so without the flush the packet would wait for the
    // next call of next().
    enet_host_flush(host);
}

bool RawPeer::next(std::vector<std::uint8_t>& out, double seconds) {
    ENetEvent ev;
    auto start = std::chrono::steady_clock::now();
    while (up && since(start) < seconds) {
        if (enet_host_service(host, &ev, 5) <= 0) continue;
        if (ev.type == ENET_EVENT_TYPE_DISCONNECT) up = false;
        if (ev.type != ENET_EVENT_TYPE_RECEIVE) continue;
        // Copied out first, because the data belongs to the packet destroyed on the next line.
        out.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
        enet_packet_destroy(ev.packet);
        return true;
    }
    return false;
}

bool RawPeer::waitForDisconnect(double seconds) {
    // A disconnect is noticed only while the host is serviced, so next() is called again and again
    // and the messages it reads are thrown away.
    std::vector<std::uint8_t> ignored;
    auto start = std::chrono::steady_clock::now();
    while (up && since(start) < seconds) next(ignored, 0.05);
    return !up;
}

void RawPeer::vanish() {
    if (host) enet_host_destroy(host); // resets the peer without a word to the server
    // Keeps the destructor from destroying the host a second time.
    host = nullptr;
    up = false;
}

UdpRelay::UdpRelay(std::uint16_t port) : serverPort(port) {
    front = socket(AF_INET, SOCK_DGRAM, 0);
    back = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(front, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Binding does not change the address, so its port is still 0 and this socket gets a port of
    // its own.
    bind(back, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(front, reinterpret_cast<sockaddr*>(&a), &len);
    listenPort = ntohs(a.sin_port);
    worker = std::thread([this] { loop(); });
}

UdpRelay::~UdpRelay() {
    // The worker sees the flag within about 20 ms, the limit of its poll. The sockets are closed
    // only after the join, as it uses them until then.
    stopping = true;
    worker.join();
    close(front);
    close(back);
}

void UdpRelay::loop() {
    sockaddr_in client{}, server{};
    bool haveClient = false;
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(serverPort);
    char buf[65536];
    while (!stopping) {
        pollfd p[2] = {{front, POLLIN, 0}, {back, POLLIN, 0}};
        if (poll(p, 2, 20) <= 0) continue;
        if (p[0].revents & POLLIN) {
            socklen_t len = sizeof client;
            // Replies go to whoever sent last, so one relay serves one client.
            ssize_t n = recvfrom(front, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&client), &len);
            haveClient = true;
            // In a blackout datagrams are still read but dropped, so no old ones pour out when the
            // link returns.
            if (n > 0 && !blackout) sendto(back, buf, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&server), sizeof server);
        }
        if (p[1].revents & POLLIN) {
            ssize_t n = recv(back, buf, sizeof buf, 0);
            if (n > 0 && haveClient && !blackout)
                sendto(front, buf, static_cast<std::size_t>(n), 0, reinterpret_cast<sockaddr*>(&client), sizeof client);
        }
    }
}

} // namespace kestrune_test
