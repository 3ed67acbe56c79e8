// HttpRequest: reading a finished request's results, and cancelling one that still runs.
#include "engine/web/http_request.hpp"

#include "engine/web/web_core.hpp"

namespace engine {
namespace {
// Guards the results with done(): its acquire load pairs with the release store in finish(), so a
// getter touches the worker's plain fields only once they are final, and otherwise returns a
// neutral value such as this empty string.
const std::string emptyText;
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept {
    if (this != &other) {
        // Otherwise the request being replaced would run on with no handle to it.
        cancel();
        state = std::move(other.state);
        core = std::move(other.core);
    }
    return *this;
}

HttpRequest::~HttpRequest() {
    cancel();
}

bool HttpRequest::done() const {
    return state && state->done.load(std::memory_order_acquire);
}

int HttpRequest::status() const {
    return done() ? state->status : 0;
}

const std::string& HttpRequest::body() const {
    return done() ? state->body : emptyText;
}

WebError HttpRequest::error() const {
    return done() ? state->error : WebError::None;
}

const std::string& HttpRequest::errorText() const {
    return done() ? state->errorText : emptyText;
}

void HttpRequest::cancel() {
    if (!state || done()) return;
    // Set before the wake, so the woken worker finds the flag.
    state->cancelRequested.store(true, std::memory_order_release);
    if (auto c = core.lock()) c->wake();
}

} // namespace engine
