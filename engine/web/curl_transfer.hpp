// One libcurl transfer: how an easy handle is set up for a request, and how its outcome is named.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <string>

#include "engine/web/http_request.hpp"

namespace engine::web_detail {

// What the worker keeps per transfer besides the shared state: curl's error text and the body cap.
struct TransferScratch {
    RequestState* state = nullptr;
    std::size_t cap = 0;
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// A configured easy handle for the request, or null when curl cannot make one. Certificates and host
// names are always checked; only http and https are spoken, and an https request is never redirected
// to plain http.
CURL* makeTransfer(RequestState& state, TransferScratch& scratch);

// The outcome of a finished transfer: curl's code, the socket error behind a failed connect, the HTTP
// status and whether the body went over the cap.
WebError classifyTransfer(CURLcode code, long osErrno, long httpStatus, bool overCap, bool connectOnly);

// One line for the log: the kind, then the detail that helps (the status, the cap, curl's own words).
std::string describeTransfer(WebError error, const RequestState& state, const TransferScratch& scratch,
                             CURLcode code);

} // namespace engine::web_detail
