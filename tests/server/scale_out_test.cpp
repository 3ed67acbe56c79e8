// Two kestrune-servers sharing a Redis room directory: a room made on one is joined through the other,
// names stay unique across both, and a killed server's rooms leave the directory within its time-to-live.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "loopback_fixture.hpp"

using namespace kestrune_test;
using namespace engine::net;

namespace {

// A redis-server of the test's own on loopback, without persistence.
struct Redis {
    int pid = -1;
    std::uint16_t port = 0;
    Redis() {
        if (access("/usr/bin/redis-server", X_OK) != 0) return;
        port = freeLoopbackPort(SOCK_STREAM);
        pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            std::string p = std::to_string(port);
            execl("/usr/bin/redis-server", "redis-server", "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "",
                  "--appendonly", "no", static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 100; ++i) { // until it accepts
            int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(port);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            close(s);
            if (up) return;
            usleep(20000);
        }
    }
    ~Redis() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
    std::string address() const { return "127.0.0.1:" + std::to_string(port); }
};

} // namespace

TEST_F(Loopback, AFleetSharesOneRoomDirectoryThroughRedis) {
    Redis redis;
    if (redis.pid <= 0) GTEST_SKIP() << "redis-server is not installed (scripts/install-deps.sh installs it)";
    std::vector<std::string> args = {"--redis", redis.address(), "--directory-ttl", "1500"};
    auto a = std::make_unique<ServerProcess>(args);
    auto b = std::make_unique<ServerProcess>(args);
    ASSERT_TRUE(a->running() && b->running());

    add("onA", {}, a->address());
    create(*clients[0], "900001");
    GameClient& viaB = add("viaB", {}, b->address());
    join(viaB, "900001"); // B sends it on to A
    ASSERT_TRUE(pump([&] { return clients[0]->client.currentRoom()->playerCount() == 2; }));
    EXPECT_EQ(viaB.client.localActorNumber(), 2);
    EXPECT_EQ(viaB.client.currentRoom()->name, "900001");
    EXPECT_TRUE(a->waitForLog("room 900001: actor 2 \"viaB\" joined", 2.0));

    GameClient& twin = add("twin", {}, b->address());
    connect(twin);
    twin.client.createRoom("900001", {});
    ASSERT_TRUE(pump([&] { return twin.recorder.has("createFailed RoomExists"); }));

    // A dies without a word; its room leaves the directory within the time-to-live.
    a->stop(SIGKILL);
    pumpFor(all(), 2.0);
    GameClient& late = add("late", {}, b->address());
    connect(late);
    late.client.joinRoom("900001");
    ASSERT_TRUE(pump([&] { return late.recorder.has("joinFailed RoomNotFound"); }, 5.0));
    // And the name is free again for B.
    late.client.createRoom("900001", {});
    ASSERT_TRUE(pump([&] { return late.client.inRoom(); }));
}
