// Ctrl-C and SIGTERM end every run cleanly, even one started with them ignored: headless, in a window and
// in the simulator, with the profile closed (SQLite folds its -wal file back in and removes it on close).
#include "cli_run.hpp"

using namespace clitest;

TEST_F(Cli, SignalsEndEveryKindOfRunCleanly) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int signal;
        bool window;
    };
    const std::string db = (dir / "profile.db").string();
    const Case cases[] = {
        {"headless, endless seconds", {"--headless", "--seconds", "1e308", "--profile", db}, SIGINT, false},
        {"headless, endless frames",
         {"--headless", "--frames", "2147483648", "--profile", db},
         SIGTERM,
         false},
        {"window",
         {"--seconds", "1e308", "--width", "160", "--height", "120", "--profile", db},
         SIGTERM,
         true},
        {"sim", {"sim", "--cars", "16", "--laps", "20"}, SIGINT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path output = dir / "output.txt";
        // Mesa keeps a few allocations past the window's end that a sanitized build would call leaks.
        Child child(c.args, output,
                    c.window
                        ? std::vector<std::string>{"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"}
                        : std::vector<std::string>{});
        if (!child.catches(c.signal)) {
            const std::string out = readFile(output);
            if (c.window && out.find("OpenGL renderer could not start") != std::string::npos) continue;
            FAIL() << "never took the signal over:\n" << out;
        }
        child.send(c.signal);
        EXPECT_EQ(child.wait(), 128 + c.signal) << readFile(output);
        const std::string out = readFile(output);
        EXPECT_NE(out.find(std::string("stopped by ") + (c.signal == SIGINT ? "SIGINT" : "SIGTERM")),
                  std::string::npos)
            << out;
        EXPECT_FALSE(fs::exists(db + "-wal")) << "the profile was left open";
    }
}
