// HTTPS against a loopback server with a certificate made at test time: trust and host name are checked.
#include <gtest/gtest.h>

#include "engine/web/web_client.hpp"
#include "loopback_tls_server.hpp"
#include "web_test_support.hpp"

using namespace engine;
using namespace webtest;

namespace {

HttpRequest fetch(WebClient& client, const std::string& url, const std::string& trusted) {
    HttpGet g;
    g.url = url;
    g.timeoutMs = 5000;
    g.maxBodyBytes = 1024;
    g.trustedCertificatePem = trusted;
    return client.get(std::move(g));
}

} // namespace

TEST(Https, ASelfSignedCertificateIsRefused) {
    LoopbackTlsServer server;
    WebClient client;
    HttpRequest r = fetch(client, server.url(), "");
    ASSERT_TRUE(waitDone(r));
    EXPECT_EQ(r.error(), WebError::Tls) << r.errorText();
    EXPECT_NE(r.errorText().find("self-signed"), std::string::npos) << r.errorText();
    EXPECT_TRUE(r.body().empty());
    EXPECT_EQ(server.handshakes(), 0);
}

TEST(Https, ATrustedCertificateForTheRightNameIsAccepted) {
    // The control case: the same server, its certificate trusted, answers; so the refusals above and
    // below come from the checks, not from a broken server.
    LoopbackTlsServer server;
    WebClient client;
    for (const char* host : {"127.0.0.1", "localhost"}) {
        HttpRequest r = fetch(client, server.url(host), server.certificatePem());
        ASSERT_TRUE(waitDone(r)) << host;
        EXPECT_TRUE(r.ok()) << host << ": " << r.errorText();
        EXPECT_EQ(r.body(), "ok");
    }
}

TEST(Https, ATrustedCertificateForAnotherHostIsRefused) {
    LoopbackTlsServer server("DNS:versions.example.test");
    WebClient client;
    HttpRequest r = fetch(client, server.url(), server.certificatePem());
    ASSERT_TRUE(waitDone(r));
    EXPECT_EQ(r.error(), WebError::Tls) << r.errorText();
    EXPECT_NE(r.errorText().find("host name"), std::string::npos) << r.errorText();
}
