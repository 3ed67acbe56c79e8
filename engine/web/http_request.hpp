// HttpRequest: the caller's handle on one request that runs on the web client's thread, polled per frame.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/web/web_error.hpp"

namespace engine {

// One GET: where, how long it may take and how much it may bring back.
struct HttpGet {
    std::string url;                    // http:// or https://; anything else ends as BadUrl at once
    int timeoutMs = 5000;               // milliseconds for the whole request, look-up and connection included
    std::size_t maxBodyBytes = 1 << 20; // bytes; a longer body ends the request as TooLarge
    // Extra trust anchors in PEM, added to the system's certificate store (a private server's own
    // authority). Certificate and host name are checked either way.
    std::string trustedCertificatePem;
};

namespace web_detail {
struct RequestState;
class WebCore;
} // namespace web_detail

// Move-only. The results are read on the main thread once done() is true; before that they read empty.
// Dropping a handle that is still running cancels its request.
class HttpRequest {
public:
    HttpRequest() = default; // no request: never done
    HttpRequest(HttpRequest&& other) noexcept = default;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    bool valid() const { return state != nullptr; }
    // One atomic load: cheap enough to ask every frame.
    bool done() const;
    // Done with a 2xx status and nothing wrong.
    bool ok() const { return done() && error() == WebError::None; }
    int status() const;              // the HTTP status, 0 when no answer came
    const std::string& body() const; // kept for error statuses too; empty after any other failure
    WebError error() const;
    const std::string& errorText() const; // one line for a log, empty when ok

    // Stops the request; it then ends as Cancelled unless it had already finished.
    void cancel();

private:
    friend class WebClient;
    HttpRequest(std::shared_ptr<web_detail::RequestState> s, std::weak_ptr<web_detail::WebCore> c)
        : state(std::move(s)), core(std::move(c)) {}

    std::shared_ptr<web_detail::RequestState> state;
    std::weak_ptr<web_detail::WebCore> core;
};

namespace web_detail {

// Shared by the handle and the worker. The request part is written before the worker sees it; the result
// part only by the worker, and published by `done`.
struct RequestState {
    HttpGet get;
    bool connectOnly = false; // a reachability probe: connect, then stop

    std::string body;
    int status = 0;
    WebError error = WebError::None;
    std::string errorText;

    std::atomic<bool> done{false};
    std::atomic<bool> cancelRequested{false};

    // Fills the result and publishes it; called once.
    void finish(WebError e, std::string text) {
        error = e;
        errorText = std::move(text);
        if (e != WebError::None && e != WebError::HttpStatus) body.clear();
        done.store(true, std::memory_order_release);
    }
};

} // namespace web_detail

} // namespace engine
