// WebClient: checks each request on the caller's thread, then hands it to the worker.
#include "engine/web/web_client.hpp"

#include <chrono>
#include <thread>

#include "engine/web/web_core.hpp"
#include "engine/web/web_url.hpp"

namespace engine {
namespace {

// Screens addresses before the worker is involved: a refused one gets a state that is finished on
// the spot, so the caller polls it like any other request. An accepted one goes through start(),
// which shares one state between the worker and the returned handle. The handle holds the core
// only weakly, so it never keeps the worker alive after the client.
std::shared_ptr<web_detail::RequestState> refused(std::string text) {
    auto s = std::make_shared<web_detail::RequestState>();
    s->finish(WebError::BadUrl, std::move(text));
    return s;
}

} // namespace

WebClient::WebClient() : core(std::make_shared<web_detail::WebCore>()) {}

WebClient::~WebClient() {
    core->stop();
}

HttpRequest WebClient::get(HttpGet request) {
    if (!isWebUrl(request.url))
        return HttpRequest(refused("bad address: only http and https are fetched"), {});
    auto s = std::make_shared<web_detail::RequestState>();
    s->get = std::move(request);
    return start(std::move(s));
}

HttpRequest WebClient::get(std::string_view url, int timeoutMs, std::size_t maxBodyBytes) {
    HttpGet g;
    g.url = url;
    g.timeoutMs = timeoutMs;
    g.maxBodyBytes = maxBodyBytes;
    return get(std::move(g));
}

HttpRequest WebClient::connect(std::string_view host, int port, int timeoutMs) {
    if (!isPlainHost(host) || port < 1 || port > 65535)
        return HttpRequest(refused("bad address: not a plain host name and port"), {});
    auto s = std::make_shared<web_detail::RequestState>();
    // Brackets keep an IPv6 address apart from the port: ::1 with port 443 becomes [::1]:443.
    const bool ipv6 = host.find(':') != std::string_view::npos;
    s->get.url = std::string("http://") + (ipv6 ? "[" : "") + std::string(host) + (ipv6 ? "]" : "") + ":" +
                 std::to_string(port) + "/";
    s->get.timeoutMs = timeoutMs;
    s->connectOnly = true;
    return start(std::move(s));
}

int WebClient::inFlight() const {
    return core->inFlight();
}

// Results are published before the count drops, so on return the requests waited for read as done.
void WebClient::waitIdle() const {
    while (core->inFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

HttpRequest WebClient::start(std::shared_ptr<web_detail::RequestState> state) {
    // Copied here, because the handle needs the same state.
    core->submit(state);
    return HttpRequest(std::move(state), core);
}

} // namespace engine
