// The reachability probe and the connection check under it: loopback listeners, closed ports, stalls.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/web/reachability_probe.hpp"
#include "engine/web/web_client.hpp"
#include "engine/web/web_services.hpp"
#include "loopback_http_server.hpp"
#include "web_test_support.hpp"

using namespace engine;
using namespace webtest;

namespace {

// A listener whose accept queue is full: the kernel drops further connection attempts, so a connect
// there stalls until its time-out, like one to a host that is far away or gone.
struct StalledListener {
    LoopbackListener listener{0};
    int filler = -1;
    StalledListener() {
        filler = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(listener.port()));
        ::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~StalledListener() { ::close(filler); }
};

struct ProbeTest : ::testing::Test {
    Log log;
    std::shared_ptr<MemorySink> lines = std::make_shared<MemorySink>();
    WebClient client;
    double now = 0.0;

    ProbeTest() { log.addSink(lines); }

    ReachabilitySettings at(int port, float interval = 5.0f, float timeout = 1.0f) {
        return {"127.0.0.1", port, timeout, interval};
    }
    // Frames of 1/60 s until the probe has finished `count` probes in all.
    bool runUntilFinished(ReachabilityProbe& probe, int count) {
        return waitFor([&] {
            now += 1.0 / 60.0;
            probe.update(now);
            return probe.probesFinished() >= count;
        });
    }
};

} // namespace

TEST_F(ProbeTest, ConnectReachesAListenerAndNotAClosedPort) {
    LoopbackListener open;
    HttpRequest up = client.connect("127.0.0.1", open.port(), 2000);
    HttpRequest down = client.connect("127.0.0.1", closedPort(), 2000);
    HttpRequest bad = client.connect("127.0.0.1/x", 80, 2000);
    ASSERT_TRUE(waitDone(up));
    ASSERT_TRUE(waitDone(down));
    EXPECT_TRUE(up.ok()) << up.errorText();
    EXPECT_EQ(down.error(), WebError::Refused);
    EXPECT_TRUE(bad.done());
    EXPECT_EQ(bad.error(), WebError::BadUrl);
}

TEST_F(ProbeTest, NotReachableUntilTheFirstAnswerThenReachable) {
    LoopbackListener open;
    ReachabilityProbe probe(client, log, at(open.port()));
    EXPECT_FALSE(probe.reachable());
    ASSERT_TRUE(runUntilFinished(probe, 1));
    EXPECT_TRUE(probe.reachable());
    EXPECT_EQ(probe.reachability(), NetworkReach::ViaLocalNetwork);
    EXPECT_TRUE(lines->contains("network: reachable (127.0.0.1:" + std::to_string(open.port()) + ")"));
}

TEST_F(ProbeTest, AClosedPortIsNotReachable) {
    const int port = closedPort();
    ReachabilityProbe probe(client, log, at(port));
    ASSERT_TRUE(runUntilFinished(probe, 1));
    EXPECT_FALSE(probe.reachable());
    ASSERT_FALSE(lines->entries().empty());
    EXPECT_EQ(lines->entries().back().level, LogLevel::Warning);
    EXPECT_NE(lines->entries().back().line.find("connection refused"), std::string::npos)
        << lines->entries().back().line;
}

TEST_F(ProbeTest, RefreshedEveryIntervalAndLoggedOnlyOnChange) {
    auto open = std::make_unique<LoopbackListener>();
    const int port = open->port();
    ReachabilityProbe probe(client, log, at(port, 0.5f));
    ASSERT_TRUE(runUntilFinished(probe, 1));
    ASSERT_TRUE(probe.reachable());
    // No new probe before the interval is up.
    const int first = probe.probesFinished();
    probe.update(now + 0.2);
    EXPECT_FALSE(probe.probing());
    ASSERT_TRUE(runUntilFinished(probe, first + 2));
    EXPECT_TRUE(probe.reachable());
    open.reset(); // the server goes away
    ASSERT_TRUE(runUntilFinished(probe, probe.probesFinished() + 1));
    EXPECT_FALSE(probe.reachable());
    EXPECT_EQ(lines->count("network: reachable (127.0.0.1:" + std::to_string(port) + ")"), 1u);
}

TEST_F(ProbeTest, AStalledProbeNeverHoldsTheFrame) {
    StalledListener stalled;
    ReachabilityProbe probe(client, log, at(stalled.listener.port(), 0.1f, 0.4f));
    probe.update(0.0);
    // Frame after frame the probe is still out, and each update returns at once.
    int framesWhileProbing = 0;
    const auto start = std::chrono::steady_clock::now();
    while (probe.probesFinished() == 0 && secondsSince(start) < 5.0) {
        const auto before = std::chrono::steady_clock::now();
        now += 0.01;
        probe.update(now);
        EXPECT_LT(secondsSince(before), 0.05);
        if (probe.probing()) ++framesWhileProbing;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GT(framesWhileProbing, 10);
    EXPECT_FALSE(probe.reachable());
    EXPECT_NE(lines->entries().back().line.find("time-out"), std::string::npos)
        << lines->entries().back().line;
}

TEST_F(ProbeTest, WithoutAnAddressTheNetworkIsNeverReachable) {
    ReachabilityProbe probe(client, log, {"", 443, 1.0f, 0.1f});
    EXPECT_TRUE(lines->contains("network: no probe address is set; the network counts as unreachable"));
    for (int i = 0; i < 10; ++i) probe.update(i * 0.5);
    EXPECT_FALSE(probe.reachable());
    EXPECT_FALSE(probe.probing());
    EXPECT_EQ(client.inFlight(), 0);
}

// A headless frame takes no real time: the web services wait for what is in flight before each frame, so an
// answer lands on the frame after its request in every run. In a window the frames never wait.
TEST(WebServicesFrames, HeadlessAnswersArriveOnTheNextFrameWindowedNeverWait) {
    LoopbackHttpServer slow([](const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return answer(200, "late\n");
    });
    for (bool headless : {true, false}) {
        Runtime rt;
        WebServices web(rt, ReachabilitySettings{}, headless);
        rt.addFrameSystem(web);
        HttpRequest r = rt.service<WebClient>()->get(slow.url(), 5000, 1024);
        const auto before = std::chrono::steady_clock::now();
        rt.frame(1.0f / 60.0f);
        if (headless) {
            EXPECT_TRUE(r.done());
            EXPECT_EQ(r.body(), "late\n");
            EXPECT_GE(secondsSince(before), 0.1);
        } else {
            EXPECT_FALSE(r.done());
            EXPECT_LT(secondsSince(before), 0.1);
        }
        rt.removeFrameSystem(web);
    }
}
