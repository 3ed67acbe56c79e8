// Setting up a libcurl easy handle for a request, and naming how it ended.
#include "engine/web/curl_transfer.hpp"

#include <cerrno>
#include <string_view>

#include "engine/web/web_url.hpp"

namespace engine::web_detail {
namespace {

// Prepares a curl easy handle for one request, collects its body under a size cap, and turns the
// outcome into a WebError and a log text. makeTransfer ties the handle to the request state and
// its scratch, through which writeBody appends each chunk. When the transfer ends,
// classifyTransfer picks the error from curl's code, the HTTP status and the overCap flag, and
// describeTransfer words it. A chunk that would pass the cap is dropped whole: with a cap of 1000
// and 900 bytes held, 100 more fit but 101 end the transfer.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& scratch = *static_cast<TransferScratch*>(user);
    const std::size_t n = size * count;
    std::string& body = scratch.state->body;
    if (body.size() + n > scratch.cap) {
        scratch.overCap = true;
        return 0; // curl stops the transfer with a write error
    }
    body.append(data, n);
    return n;
}

} // namespace

// The handle keeps raw pointers to the scratch and its error buffer, and the scratch to the state,
// so both must stay in place until the handle is done. The caller owns the returned handle; null
// means curl could not create one.
CURL* makeTransfer(RequestState& state, TransferScratch& scratch) {
    CURL* e = curl_easy_init();
    if (!e) return nullptr;
    const HttpGet& get = state.get;
    scratch.state = &state;
    scratch.cap = get.maxBodyBytes;
    // curl reads 0 as no overall limit, so zero and negative values become 1 ms.
    const long timeout = get.timeoutMs > 0 ? get.timeoutMs : 1;
    curl_easy_setopt(e, CURLOPT_URL, get.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &scratch);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, scratch.errorBuffer);
    // Signals would reach the game's threads; a shutdown must not wait for a look-up to end.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // A request that starts on https may not be redirected down to plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, isHttpsUrl(get.url) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!get.trustedCertificatePem.empty()) {
        // The copy flag makes curl keep its own bytes, as this blob struct is gone after the
        // block.
        curl_blob blob{const_cast<char*>(get.trustedCertificatePem.data()), get.trustedCertificatePem.size(),
                       CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    // A proxy from the environment must not stand between the game and a server on this machine.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Kestrune");
    // A connect-only handle transfers no body, so it skips the options for receiving one.
    if (state.connectOnly) {
        curl_easy_setopt(e, CURLOPT_CONNECT_ONLY, 1L);
        return e;
    }
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""); // decoded bytes count against the cap
    // Stops early when the announced size is over the cap; writeBody still catches a small
    // compressed answer that unpacks past it.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(get.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &scratch);
    return e;
}

WebError classifyTransfer(CURLcode code, long osErrno, long httpStatus, bool overCap, bool connectOnly) {
    // Must come before the switch: a stop by writeBody reaches here as curl's write error, which
    // would otherwise end up as Other.
    if (overCap) return WebError::TooLarge;
    switch (code) {
    case CURLE_OK:
        if (connectOnly) return WebError::None;
        // Redirects are followed by curl, so a 3xx that still arrives here, such as 304, counts as
        // an error like 4xx and 5xx.
        return httpStatus >= 200 && httpStatus < 300 ? WebError::None : WebError::HttpStatus;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return WebError::BadUrl;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return WebError::NameNotFound;
    case CURLE_COULDNT_CONNECT:
        // The system's error number separates a host that answered with a refusal from one that
        // could not be reached.
        return osErrno == ECONNREFUSED ? WebError::Refused : WebError::NoNetwork;
    case CURLE_OPERATION_TIMEDOUT:
        return WebError::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
        return WebError::TooLarge;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return WebError::Tls;
    default:
        return WebError::Other;
    }
}

namespace {

// curl's messages tell how long a connect took ("... port 9 after 0 ms: ..."); that figure differs from
// run to run, so it is dropped to keep the log of a headless run the same for the same seed.
std::string withoutElapsed(std::string text) {
    static constexpr std::string_view kAfter = " after ";
    std::size_t at = 0;
    while ((at = text.find(kAfter, at)) != std::string::npos) {
        std::size_t end = at + kAfter.size();
        std::size_t digits = end;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        std::string_view rest(text.c_str() + digits, text.size() - digits);
        // The unit's length includes its leading space. The long form has to be spelled out, as "
        // milliseconds" does not start with " ms".
        std::size_t unit = rest.starts_with(" milliseconds") ? 13 : rest.starts_with(" ms") ? 3 : 0;
        if (digits == end || unit == 0) {
            // Step past this " after ", or the next find would return the same place for ever.
            at = end;
            continue;
        }
        // Removes from " after " through the unit, so "port 9 after 0 ms: failed" becomes "port 9:
        // failed"; the search goes on from the same index.
        text.erase(at, digits + unit - at);
    }
    return text;
}

} // namespace

std::string describeTransfer(WebError error, const RequestState& state, const TransferScratch& scratch,
                             CURLcode code) {
    switch (error) {
    case WebError::None:
        return {};
    case WebError::TimedOut:
        return "time-out: no answer within " + std::to_string(state.get.timeoutMs) + " ms";
    case WebError::TooLarge:
        return "answer too large: over " + std::to_string(state.get.maxBodyBytes) + " bytes";
    case WebError::HttpStatus:
        return "HTTP error status " + std::to_string(state.status);
    default:
        break;
    }
    std::string line = webErrorName(error);
    line += ": ";
    // curl's own message is the more detailed one; when the buffer is empty, the general text for
    // the code stands in.
    line += withoutElapsed(scratch.errorBuffer[0] ? scratch.errorBuffer : curl_easy_strerror(code));
    return line;
}

} // namespace engine::web_detail
