// LoopbackHttpServer: a tiny HTTP server on 127.0.0.1 for tests; each request gets the reply its handler
// picks.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace webtest {

struct Reply {
    enum class Kind {
        Answer,   // status and body, with a Content-Length
        Silent,   // read the request, never answer (the connection stays open until the server stops)
        Stream,   // `streamBytes` of body without a Content-Length, then close
        Announce, // a Content-Length of `streamBytes`, then only the body given
    };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::string location; // sent as Location when set (redirects)
    std::size_t streamBytes = 0;
};

inline Reply answer(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// A socket listening on a free loopback port; close() it to get a port where nothing listens.
class LoopbackListener {
public:
    explicit LoopbackListener(int backlog = 16) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, backlog);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        portNumber = ntohs(a.sin_port);
    }
    ~LoopbackListener() { close(); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int port() const { return portNumber; }
    int socket() const { return fd; }

private:
    int fd = -1;
    int portNumber = 0;
};

// A port on 127.0.0.1 where nothing listens (it was free a moment ago, and nobody took it since).
inline int closedPort() {
    LoopbackListener l;
    return l.port();
}

// Waits on a socket in short slices so that a stopping server never hangs on it.
inline bool waitReadable(int fd, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        int n = ::poll(&p, 1, 20);
        if (n > 0) return true;
        if (n < 0) return false;
    }
    return false;
}

inline bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

class LoopbackHttpServer {
public:
    using Handler = std::function<Reply(const std::string& path)>;

    explicit LoopbackHttpServer(Handler handler) : handler(std::move(handler)) {
        acceptor = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackHttpServer() {
        stop = true;
        acceptor.join();
        for (auto& t : connections) t.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return listener.port(); }
    std::string url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port()) + std::string(path);
    }
    int requests() const { return requestCount; }

private:
    void acceptLoop() {
        while (waitReadable(listener.socket(), stop)) {
            int c = ::accept(listener.socket(), nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard<std::mutex> lock(mutex);
            connections.emplace_back([this, c] {
                serve(c);
                ::close(c);
            });
        }
    }

    void serve(int fd) {
        std::string head;
        char buf[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            if (!waitReadable(fd, stop)) return;
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            head.append(buf, static_cast<std::size_t>(n));
        }
        ++requestCount;
        const std::size_t sp1 = head.find(' ');
        const std::size_t sp2 = head.find(' ', sp1 + 1);
        const Reply r = handler(head.substr(sp1 + 1, sp2 - sp1 - 1));
        std::string out = "HTTP/1.1 " + std::to_string(r.status) + " X\r\nConnection: close\r\n";
        if (!r.location.empty()) out += "Location: " + r.location + "\r\n";
        switch (r.kind) {
        case Reply::Kind::Silent:
            while (waitReadable(fd, stop))
                if (::recv(fd, buf, sizeof buf, 0) <= 0) return;
            return;
        case Reply::Kind::Answer:
            out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n\r\n" + r.body;
            sendAll(fd, out);
            return;
        case Reply::Kind::Announce:
            out += "Content-Length: " + std::to_string(r.streamBytes) + "\r\n\r\n" + r.body;
            sendAll(fd, out);
            return;
        case Reply::Kind::Stream: {
            if (!sendAll(fd, out + "\r\n")) return;
            const std::string chunk(64 * 1024, 'x');
            for (std::size_t sent = 0; sent < r.streamBytes && !stop; sent += chunk.size())
                if (!sendAll(fd,
                             std::string_view(chunk).substr(0, std::min(chunk.size(), r.streamBytes - sent))))
                    return; // the client hung up, as it should once over its cap
            return;
        }
        }
    }

    Handler handler;
    LoopbackListener listener;
    std::atomic<bool> stop{false};
    std::atomic<int> requestCount{0};
    std::mutex mutex;
    std::vector<std::thread> connections;
    std::thread acceptor;
};

} // namespace webtest
