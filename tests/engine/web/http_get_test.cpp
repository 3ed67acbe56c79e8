// GET against a loopback server: bodies, error statuses, time-outs, caps, refusals, cancelling, shutdown.
#include <gtest/gtest.h>

#include "engine/web/web_client.hpp"
#include "loopback_http_server.hpp"
#include "web_test_support.hpp"

using namespace engine;
using namespace webtest;

namespace {

// Runs the web client against a server on the same machine whose handler picks a reply by path: a
// plain body, an error status, a redirect or silence. A request is started with a URL, a time-out
// in milliseconds and a body cap in bytes, and returns a handle at once; the tests then wait on
// the handle and check its status, body and error. Later tests end requests early by cancelling,
// by dropping the handle or by destroying the client.
struct HttpGetTest : ::testing::Test {
    LoopbackHttpServer server{[](const std::string& path) -> Reply {
        if (path == "/version.txt") return answer(200, "1.4.2\n");
        if (path == "/missing") return answer(404, "<html>not here</html>");
        if (path == "/broken") return answer(503, "");
        if (path == "/moved") {
            Reply r = answer(302, "");
            r.location = "/version.txt";
            return r;
        }
        if (path == "/silent") {
            Reply r;
            r.kind = Reply::Kind::Silent;
            return r;
        }
        return answer(404, "");
    }};
    // Declared after the server and so destroyed before it: the client ends its requests while the
    // server is still there.
    WebClient client;
};

} // namespace

TEST_F(HttpGetTest, BodyAndStatusOfAnAnswer) {
    HttpRequest r = client.get(server.url("/version.txt"), 5000, 1024);
    ASSERT_TRUE(waitDone(r));
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.status(), 200);
    EXPECT_EQ(r.body(), "1.4.2\n");
    EXPECT_EQ(r.error(), WebError::None);
    EXPECT_TRUE(r.errorText().empty());
}

TEST_F(HttpGetTest, ErrorStatusKeepsItsBodyButIsNotOk) {
    struct Case {
        const char* path;
        int status;
        const char* body;
    } cases[] = {{"/missing", 404, "<html>not here</html>"}, {"/broken", 503, ""}};
    for (const Case& c : cases) {
        HttpRequest r = client.get(server.url(c.path), 5000, 1024);
        ASSERT_TRUE(waitDone(r)) << c.path;
        EXPECT_FALSE(r.ok()) << c.path;
        // The server did answer, so status and body are kept, and the error only says that the
        // status was not a success.
        EXPECT_EQ(r.error(), WebError::HttpStatus) << c.path;
        EXPECT_EQ(r.status(), c.status) << c.path;
        EXPECT_EQ(r.body(), c.body) << c.path;
        EXPECT_NE(r.errorText().find(std::to_string(c.status)), std::string::npos) << r.errorText();
    }
}

TEST_F(HttpGetTest, FollowsARedirect) {
    HttpRequest r = client.get(server.url("/moved"), 5000, 1024);
    ASSERT_TRUE(waitDone(r));
    EXPECT_TRUE(r.ok()) << r.errorText();
    EXPECT_EQ(r.body(), "1.4.2\n");
}

TEST_F(HttpGetTest, NoAnswerWithinTheTimeOut) {
    HttpRequest r = client.get(server.url("/silent"), 300, 1024);
    EXPECT_FALSE(r.done()) << "the caller never waits for the network";
    // The wait of 5 s is far above the 300 ms limit, so a slow machine does not fail the test.
    ASSERT_TRUE(waitDone(r, 5.0));
    EXPECT_EQ(r.error(), WebError::TimedOut);
    // No answer came, so there is no status to report and it stays 0.
    EXPECT_EQ(r.status(), 0);
    EXPECT_TRUE(r.body().empty());
    EXPECT_NE(r.errorText().find("300 ms"), std::string::npos) << r.errorText();
}

TEST_F(HttpGetTest, ConnectionRefused) {
    HttpRequest r =
        client.get("http://127.0.0.1:" + std::to_string(closedPort()) + "/version.txt", 5000, 1024);
    ASSERT_TRUE(waitDone(r));
    EXPECT_EQ(r.error(), WebError::Refused) << r.errorText();
    EXPECT_FALSE(r.ok());
}

