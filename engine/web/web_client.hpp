// WebClient: starts GET requests and connection probes that run off the main thread.
#pragma once

#include <memory>
#include <string_view>

#include "engine/web/http_request.hpp"

namespace engine {

namespace web_detail {
class WebCore;
}

// Each call returns at once with a handle to poll once a frame. Destroying the client cancels every
// request still running and returns without waiting for the network.
class WebClient {
public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // A GET. An address that is not http(s) is refused at once (done, BadUrl): no file: or other scheme
    // is ever fetched.
    HttpRequest get(HttpGet request);
    HttpRequest get(std::string_view url, int timeoutMs, std::size_t maxBodyBytes);

    // Opens a TCP connection to host:port and closes it again: ok() tells whether something answered
    // there within the time-out. The host must be a plain name or address (see isPlainHost).
    HttpRequest connect(std::string_view host, int port, int timeoutMs);

    // Requests started and not yet finished.
    int inFlight() const;
    // Blocks until every request started so far has finished; each ends by its own time-out at the latest.
    void waitIdle() const;

private:
    HttpRequest start(std::shared_ptr<web_detail::RequestState> state);

    std::shared_ptr<web_detail::WebCore> core;
};

} // namespace engine
