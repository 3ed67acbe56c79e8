// Names of the web error kinds, for log lines.
#include "engine/web/web_error.hpp"

namespace engine {

// Maps each kind to a fixed string literal, so the returned pointer stays valid for the whole run
// and the caller frees nothing.
const char* webErrorName(WebError error) {
    switch (error) {
    case WebError::None:
        return "ok";
    case WebError::BadUrl:
        return "bad address";
    case WebError::NameNotFound:
        return "host name not found";
    case WebError::NoNetwork:
        return "no network";
    case WebError::Refused:
        return "connection refused";
    case WebError::Tls:
        return "secure connection failed";
    case WebError::TimedOut:
        return "time-out";
    case WebError::TooLarge:
        return "answer too large";
    case WebError::HttpStatus:
        return "HTTP error status";
    case WebError::Cancelled:
        return "cancelled";
    case WebError::Other:
        return "transfer failed";
    }
    // Reached only by a value outside the enumerators; with no default label above, a compiler can
    // warn when a new kind has no name.
    return "transfer failed";
}

} // namespace engine
