// WebError: how a web request ended, in the few kinds a caller tells apart.
#pragma once

namespace engine {

enum class WebError {
    None,         // finished with a 2xx answer
    BadUrl,       // not an http(s) address, or malformed
    NameNotFound, // the host name did not resolve
    NoNetwork,    // no route to the host: the machine is offline or the network is down
    Refused,      // the host answered that nothing listens on that port
    Tls,          // the secure connection failed: certificate not trusted, wrong host name, handshake
    TimedOut,     // no complete answer within the time-out
    TooLarge,     // the body went over the caller's cap
    HttpStatus,   // the server answered, but not with a 2xx status (the body is kept)
    Cancelled,    // the caller cancelled it, or the client shut down
    Other         // anything else: the connection dropped, a protocol error
};

// A short lower-case name for logs: "time-out", "connection refused"...
const char* webErrorName(WebError error);

} // namespace engine