TEST(HttpGetCap, BodiesOverTheCapAreTooLargeWhetherAnnouncedOrNot) {
    // A cap of 1 KiB: a body of exactly that passes, one byte more does not, however it is sent.
    LoopbackHttpServer server([](const std::string& path) -> Reply {
        Reply r;
        r.kind = path.starts_with("/stream") ? Reply::Kind::Stream : Reply::Kind::Answer;
        // The size is the number after the last slash: "/stream/1025" asks for 1025 bytes, sent as
        // a stream.
        const std::size_t n = std::stoul(path.substr(path.rfind('/') + 1));
        r.streamBytes = n;
        r.body = std::string(n, 'v');
        return r;
    });
    WebClient client;
    struct Case {
        std::string path;
        WebError error;
    } cases[] = {
        {"/length/1024", WebError::None},          {"/length/1025", WebError::TooLarge},
        {"/stream/1024", WebError::None},          {"/stream/1025", WebError::TooLarge},
        {"/stream/268435456", WebError::TooLarge}, // 256 MiB, never held in memory
    };
    for (const Case& c : cases) {
        HttpRequest r = client.get(server.url(c.path), 10000, 1024);
        ASSERT_TRUE(waitDone(r)) << c.path;
        EXPECT_EQ(r.error(), c.error) << c.path << ": " << r.errorText();
        if (c.error == WebError::TooLarge) {
            EXPECT_TRUE(r.body().empty()) << "a cut-off body is not the resource";
            EXPECT_NE(r.errorText().find("1024 bytes"), std::string::npos) << r.errorText();
        } else {
            EXPECT_EQ(r.body().size(), 1024u);
        }
    }
}

TEST(HttpGetCap, AnAnnouncedHugeLengthIsRefusedBeforeTheBody) {
    LoopbackHttpServer server([](const std::string&) {
        Reply r;
        r.kind = Reply::Kind::Announce;
        // The cast comes before the shift because 8 << 30 does not fit in a 32-bit int.
        r.streamBytes = std::size_t(8) << 30; // 8 GiB promised, nothing sent
        return r;
    });
    WebClient client;
    HttpRequest r = client.get(server.url("/huge"), 10000, 1024);
    // Waiting less than the request's own 10 s shows that the length alone ended it, not the
    // time-out.
    ASSERT_TRUE(waitDone(r, 5.0));
    EXPECT_EQ(r.error(), WebError::TooLarge) << r.errorText();
}

TEST(HttpGetUrl, OnlyHttpAddressesAreFetched) {
    WebClient client;
    const char* refused[] = {
        "file:///etc/passwd", "ftp://127.0.0.1/x",    "javascript:alert(1)",  "", "http://",
        "https:///path",      "http://127.0.0.1/a b", "127.0.0.1/version.txt"};
    for (const char* url : refused) {
        HttpRequest r = client.get(url, 1000, 1024);
        // No waiting here: a bad address must already be settled when get() returns.
        EXPECT_TRUE(r.done()) << url << ": refused at once, nothing is sent";
        EXPECT_EQ(r.error(), WebError::BadUrl) << url;
    }
    EXPECT_EQ(client.inFlight(), 0);
}

TEST_F(HttpGetTest, DroppingOrCancellingARequestStopsIt) {
    HttpRequest kept = client.get(server.url("/silent"), 30000, 1024);
    {
        HttpRequest dropped = client.get(server.url("/silent"), 30000, 1024);
        // Both requests must be in flight before one is dropped, or the later count of 1 could be
        // met too early.
        ASSERT_TRUE(waitFor([&] { return client.inFlight() == 2; }));
    }
    // The requests could run for 30 s, so falling to 1 within 5 s can only come from the dropped
    // handle.
    ASSERT_TRUE(waitFor([&] { return client.inFlight() == 1; }, 5.0))
        << "a dropped handle cancels its request";
    kept.cancel();
    ASSERT_TRUE(waitDone(kept, 5.0));
    EXPECT_EQ(kept.error(), WebError::Cancelled);
    EXPECT_EQ(client.inFlight(), 0);
}

TEST_F(HttpGetTest, ShutdownDoesNotWaitForARunningRequest) {
    // Held by pointer so that the test can destroy the client at a chosen moment and time it.
    auto c = std::make_unique<WebClient>();
    HttpRequest r = c->get(server.url("/silent"), 60000, 1024);
    // Waits until the request has reached the server, so the shutdown meets one that is really
    // running.
    ASSERT_TRUE(waitFor([&] { return server.requests() >= 1; }));
    const auto before = std::chrono::steady_clock::now();
    c.reset();
    // The request had a minute left; quitting the game must not sit it out.
    EXPECT_LT(secondsSince(before), 2.0);
    // The handle outlives its client and can still be read; the shutdown has settled it as
    // cancelled.
    ASSERT_TRUE(r.done());
    EXPECT_EQ(r.error(), WebError::Cancelled);
}

TEST_F(HttpGetTest, ManyRequestsAtOnce) {
    std::vector<HttpRequest> all;
    // The handles are stored because dropping one would cancel its request.
    for (int i = 0; i < 12; ++i) all.push_back(client.get(server.url("/version.txt"), 5000, 1024));
    for (HttpRequest& r : all) {
        ASSERT_TRUE(waitDone(r));
        EXPECT_EQ(r.body(), "1.4.2\n");
    }
}

// A default handle belongs to no request. All questions to it answer no or empty, so a loop
// waiting for done() alone would never end; check valid() first.
TEST(HttpRequestHandle, AnEmptyHandleIsNeverDone) {
    HttpRequest r;
    EXPECT_FALSE(r.valid());
    EXPECT_FALSE(r.done());
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.body().empty());
    r.cancel(); // harmless
}
