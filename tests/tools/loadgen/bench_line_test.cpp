// The loadgen bench line end to end: a real server and its load on loopback, and the RESULT lines it ends
// with.
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "../../cli/cli_run.hpp"

TEST(LoadgenBenchLine, FourRoomsHoldAndEndInResultLinesForTheTable) {
    // Unpinned and at the default niceness: a test shares the machine; a port of its own per process.
    std::string port = std::to_string(20000 + getpid() % 20000);
    clitest::Result r = clitest::run(KESTRUNE_BINARY_DIR,
                                     "LOADGEN_ROOMS=2,4 LOADGEN_TARGET_ROOMS=4 LOADGEN_SECONDS=1 LOADGEN_THREADS=2 "
                                     "LOADGEN_SERVER_CORE=-1 LOADGEN_FIRST_CORE=-1 LOADGEN_NICE=0 LOADGEN_PORT=" +
                                         port,
                                     KESTRUNE_SOURCE_DIR "/scripts/bench-loadgen.sh");
    ASSERT_EQ(r.code, 0) << r.out;
    // Every pose of the window arrived, and no client was lost.
    EXPECT_TRUE(
        std::regex_search(r.out, std::regex(R"(rooms=4 ready=4 refused=0 clients_lost=0 \S+ loss=0\.0000%)")))
        << r.out;
    const std::string number = R"([0-9]+(\.[0-9]+)?)";
    for (const std::string& line :
         std::vector<std::string>{"RESULT loadgen-2-rooms-p99 " + number + " ms <= 50",
                                  "RESULT loadgen-4-rooms-p99 " + number + " ms <= 50",
                                  "RESULT loadgen-4-rooms-loss 0\\.0000 % <= 0",
                                  "RESULT loadgen-4-rooms-server-cpu " + number + " % <= 100",
                                  "RESULT loadgen-4-rooms-cpu-per-msg " + number + " us <= 3\\.33"})
        EXPECT_TRUE(std::regex_search(r.out, std::regex("(^|\n)" + line + "\n"))) << line << "\n" << r.out;
    // The figures close the output, so the bench table finds them at its end.
    auto last = r.out.rfind("\nRESULT ");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(r.out.find('\n', last + 1), r.out.size() - 1);
    EXPECT_EQ(r.out.find("RESULT loadgen-2-rooms-loss"), std::string::npos); // only the target point's
}
