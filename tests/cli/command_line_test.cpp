// The careful tester's command lines: numbers that never end a run, seeds, screenshots that cannot be
// written, and a profile listing a script can read.
#include "cli_run.hpp"

#include <nlohmann/json.hpp>

using namespace clitest;

// These tests feed edge values to the game, the simulator and the profile command, and compare
// exit codes and the exact wording of messages. Code 2 stands for arguments refused up front, code
// 1 for a failure that only shows once the run is under way. The screenshot test draws in an
// offscreen window and is skipped where OpenGL cannot start; the others need no window.
TEST_F(Cli, NumbersOutOfRangeAreRefusedWithTheRangeWrittenShort) {
    struct Case {
        const char* args;
        const char* says;
    };
    // nan compares false with every bound, so a check written as "below the minimum or above the
    // maximum" would let it through; the infinities and the values just outside a range are caught
    // by ordinary comparisons.
    const Case cases[] = {
        {"--seconds nan", "--seconds: nan is not a number of seconds above 0"},
        {"--seconds -inf", "--seconds: -inf is not a number of seconds above 0"},
        {"--frame-dt nan", "--frame-dt: nan is not a number of seconds from 0.0001 to 1"},
        {"--report-fps-from -1", "--report-fps-from: -1 is not a number of seconds from 0"},
        {"--frames 0", "--frames: 0 is not a whole number of frames from 1"},
        {"--scene -1", "--scene: -1 is not a scene index from 0 to 2147483647"},
        {"--width 20", "--width: 20 is not a size in pixels from 160 to 8192"},
        {"--seed -1", "--seed: -1 is not a whole number from 0 to 18446744073709551615"},
    };
    for (const Case& c : cases) {
        Result r = run(std::string("--headless ") + c.args + " " + profile);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
        // The largest double written out in full has 309 digits, so a range with both ends spelled
        // that way would already overrun 600 characters.
        EXPECT_LT(r.out.size(), 600u) << "no number written out in hundreds of digits\n" << r.out;
    }
}

TEST_F(Cli, TheGameAndTheSimulatorTakeTheSameSeeds) {
    // Below zero, 2^64 (one past the largest seed), an explicit plus sign and hexadecimal. The
    // strtoull family would take "-1" and wrap it to 18446744073709551615, and accepts "+3" too.
    for (const char* seed : {"-1", "18446744073709551616", "+3", "0x10"}) {
        EXPECT_EQ(run(std::string("--headless --frames 1 --seed ") + seed + " " + profile).code, 2) << seed;
        EXPECT_EQ(run(std::string("sim --cars 1 --seed ") + seed).code, 2) << seed;
    }
    EXPECT_EQ(run("--headless --frames 1 --seed 18446744073709551615 " + profile).code, 0);
    Result sim = run("sim --cars 1 --seed 18446744073709551615");
    EXPECT_EQ(sim.code, 0) << sim.out;
    // The seed must come out digit for digit: passed through a double, 2^64 - 1 would round up to
    // 18446744073709551616.
    EXPECT_NE(sim.out.find("\"seed\":18446744073709551615"), std::string::npos) << sim.out;
}

TEST_F(Cli, AScreenshotThatCannotBeWrittenSaysWhy) {
    // Mesa keeps a few allocations past the window's end that a sanitized build would call leaks.
    const std::string offscreen = "env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0";
    // A folder that does not exist is found before the run starts.
    Result missing = run(
        "--frames 2 --screenshot " + (dir / "no-such-folder/shot.png").string() + " " + profile, offscreen);
    EXPECT_EQ(missing.code, 2) << missing.out;
    // The message names the picture asked for, then the folder that is missing, then the system's
    // reason.
    EXPECT_NE(missing.out.find("cannot write the screenshot to " +
                               (dir / "no-such-folder/shot.png").string() + ": " +
                               (dir / "no-such-folder").string() + ": No such file or directory"),
              std::string::npos)
        << missing.out;
    Result folder = run("--frames 2 --screenshot " + dir.string() + " " + profile, offscreen);
    EXPECT_EQ(folder.code, 2);
    EXPECT_NE(folder.out.find("it is a folder"), std::string::npos) << folder.out;

    // A link into a folder that is gone only shows when the picture is written.
    const fs::path link = dir / "shot.png";
    // The link may point at nothing when it is made. Its own folder exists, so the early check
    // passes; opening it for writing follows it into "gone" and fails there, hence code 1 and not
    // 2.
    fs::create_symlink(dir / "gone/shot.png", link);
    Result late =
        run("--frames 2 --width 160 --height 120 --screenshot " + link.string() + " " + profile, offscreen);
    // The skip stands only here because the two refusals above come before any renderer is needed.
    if (late.out.find("OpenGL renderer could not start") != std::string::npos) GTEST_SKIP() << late.out;
    EXPECT_EQ(late.code, 1) << late.out;
    EXPECT_NE(late.out.find("screenshot: could not write " + link.string() + ": No such file or directory"),
              std::string::npos)
        << late.out;
}

TEST_F(Cli, ProfileListIsOneLinePerKeyOrJson) {
    // The shell's printf turns the escapes into a real newline and real tabs, so the value holds
    // what looks like a second row: fake, int, 3.
    ASSERT_EQ(run(profile +
                  " profile set \"$(printf 'evil\\nkey')\" string \"$(printf 'line one\\nfake\\tint\\t3')\"")
                  .code,
              0);
    ASSERT_EQ(run(profile + " profile set coins int 7").code, 0);
    Result list = run(profile + " profile list");
    EXPECT_EQ(list.code, 0);
    // A row is key, type and value parted by tabs. Control characters inside a key or value are
    // written as escapes, so two keys give exactly two lines.
    EXPECT_EQ(list.out, "coins\tint\t7\nevil\\nkey\tstring\tline one\\nfake\\tint\\t3\n");
    Result json = run(profile + " profile list --json");
    EXPECT_EQ(json.code, 0);
    auto parsed = nlohmann::json::parse(json.out);
    // Parsed JSON gives back the real newline and tabs, where the plain listing shows escapes.
    EXPECT_EQ(parsed["evil\nkey"]["value"], "line one\nfake\tint\t3");
    // Compared as a number: the JSON string "7" would not be equal to 7.
    EXPECT_EQ(parsed["coins"]["value"], 7);
    EXPECT_EQ(parsed["coins"]["type"], "int");
}
