// A write that has returned survives the process being killed at once after it; a transaction's writes
// survive it only once committed.
#include "store_fixture.hpp"

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::test {
namespace {

using ProfileKillTest = StoreTest;

// Runs `child` in a forked process over a fresh folder and waits for it: it must die by SIGKILL.
void killedChild(const std::string& dir, const std::function<void()>& child) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        child();
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

// In a child process: open the profile, make the writes, and die by SIGKILL straight after the last one
// returns, so nothing gets to close the file or checkpoint its journal.
void writeThenDie(const std::string& path, int writes) {
    Log log;
    auto profile = Profile::open(path, log);
    if (!profile->isPersistent()) _exit(3);
    for (int i = 1; i <= writes; ++i) profile->setInt("counter", i);
    profile->setFloat("hud", 0.75f);
    profile->setString("playerName", "Asha");
    raise(SIGKILL);
    _exit(4);
}

TEST_F(ProfileKillTest, ValuesWrittenRightBeforeSigkillAreRead) {
    // 1500 writes also cross SQLite's automatic checkpoint (every 1000 pages) before the kill.
    for (int writes : {1, 1500}) {
        SCOPED_TRACE(writes);
        killedChild(dir, [&] { writeThenDie(file, writes); });
        if (HasFatalFailure()) return;
        EXPECT_TRUE(fs::exists(file + "-wal")) << "the child should not have closed the file";

        auto profile = open();
        EXPECT_EQ(profile->getInt("counter"), writes);
        EXPECT_EQ(profile->getFloat("hud"), 0.75f);
        EXPECT_EQ(profile->getString("playerName"), "Asha");
        EXPECT_TRUE(sink->entries().empty());
    }
}

// In a child process: a purchase inside a transaction, killed before or right after its commit.
void purchaseThenDie(const std::string& path, bool commit) {
    Log log;
    auto profile = Profile::open(path, log);
    if (!profile->isPersistent()) _exit(3);
    profile->setInt("coins", 20000);
    Profile::Transaction purchase(*profile);
    profile->setInt("zonda", 1);
    profile->setInt("coins", 5000);
    if (commit && !purchase.commit()) _exit(5);
    raise(SIGKILL);
    _exit(4);
}

TEST_F(ProfileKillTest, ATransactionKilledBeforeItsCommitLeavesNoneOfItsWrites) {
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "not committed");
        killedChild(dir, [&] { purchaseThenDie(file, commit); });
        if (HasFatalFailure()) return;

        auto profile = open();
        EXPECT_EQ(profile->getInt("coins"), commit ? 5000 : 20000);
        EXPECT_EQ(profile->getInt("zonda"), commit ? 1 : 0);
        EXPECT_EQ(profile->hasKey("zonda"), commit);
    }
}

} // namespace
} // namespace engine::test
