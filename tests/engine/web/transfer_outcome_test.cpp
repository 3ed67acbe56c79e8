// How a finished transfer is named: the kinds the network cannot show on loopback (no DNS, no route).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/web/curl_transfer.hpp"

using namespace engine;
using engine::web_detail::classifyTransfer;
using engine::web_detail::describeTransfer;

TEST(TransferOutcome, CurlCodesToKinds) {
    struct Case {
        CURLcode code;
        // Separates the causes of one curl code: with CURLE_COULDNT_CONNECT, ECONNREFUSED must
        // give Refused, while ENETUNREACH and EHOSTUNREACH must give NoNetwork.
        long osErrno;
        long status;
        // Set in the row where CURLE_WRITE_ERROR must read as TooLarge; CURLE_FILESIZE_EXCEEDED
        // must give TooLarge without it.
        bool overCap;
        // Makes status 0 a success under CURLE_OK, where an ordinary transfer is judged by its
        // status: 204 passes, 301 and 404 become HttpStatus.
        bool connectOnly;
        WebError error;
    } cases[] = {
        {CURLE_OK, 0, 200, false, false, WebError::None},
        {CURLE_OK, 0, 204, false, false, WebError::None},
        {CURLE_OK, 0, 301, false, false, WebError::HttpStatus}, // a redirect that went nowhere
        {CURLE_OK, 0, 404, false, false, WebError::HttpStatus},
        {CURLE_OK, 0, 0, false, true, WebError::None}, // a probe has no status
        {CURLE_COULDNT_RESOLVE_HOST, 0, 0, false, false, WebError::NameNotFound},
        {CURLE_COULDNT_CONNECT, ECONNREFUSED, 0, false, false, WebError::Refused},
        {CURLE_COULDNT_CONNECT, ENETUNREACH, 0, false, false, WebError::NoNetwork},
        {CURLE_COULDNT_CONNECT, EHOSTUNREACH, 0, false, true, WebError::NoNetwork},
        {CURLE_OPERATION_TIMEDOUT, 0, 0, false, false, WebError::TimedOut},
        {CURLE_PEER_FAILED_VERIFICATION, 0, 0, false, false, WebError::Tls},
        {CURLE_SSL_CONNECT_ERROR, 0, 0, false, false, WebError::Tls},
        {CURLE_WRITE_ERROR, 0, 200, true, false, WebError::TooLarge},
        {CURLE_FILESIZE_EXCEEDED, 0, 200, false, false, WebError::TooLarge},
        {CURLE_UNSUPPORTED_PROTOCOL, 0, 0, false, false, WebError::BadUrl},
        {CURLE_GOT_NOTHING, 0, 0, false, false, WebError::Other},
        {CURLE_RECV_ERROR, 0, 0, false, false, WebError::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyTransfer(c.code, c.osErrno, c.status, c.overCap, c.connectOnly), c.error)
            << curl_easy_strerror(c.code) << " errno " << c.osErrno << " status " << c.status;
}

// A run's log must not change with how long a refused connect took, or the same seed gives other output.
TEST(TransferOutcome, DescriptionsLeaveOutElapsedTimes) {
    web_detail::RequestState state;
    web_detail::TransferScratch scratch;
    // Only "after", a number and a unit together may be cut. In the first row " after 0 ms" goes
    // from the middle and the colon closes up to "port 9:". The last two rows must stay whole:
    // "after the header" has no number and "after 12" has no unit.
    struct Case {
        const char* curl;
        const char* line;
    } cases[] = {
        {"Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server",
         "Failed to connect to 127.0.0.1 port 9: Couldn't connect to server"},
        {"Resolving timed out after 5000 milliseconds", "Resolving timed out"},
        {"stopped after the header", "stopped after the header"},
        {"after 12", "after 12"},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same scratch buffer, cut to its size and terminated, so
        // nothing of a longer earlier message shows through.
        std::snprintf(scratch.errorBuffer, sizeof scratch.errorBuffer, "%s", c.curl);
        // The prefix comes from the WebError passed in, not from curl's text, so even the
        // "Resolving timed out" row expects the name of Refused.
        EXPECT_EQ(describeTransfer(WebError::Refused, state, scratch, CURLE_COULDNT_CONNECT),
                  std::string(webErrorName(WebError::Refused)) + ": " + c.line);
    }
}
